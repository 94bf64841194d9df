// Who hears a pointer: the topmost element that accepts input, through the frame's
// input phase, with panels and disabled buttons covering what lies beneath.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Slider.h"
#include "platform/ui/UISystem.h"
#include "support/Harness.h"
#include "UiScene.h"

namespace {

using eng::Vec2;
using Trace = std::vector<std::string>;

// Buttons made with a pointer to trace append their name and the event to it, such as "A down", so
// a test can compare both who heard a pointer and in what order. As the canvas needs a running
// engine, h has to stay declared above it.
class PointerTest : public ::testing::Test {
 protected:
  test::Harness h;
  Trace trace;
  eng::Node& canvas = uitest::MakeCanvas("Canvas");
};

TEST_F(PointerTest, DownUpAndClickReachOnlyTheTopmostOfOverlappingButtons) {
  uitest::MakeButton("Lower", canvas, {500, 900}, {300, 300}, &trace);
  uitest::MakeButton("Upper", canvas, {600, 900}, {300, 300}, &trace);  // later sibling: on top
  h.Frames(1);

  // The overlap (450..650) belongs to Upper; Lower's own left part is still its.
  uitest::QueuePointerAt(h.engine(), eng::PointerPhase::Down, {560, 900});
  // Down and up wait in the queue together; the single frame that follows must deliver both, in
  // order, and still make a click of them.
  uitest::QueuePointerAt(h.engine(), eng::PointerPhase::Up, {560, 900});
  h.Frames(1);
  EXPECT_EQ(trace, (Trace{"Upper down", "Upper up", "Upper click"}));

  trace.clear();
  // Lower spans x 350 to 650 and Upper 450 to 750, so 380 lies on Lower alone.
  uitest::QueuePointerAt(h.engine(), eng::PointerPhase::Down, {380, 900});
  uitest::QueuePointerAt(h.engine(), eng::PointerPhase::Up, {380, 900});
  h.Frames(1);
  EXPECT_EQ(trace, (Trace{"Lower down", "Lower up", "Lower click"}));
}

TEST_F(PointerTest, PressAndReleaseInSeparateFramesAndReleaseOffTheButtonGivesNoClick) {
  auto& a = uitest::MakeButton("A", canvas, {300, 500}, {200, 200}, &trace);
  uitest::MakeButton("B", canvas, {800, 500}, {200, 200}, &trace);
  h.Frames(1);

  h.Press("A");
  h.Frames(1);
  EXPECT_TRUE(a.pressed());
  EXPECT_EQ(trace, (Trace{"A down"}));
  // Frames without any pointer event must not end the press, or the release after them would give
  // no click.
  h.Frames(5);
  h.Release("A");
  h.Frames(1);
  EXPECT_FALSE(a.pressed());
  EXPECT_EQ(trace, (Trace{"A down", "A up", "A click"}));

  // Slid off onto B before letting go: A hears its up, nobody clicks.
  trace.clear();
  h.Press("A");
  h.Frames(1);
  h.Release("B");
  h.Frames(1);
  EXPECT_EQ(trace, (Trace{"A down", "A up"}));
}

TEST(PointerCoverTest, WhatCoversAButtonDecidesWhetherItHearsTheClick) {
  struct Case {
    const char* what;
    bool coverActive, coverHasImage, catchesPointer, coverIsButton, coverInteractable;
    Trace expected;
  };
  const Case cases[] = {
      {"nothing over it", false, true, true, false, true, {"Target down", "Target up", "Target click"}},
      {"a panel image blocks", true, true, true, false, true, {}},
      {"an image that takes no pointers lets it through",
       true,
       true,
       false,
       false,
       true,
       {"Target down", "Target up", "Target click"}},
      {"a bare rectangle lets it through",
       true,
       false,
       true,
       false,
       true,
       {"Target down", "Target up", "Target click"}},
      {"an acceptsInput button on top takes it",
       true,
       true,
       true,
       true,
       true,
       {"Cover down", "Cover up", "Cover click"}},
      {"a disabled button on top swallows it", true, true, true, true, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Harness, trace and canvas are new for each case, so Click cannot find a Target or Cover left
    // from the case before. That is why this test does without the fixture.
    test::Harness local;
    Trace t;
    auto& root = uitest::MakeCanvas("Canvas");
    uitest::MakeButton("Target", root, {540, 960}, {200, 100}, &t);
    // Made after Target and 600 square around the same centre, the cover lies above all of it.
    // Either branch yields the node, so the flags below apply to both kinds.
    auto& panel = c.coverIsButton ? uitest::MakeButton("Cover", root, {540, 960}, {600, 600}, &t).node()
                                  : uitest::MakeRect("Cover", root, {540, 960}, {600, 600});
    // The flag only adds an image where there is none; when false it does not take one away.
    if (c.coverHasImage && !panel.GetComponent<eng::Image>()) panel.AddComponent<eng::Image>();
    if (auto* img = panel.GetComponent<eng::Image>()) img->catchesPointer = c.catchesPointer;
    if (auto* b = panel.GetComponent<eng::Button>()) b->acceptsInput = c.coverInteractable;
    panel.SetOn(c.coverActive);
    local.Frames(1);
    local.Click("Target");
    local.Frames(1);
    EXPECT_EQ(t, c.expected);
  }
}

TEST_F(PointerTest, AButtonMadeNotInteractableIgnoresPointersAndHidingItEndsItsPress) {
  auto& b = uitest::MakeButton("B", canvas, {540, 960}, {200, 200}, &trace);
  b.acceptsInput = false;
  h.Frames(1);
  h.Click("B");
  h.Frames(1);
  EXPECT_TRUE(trace.empty());
  // Nothing else on the canvas takes pointers, so a disabled button alone leaves the point without
  // a receiver.
  EXPECT_EQ(h.engine().GetSystem<eng::UISystem>().HitTest({540, 960}), nullptr);

  b.acceptsInput = true;
  h.Press("B");
  h.Frames(1);
  EXPECT_TRUE(b.pressed());
  // Hiding ends the press at once, with no frame in between. Showing the button again does not
  // bring the press back, so the release below brings neither an up nor a click.
  b.node().SetOn(false);
  EXPECT_FALSE(b.pressed());
  b.node().SetOn(true);
  h.Release("B");
  h.Frames(1);
  EXPECT_EQ(trace, (Trace{"B down"}));
}

TEST_F(PointerTest, HigherSortOrderCanvasIsOnTopWhateverTheCreationOrder) {
  auto& popup = uitest::MakeCanvas("Popup", 10);
  uitest::MakeButton("Under", canvas, {540, 960}, {400, 400}, &trace);
  uitest::MakeButton("Over", popup, {540, 960}, {400, 400}, &trace);
  auto& later = uitest::MakeCanvas("Later", 0);  // same order as Canvas, created after: above it
  uitest::MakeButton("Sibling", later, {540, 960}, {400, 400}, &trace);
  h.Frames(1);
  auto& ui = h.engine().GetSystem<eng::UISystem>();
  EXPECT_EQ(ui.HitTest({540, 960}), h.Find("Over"));
  // The canvases are taken away from the top down, once by switching off the node and once by
  // disabling only the Canvas component. No frame runs in between, so HitTest has to see both
  // changes immediately.
  popup.SetOn(false);
  EXPECT_EQ(ui.HitTest({540, 960}), h.Find("Sibling"));
  later.GetComponent<eng::Canvas>()->SetEnabled(false);
  EXPECT_EQ(ui.HitTest({540, 960}), h.Find("Under"));
}

TEST_F(PointerTest, ActionsThatHideOrDestroyTheButtonDoNotBreakDelivery) {
  auto& b = uitest::MakeButton("B", canvas, {540, 960}, {200, 200}, &trace);
  // The up action hides the button: no click then; the second up action still runs.
  b.whenReleased.insert(b.whenReleased.begin(), [&b] { b.node().SetOn(false); });
  auto& d = uitest::MakeButton("D", canvas, {540, 400}, {200, 200}, &trace);
  d.whenClicked.insert(d.whenClicked.begin(), [&d] {
    // Empties the list this action is being run from. Delivery must therefore keep the actions
    // alive elsewhere: the next line still uses the captured d, and the trace action behind this
    // one is still expected to write "D click".
    d.whenClicked.clear();
    eng::Destroy(d.node());
  });
  h.Frames(1);
  h.Click("B");
  h.Click("D");
  h.Frames(1);
  EXPECT_EQ(trace, (Trace{"B down", "B up", "D down", "D up", "D click"}));
  EXPECT_EQ(h.Find("D"), nullptr);
}

TEST_F(PointerTest, SliderTakesItsValueFromWhereItIsPressedAndDragged) {
  // Positions in this test are in canvas units, where the slider reaches x 940, beyond a screen
  // 540 wide. The values come out right only if pointers are converted between the two.
  h.engine().input.screenSize = Vec2(540, 960);
  auto& o = uitest::MakeRect("Volume", canvas, {540, 960}, {800, 60});  // x 140 … 940
  auto& s = o.AddComponent<eng::Slider>();
  std::vector<float> seen;
  s.whenMoved.push_back([&seen](float v) { seen.push_back(v); });
  h.Frames(1);

  h.Click("Volume");
  h.Frames(1);
  EXPECT_FLOAT_EQ(s.value(), 0.5f);

  // (340 - 140) / 800 = 0.25.
  uitest::QueuePointerAt(h.engine(), eng::PointerPhase::Down, {340, 960});
  h.Frames(1);
  EXPECT_NEAR(s.value(), 0.25f, 1e-3f);
  uitest::QueuePointerAt(h.engine(), eng::PointerPhase::Move, {1200, 970});  // past the end
  uitest::QueuePointerAt(h.engine(), eng::PointerPhase::Up, {1200, 970});
  h.Frames(1);
  EXPECT_FLOAT_EQ(s.value(), 1.0f);
  // One call per change: 0.5 from the click, 0.25 from the press and 1.0 from the drag. The
  // releases, at an unchanged position, add none.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_NEAR(seen[1], 0.25f, 1e-3f);

  // A click in the middle would set 0.5 again, so a value still at 1.0 shows that the press was
  // ignored.
  s.acceptsInput = false;
  h.Click("Volume");
  h.Frames(1);
  EXPECT_FLOAT_EQ(s.value(), 1.0f);
}

// Three ways for a control to be out of reach: switched off, without a rectangle, or not there at
// all. Each must throw an error that contains the name asked for.
TEST_F(PointerTest, HarnessNamesTheMissingControl) {
  auto& hidden = uitest::MakeButton("Hidden", canvas, {540, 960}, {100, 100}, nullptr);
  hidden.node().SetOn(false);
  eng::NewObject("NoRect", &canvas);
  for (const char* name : {"Hidden", "NoRect", "Nowhere"}) {
    try {
      h.Click(name);
      // Reached only when Click returns normally; without this a missing error would go unnoticed.
      ADD_FAILURE() << "no error for " << name;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos);
    }
  }
}

}  // namespace
