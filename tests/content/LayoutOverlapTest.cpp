// No control sits on another: on every screen of the race scene, at the
// three screen shapes we check pictures at, no two of its buttons, sliders,
// text entries and labels overlap. Controls laid out on the very same spot
// are alternatives shown one at a time (NEXT or REPLAY, YOU WIN! or YOU
// LOSE) and are not compared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UIRect.h"
#include "support/FixtureTrack.h"
#include "support/Harness.h"

namespace {

bool IsControl(const eng::Node& o) {
  return o.GetComponent<eng::Button>() || o.GetComponent<eng::Slider>() || o.GetComponent<eng::TextInput>();
}

// A label that belongs to a control (a caption) is part of that control.
bool InsideControl(const eng::Node& o, const eng::Node& screen) {
  for (const eng::Node* p = o.parent(); p && p != &screen; p = p->parent())
    if (IsControl(*p)) return true;
  return false;
}

void Collect(const eng::Node& o, const eng::Node& screen, std::vector<const eng::Node*>& out) {
  if (o.GetComponent<eng::UIRect>() && (IsControl(o) || (o.GetComponent<eng::Text>() && !InsideControl(o, screen))))
    out.push_back(&o);
  for (const auto& child : o.children()) Collect(*child, screen, out);
}

bool Overlap(const eng::Rect& a, const eng::Rect& b) {
  constexpr float kSlack = 1.0f;  // touching edges are fine
  return a.min.x < b.max.x - kSlack && b.min.x < a.max.x - kSlack && a.min.y < b.max.y - kSlack &&
         b.min.y < a.max.y - kSlack;
}

std::string Describe(const eng::Node& o, const eng::Rect& r) {
  return o.name() + " [" + std::to_string(static_cast<int>(r.min.x)) + "," + std::to_string(static_cast<int>(r.min.y)) +
         " - " + std::to_string(static_cast<int>(r.max.x)) + "," + std::to_string(static_cast<int>(r.max.y)) + "]";
}

TEST(LayoutOverlapTest, NoControlOverlapsAnotherOnAnyScreenAtThreeSizes) {
  test::Harness h(test::FixtureRace());
  // A level with every racer: the leaderboard is sized for five rows.
  h.store().WriteInt("level", 1);
  h.Frames(1);
  std::vector<eng::Node*> canvases;
  for (const auto& root : h.engine().activeScene().roots())
    if (root->GetComponent<eng::Canvas>()) canvases.push_back(root.get());
  ASSERT_FALSE(canvases.empty());
  int screens = 0;
  for (const eng::Vec2 size : {eng::Vec2(540, 960), eng::Vec2(1080, 1920), eng::Vec2(1280, 720)}) {
    h.engine().input.screenSize = size;
    for (const eng::Node* canvas : canvases)
      for (const auto& screen : canvas->children()) {
        ++screens;
        std::vector<const eng::Node*> controls;
        Collect(*screen, *screen, controls);
        for (size_t i = 0; i < controls.size(); ++i)
          for (size_t k = i + 1; k < controls.size(); ++k) {
            const eng::Node& a = *controls[i];
            const eng::Node& b = *controls[k];
            if (a.IsDescendantOf(&b) || b.IsDescendantOf(&a)) continue;
            const eng::Rect ra = a.GetComponent<eng::UIRect>()->CanvasRect();
            const eng::Rect rb = b.GetComponent<eng::UIRect>()->CanvasRect();
            if (ra.min == rb.min && ra.max == rb.max) continue;  // alternatives
            EXPECT_FALSE(Overlap(ra, rb)) << size.x << "x" << size.y << ", " << screen->name() << ": "
                                          << Describe(a, ra) << " overlaps " << Describe(b, rb);
          }
      }
  }
  EXPECT_GT(screens, 6);
}

}  // namespace
