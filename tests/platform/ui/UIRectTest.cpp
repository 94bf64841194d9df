// Rectangle math from the canvas down, and the fit of the canvas on screens
// of other shapes.
#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"
#include "support/Harness.h"
#include "UiScene.h"

namespace {

using eng::Vec2;

void ExpectRect(const eng::Rect& r, Vec2 min, Vec2 max) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3f);
  EXPECT_NEAR(r.min.y, min.y, 1e-3f);
  EXPECT_NEAR(r.max.x, max.x, 1e-3f);
  EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

struct RectCase {
  const char* what;
  Vec2 anchorFrom, anchorTo, pivot, position, extent;
  Vec2 min, max;  // expected inside a parent spanning (100,200)-(500,1000)
};

TEST(UIRectTest, AnchorsPivotPositionAndSizeInsideTheParent) {
  const RectCase cases[] = {
      {"bottom-left corner, pivot at its corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 30}, {110, 220}, {160, 250}},
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {250, 580}, {350, 620}},
      {"top-right, pivot at its top right", {1, 1}, {1, 1}, {1, 1}, {-5, -10}, {80, 60}, {415, 930}, {495, 990}},
      {"stretched and inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {110, 220}, {490, 980}},
      {"stretched across, fixed height, pivot at the bottom",
       {0, 0.5f},
       {1, 0.5f},
       {0.5f, 0},
       {0, 10},
       {-100, 80},
       {150, 610},
       {450, 690}},
      {"anchors spanning the right half", {0.5f, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {300, 200}, {500, 1000}},
  };
  test::Harness h;
  auto& canvas = uitest::MakeCanvas("Canvas");
  auto& parent = uitest::MakeRect("Parent", canvas, {0, 0}, {400, 800});
  parent.GetComponent<eng::UIRect>()->pivot = Vec2(0.0f);
  parent.GetComponent<eng::UIRect>()->offset = Vec2(100, 200);
  // An object without a rectangle in between: its children use Parent's.
  auto& plain = eng::NewObject("Plain", &parent);
  auto& child = eng::NewObject("Child", &plain);
  auto& r = child.AddComponent<eng::UIRect>();
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.what);
    r.anchorFrom = c.anchorFrom;
    r.anchorTo = c.anchorTo;
    r.pivot = c.pivot;
    r.offset = c.position;
    r.extent = c.extent;
    ExpectRect(r.CanvasRect(), c.min, c.max);
  }
}

TEST(UIRectTest, CanvasIsTheWholeReferenceAreaWhateverItsOwnRectangleAndPlacementHelpersFollowIt) {
  test::Harness h;
  auto& canvas = uitest::MakeCanvas("Canvas");
  canvas.GetComponent<eng::UIRect>()->Place(Vec2(0.0f), Vec2(5, 5), Vec2(10, 10));
  ExpectRect(canvas.GetComponent<eng::UIRect>()->CanvasRect(), {0, 0}, {1080, 1920});

  auto& panel = eng::NewObject("Panel", &canvas);
  auto& pr = panel.AddComponent<eng::UIRect>();
  pr.Stretch(40);
  ExpectRect(pr.CanvasRect(), {40, 40}, {1040, 1880});

  auto& label = eng::NewObject("Label", &panel);
  auto& lr = label.AddComponent<eng::UIRect>();
  lr.Place(Vec2(1, 0), Vec2(-10, 10), Vec2(200, 50), Vec2(1, 0));
  ExpectRect(lr.CanvasRect(), {830, 50}, {1030, 100});

  // A canvas nested in a panel is again the whole canvas, and so are its children's parents.
  auto& overlay = eng::NewObject("Overlay", &label);
  overlay.AddComponent<eng::UIRect>();
  overlay.AddComponent<eng::Canvas>();
  auto& full = eng::NewObject("Full", &overlay);
  auto& fr = full.AddComponent<eng::UIRect>();
  fr.Stretch();
  ExpectRect(fr.CanvasRect(), {0, 0}, {1080, 1920});
}

struct ScreenCase {
  Vec2 screen;
  float scale;
  Vec2 size;  // of the canvas, in canvas units
};

// The reference 1080 × 1920 fits the screen, and the canvas grows along the
// longer side to cover the whole screen: no bars, controls at the real edges.
TEST(UIRectTest, CanvasFitsTheScreenUniformlyAndCoversAllOfIt) {
  const ScreenCase cases[] = {
      {{1080, 1920}, 1.0f, {1080, 1920}},
      {{540, 960}, 0.5f, {1080, 1920}},
      {{1000, 1000}, 1000.0f / 1920.0f, {1920, 1920}},
      {{1920, 1080}, 1080.0f / 1920.0f, {3413.3333f, 1920}},
      {{1280, 720}, 720.0f / 1920.0f, {3413.3333f, 1920}},
      // A tall phone: taller than the reference.
      {{540, 1200}, 0.5f, {1080, 2400}},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
    EXPECT_FLOAT_EQ(eng::Canvas::Scale(c.screen), c.scale);
    const Vec2 size = eng::Canvas::Size(c.screen);
    EXPECT_NEAR(size.x, c.size.x, 1e-2f);
    EXPECT_NEAR(size.y, c.size.y, 1e-2f);
    const Vec2 bl = eng::Canvas::CanvasToScreen({0, 0}, c.screen);
    const Vec2 tr = eng::Canvas::CanvasToScreen(size, c.screen);
    EXPECT_NEAR(bl.x, 0, 1e-2f);
    EXPECT_NEAR(bl.y, c.screen.y, 1e-2f);
    EXPECT_NEAR(tr.x, c.screen.x, 1e-2f);
    EXPECT_NEAR(tr.y, 0, 1e-2f);
    const Vec2 centre = eng::Canvas::ScreenToCanvas(c.screen * 0.5f, c.screen);
    EXPECT_NEAR(centre.x, size.x / 2, 1e-2f);
    EXPECT_NEAR(centre.y, size.y / 2, 1e-2f);
    const Vec2 back = eng::Canvas::ScreenToCanvas(eng::Canvas::CanvasToScreen({123, 1700}, c.screen), c.screen);
    EXPECT_NEAR(back.x, 123, 1e-2f);
    EXPECT_NEAR(back.y, 1700, 1e-2f);
  }
}

}  // namespace

namespace {

// A rectangle with a placement for wide screens takes it exactly while the
// screen is wider than tall, and its own placement otherwise; a square
// screen counts as upright.
TEST(UIRectTest, AWidePlacementHoldsWhileTheScreenIsWiderThanTall) {
  test::Harness h;
  auto& canvas = uitest::MakeCanvas("Canvas");
  auto& button = uitest::MakeRect("Hold", canvas, {540, 260}, {380, 380});
  auto& r = *button.GetComponent<eng::UIRect>();
  r.wide = eng::Placement{Vec2(1, 0), Vec2(1, 0), Vec2(0.5f), Vec2(-330, 330), Vec2(380, 380)};
  struct Case {
    Vec2 screen;
    Vec2 centre;
  };
  for (const Case c : {Case{{540, 960}, {540, 260}}, Case{{1000, 1000}, {540, 260}},
                       Case{{1280, 720}, {1280.0f / 0.375f - 330, 330}}}) {
    SCOPED_TRACE(c.screen.x);
    h.engine().input.screenSize = c.screen;
    const eng::Rect got = r.CanvasRect();
    EXPECT_NEAR(got.center().x, c.centre.x, 0.01f);
    EXPECT_NEAR(got.center().y, c.centre.y, 0.01f);
    EXPECT_NEAR(got.size().x, 380, 0.01f);
  }
}

}  // namespace
