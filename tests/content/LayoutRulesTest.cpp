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

// The screen on show surveyed at every shape; each fault prefixed with `where`.
void SurveyAtEveryShape(test::Harness& h, const std::string& where, std::vector<std::string>& faults) {
#ifdef CR_HAVE_WINDOW
  eng::UseAtlasToMeasureText(h.engine());
#endif
  const eng::Vec2 before = h.engine().input.screenSize;
  for (const eng::Vec2 shape : kShapes) {
    h.engine().input.screenSize = shape;
    for (const std::string& f : content::SurveyLayout(h.engine()).faults)
      faults.push_back(where + ShapeName(shape) + ", " + f);
  }
  h.engine().input.screenSize = before;
}

TEST(LayoutRulesTest, EveryScreenKeepsTheRulesAtEveryShape) {
  std::vector<std::string> faults;
  int screens = 0;
  test::TourScreens([&](test::Harness& h, const std::string& screen) {
    ++screens;
    SurveyAtEveryShape(h, screen + ", ", faults);
  });
  EXPECT_GE(screens, 25);
  for (const std::string& f : faults) ADD_FAILURE() << f;
}

// The same rules with the screens in each of the other languages: every
// translated text fits where the English one does.
TEST(LayoutRulesTest, EveryScreenKeepsTheRulesInEveryLanguage) {
#ifndef CR_HAVE_WINDOW
  GTEST_SKIP() << "texts are measured with the font atlas of windowed builds";
#else
  for (const char* language : {"es", "fr", "de"}) {
    std::vector<std::string> faults;
    int screens = 0;
    test::TourScreens(
        [&](test::Harness& h, const std::string& screen) {
          ++screens;
          SurveyAtEveryShape(h, std::string(language) + ", " + screen + ", ", faults);
        },
        [&](test::Harness::Options& o) { o.language = language; });
    EXPECT_GE(screens, 25) << language;
    for (const std::string& f : faults) ADD_FAILURE() << f;
  }
#endif
}

}  // namespace
