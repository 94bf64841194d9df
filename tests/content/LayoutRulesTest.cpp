// The layout rules on every screen at the four shapes we build for: a small
// and a tall phone upright, a small and a wide phone on its side. The rules
// and their units are those of content/LayoutSurvey.h.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/LayoutSurvey.h"
#include "platform/ui/UISystem.h"
#include "support/ScreenTour.h"
#ifdef CR_HAVE_WINDOW
#include "platform/render/TextMeasure.h"
#endif

namespace {

const eng::Vec2 kShapes[] = {{540, 960}, {1080, 2400}, {1280, 720}, {2400, 1080}};

std::string ShapeName(eng::Vec2 s) {
  return std::to_string(static_cast<int>(s.x)) + "x" + std::to_string(static_cast<int>(s.y));
}

TEST(LayoutRulesTest, EveryScreenKeepsTheRulesAtEveryShape) {
  std::vector<std::string> faults;
  int screens = 0;
  test::TourScreens([&](test::Harness& h, const std::string& screen) {
    ++screens;
#ifdef CR_HAVE_WINDOW
    eng::UseAtlasToMeasureText(h.engine());
#endif
    const eng::Vec2 before = h.engine().input.screenSize;
    for (const eng::Vec2 shape : kShapes) {
      h.engine().input.screenSize = shape;
      for (const std::string& f : content::SurveyLayout(h.engine()).faults)
        faults.push_back(ShapeName(shape) + ", " + screen + ": " + f);
    }
    h.engine().input.screenSize = before;
  });
  EXPECT_GE(screens, 25);
  for (const std::string& f : faults) ADD_FAILURE() << f;
}

}  // namespace
