// The screens' motion on real time: a pop grows from 0.85 with a small
// overshoot, a pressed button squashes and comes back, a counter counts while
// its text already holds the new value, the old screen of a cross-fade fades
// out taking no presses, coins fly from one place to another, all of it on
// through a paused game, and none of it in the way of a press.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/Icons.h"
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

TEST_F(UIMotionTest, TheOldScreenFadesOutTakingNoPressWhileTheNewOneTakesPressesAtOnce) {
  eng::Node& oldScreen = uitest::MakeRect("Old", canvas, {540, 960}, {1080, 1920});
  eng::Node& newScreen = uitest::MakeRect("New", canvas, {540, 960}, {1080, 1920});
  // The old screen's button lies where nothing of the new one does.
  uitest::MakeButton("OldButton", oldScreen, {540, 300}, {300, 150}, &trace);
  uitest::MakeButton("NewButton", newScreen, {540, 1500}, {300, 150}, &trace);
  newScreen.SetOn(false);
  h.Frames(1);
  auto& oldRect = *oldScreen.GetComponent<eng::UIRect>();
  h.engine().clock.SetGameTimeScale(0.0f);
  oldScreen.SetOn(false);
  motion.FadeOut(oldScreen);
  newScreen.SetOn(true);
  motion.FadeIn(newScreen);
  EXPECT_FLOAT_EQ(oldRect.fadingAlpha, 1.0f);
  std::vector<float> fading;
  for (int frame = 0; frame < 30 && oldRect.fadingAlpha > 0.0f; ++frame) {
    // Presses on both screens in every frame of the fade.
    for (eng::Vec2 at : {eng::Vec2(540, 300), eng::Vec2(540, 1500)}) {
      uitest::QueuePointerAt(h.engine(), eng::PointerPhase::Down, at);
      uitest::QueuePointerAt(h.engine(), eng::PointerPhase::Up, at);
    }
    h.Frames(1);
    fading.push_back(oldRect.fadingAlpha);
  }
  ASSERT_FALSE(fading.empty());
  EXPECT_GE(fading.size(), 8u);  // about 0.15 s
  EXPECT_LE(fading.size(), 10u);
  EXPECT_TRUE(std::is_sorted(fading.rbegin(), fading.rend()));
  EXPECT_FLOAT_EQ(fading.back(), 0.0f);
  // The new screen's button clicked from the first frame, the old one's never.
  ASSERT_EQ(trace.size(), 3 * fading.size());
  for (size_t k = 0; k < fading.size(); ++k)
    EXPECT_EQ(std::vector<std::string>(trace.begin() + 3 * k, trace.begin() + 3 * k + 3),
              (std::vector<std::string>{"NewButton down", "NewButton up", "NewButton click"}));
  EXPECT_FLOAT_EQ(newScreen.GetComponent<eng::UIRect>()->drawAlpha, 1.0f);
}

TEST_F(UIMotionTest, AScreenShownAgainWhileFadingOutIsDrawnAsItIsAtOnce) {
  eng::Node& screen = uitest::MakeRect("Screen", canvas, {540, 960}, {1080, 1920});
  auto& rect = *screen.GetComponent<eng::UIRect>();
  h.Frames(1);
  screen.SetOn(false);
  motion.FadeOut(screen);
  h.Frames(3);
  ASSERT_GT(rect.fadingAlpha, 0.0f);
  screen.SetOn(true);
  motion.FadeIn(screen);
  EXPECT_FLOAT_EQ(rect.fadingAlpha, 0.0f);
  h.Frames(30);
  EXPECT_FLOAT_EQ(rect.fadingAlpha, 0.0f);
  EXPECT_FLOAT_EQ(rect.drawAlpha, 1.0f);
}

TEST_F(UIMotionTest, CoinsFlyOneAfterAnotherFromThePayToTheCounterAndNotAtAllWithReducedMotion) {
  const eng::Rect pay{{440, 500}, {640, 600}}, counter{{100, 1700}, {172, 1772}};
  h.engine().clock.SetGameTimeScale(0.0f);
  motion.Fly("coin", eng::Color::Hex(0xFFC928), pay, counter, 72.0f);
  int frames = 0, firstSeen = -1;
  size_t most = 0;
  std::vector<eng::Vec2> first;  // the first sprite's way
  for (; frames < 120 && motion.activeCount() > 0; ++frames) {
    h.Frames(1);
    const auto flying = motion.Flying();
    if (!flying.empty() && firstSeen < 0) firstSeen = frames;
    most = std::max(most, flying.size());
    for (const auto& s : flying) {
      EXPECT_EQ(s.icon, eng::IconIndex("coin"));
      EXPECT_GT(s.size, 0.0f);
    }
    // The first sprite is in the air for about 27 frames: it leads the list.
    if (firstSeen >= 0 && frames - firstSeen < 25) first.push_back(flying.front().centre);
  }
  // Held back while the screen appears, then a stream of a few, all down in
  // about 0.2 + 4 × 0.07 + 0.45 s.
  EXPECT_GE(firstSeen, 11);
  EXPECT_LE(firstSeen, 13);
  EXPECT_GE(most, 2u);
  EXPECT_LE(most, static_cast<size_t>(eng::UIMotion::kFlightCount));
  EXPECT_GE(frames, 54);
  EXPECT_LE(frames, 58);
  // It leaves from round the pay and comes down on the counter.
  ASSERT_EQ(first.size(), 25u);
  const float way = glm::distance(pay.center(), counter.center());
  EXPECT_LT(glm::distance(first.front(), pay.center()), 72.0f);
  EXPECT_LT(glm::distance(first.back(), counter.center()), 0.05f * way);

  motion.SetReduced(true);
  motion.Fly("coin", eng::Color::Hex(0xFFC928), pay, counter, 72.0f);
  EXPECT_EQ(motion.activeCount(), 0u);
  h.Frames(20);
  EXPECT_TRUE(motion.Flying().empty());
}

}  // namespace
