// The screens' motion on real time: a pop grows from 0.85 with a small
// overshoot, a pressed button squashes and comes back, a counter counts while
// its text already holds the new value, all of it on through a paused game,
// and none of it in the way of a press.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/UIMotion.h"
#include "platform/ui/UIRect.h"
#include "support/Harness.h"
#include "UiScene.h"

namespace {

using eng::Vec2;

class UIMotionTest : public ::testing::Test {
 protected:
  test::Harness h;
  eng::Node& canvas = uitest::MakeCanvas("Canvas");
  eng::UIMotion& motion = h.engine().GetSystem<eng::UIMotion>();
  std::vector<std::string> trace;
};

TEST_F(UIMotionTest, APopGrowsFromItsSmallSizeOvershootsALittleAndSettlesWhileItsButtonTakesPressesAtOnce) {
  eng::Button& button = uitest::MakeButton("Ok", canvas, {540, 900}, {300, 150}, &trace);
  auto& rect = *button.node().GetComponent<eng::UIRect>();
  h.Frames(1);
  motion.PopIn(button.node());
  EXPECT_FLOAT_EQ(rect.drawScale, eng::UIMotion::kPopFrom);
  EXPECT_FLOAT_EQ(rect.drawAlpha, 0.0f);
  // Pressed in the very frame it starts to grow, it clicks.
  uitest::QueuePointerAt(h.engine(), eng::PointerPhase::Down, {540, 900});
  uitest::QueuePointerAt(h.engine(), eng::PointerPhase::Up, {540, 900});
  float largest = 0.0f;
  int frames = 0;
  h.engine().clock.SetGameTimeScale(0.0f);  // a paused game does not hold the motion back
  for (; frames < 60 && motion.activeCount() > 0; ++frames) {
    h.Frames(1);
    largest = std::max(largest, rect.drawScale);
  }
  EXPECT_EQ(trace, (std::vector<std::string>{"Ok down", "Ok up", "Ok click"}));
  EXPECT_GE(frames, 12);  // about 0.22 s
  EXPECT_LE(frames, 16);
  EXPECT_GT(largest, 1.0f);
  EXPECT_LE(largest, 1.0f + 0.1f * (1.0f - eng::UIMotion::kPopFrom));
  EXPECT_FLOAT_EQ(rect.drawScale, 1.0f);
  EXPECT_FLOAT_EQ(rect.drawAlpha, 1.0f);
}

TEST_F(UIMotionTest, APressedButtonSquashesAndComesBack) {
  eng::Button& button = uitest::MakeButton("Go", canvas, {540, 900}, {300, 150}, &trace);
  auto& rect = *button.node().GetComponent<eng::UIRect>();
  h.Frames(1);
  uitest::QueuePointerAt(h.engine(), eng::PointerPhase::Down, {540, 900});
  std::vector<float> scales;
  for (int i = 0; i < 14; ++i) {
    h.Frames(1);
    scales.push_back(rect.drawScale);
  }
  const auto least = std::min_element(scales.begin(), scales.end());
  EXPECT_NEAR(*least, eng::UIMotion::kSquashTo, 0.005f);
  EXPECT_LE(least - scales.begin(), 4);  // down in about 0.06 s
  EXPECT_FLOAT_EQ(scales.back(), 1.0f);  // back by 0.18 s
  // The rectangle that takes presses never moved.
  EXPECT_EQ(rect.CanvasRect().min, Vec2(390, 825));
}

TEST_F(UIMotionTest, ACounterCountsUpWhileItsTextHoldsTheNewValue) {
  eng::Node& label = uitest::MakeRect("Coins", canvas, {540, 900}, {300, 100});
  auto& text = label.AddComponent<eng::Text>();
  text.text = "1100";
  motion.CountUp(text, 1000, 1100);
  std::vector<long> shown;
  while (text.shownText && shown.size() < 100) {
    shown.push_back(std::stol(*text.shownText));
    h.Frames(1);
  }
  EXPECT_EQ(text.text, "1100");
  EXPECT_EQ(text.drawnText(), "1100");
  ASSERT_GE(shown.size(), 30u);  // about 0.6 s
  EXPECT_LE(shown.size(), 40u);
  EXPECT_EQ(shown.front(), 1000);
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  // Eased out: most of the way is covered in the first half.
  EXPECT_GT(shown[shown.size() / 2], 1080);
}

}  // namespace
