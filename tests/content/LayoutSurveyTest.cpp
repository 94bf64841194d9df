// What the layout survey sees and which rules it holds a screen to, on small
// screens made for each fault: the survey has to find each one alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/LayoutSurvey.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/PagedScrollView.h"
#include "support/Harness.h"
#include "../platform/ui/UiScene.h"
#ifdef CR_HAVE_WINDOW
#include "platform/render/TextMeasure.h"
#endif

namespace {

using eng::Vec2;

// Builds small screens on a 1080 × 1920 canvas, runs a frame and checks the faults, control names
// and clipped texts that SurveyLayout returns for the engine. The helpers place their pieces by
// centre and size, so a 200 × 100 button at (300, 900) covers 200 to 400 across and 850 to 950 up.
// Each table case names a piece of the one fault it should cause, or none. In a window build the
// atlas text measure has to be set before the survey, as the text rules depend on it.
eng::Text& AddLabel(eng::Node& parent, const std::string& name, Vec2 at, Vec2 size, const std::string& text,
                    float fontSize = 48) {
  eng::Node& o = uitest::MakeRect(name, parent, at, size);
  auto& t = o.AddComponent<eng::Text>();
  t.text = text;
  t.fontSize = fontSize;
  return t;
}

// The sprite's own colour has zero alpha, so only the coin shows and no backing square counts as a
// panel.
void AddIcon(eng::Node& parent, const std::string& name, Vec2 at, Vec2 size) {
  auto sprite = std::make_shared<eng::Sprite>();
  sprite->color = eng::Color{0, 0, 0, 0};
  sprite->icon = "coin";
  uitest::MakeRect(name, parent, at, size).AddComponent<eng::Image>().sprite = sprite;
}

void AddPanel(eng::Node& parent, const std::string& name, Vec2 at, Vec2 size) {
  auto sprite = std::make_shared<eng::Sprite>();
  sprite->color = eng::Color::Hex(0xeef3f8);
  uitest::MakeRect(name, parent, at, size).AddComponent<eng::Image>().sprite = sprite;
}

struct Case {
  const char* what;
  std::function<void(eng::Node& screen)> build;
  const char* fault;  // a piece of the one fault expected; "" for none
  // Set where the outcome depends on measured text; such cases are skipped in a build without a
  // window.
  bool needsFont = false;
};

TEST(LayoutSurveyTest, EachRuleFindsItsFaultAndOnlyThat) {
  const Case cases[] = {
      {"two buttons 20 apart",
       [](eng::Node& s) {
         uitest::MakeButton("A", s, {300, 900}, {200, 100}, nullptr);
         uitest::MakeButton("B", s, {520, 900}, {200, 100}, nullptr);
       },
       ""},
      {"two buttons 8 apart",
       [](eng::Node& s) {
         // B spans 408 to 608 and A ends at 400, which leaves 8; in the case before, B starts at
         // 420 and the gap of 20 passes.
         uitest::MakeButton("A", s, {300, 900}, {200, 100}, nullptr);
         uitest::MakeButton("B", s, {508, 900}, {200, 100}, nullptr);
       },
       "A [200, 850 - 400, 950] is 8 units from B"},
      {"a button on a panel it does not sit in",
       [](eng::Node& s) {
         uitest::MakeButton("A", s, {300, 900}, {200, 100}, nullptr);
         // Row spans 950 to 1050 upwards, so its lower edge touches A's upper edge and the
         // distance is 0.
         AddPanel(s, "Row", {300, 1000}, {400, 100});
       },
       "A [200, 850 - 400, 950] is 0 units from Row"},
      {"a button on the bar it sits in",
       [](eng::Node& s) {
         // The bar covers 0 to 600 by 800 to 1000 and encloses the button wholly, so no gap
         // between the two is asked for.
         AddPanel(s, "Bar", {300, 900}, {600, 200});
         uitest::MakeButton("A", s, {300, 900}, {200, 100}, nullptr);
       },
       ""},
      {"a button at the edge",
       [](eng::Node& s) {
         // The right edge lies at 1000 + 70 = 1070, only 10 from the canvas edge at 1080.
         uitest::MakeButton("A", s, {1000, 900}, {140, 100}, nullptr);
       },
       "A [930, 850 - 1070, 950] is not 24 units inside the canvas"},
      {"an icon beside its label",
       [](eng::Node& s) {
         AddIcon(s, "Coin", {100, 900}, {100, 100});
         AddLabel(s, "Count", {400, 900}, {400, 100}, "1");
       },
       "", true},
      {"an icon on its label",
       [](eng::Node& s) {
         AddIcon(s, "Coin", {300, 900}, {100, 100});
         AddLabel(s, "Count", {300, 900}, {400, 100}, "1234567");
       },
       "units from its caption Count", true},
      {"a text that wraps",
       [](eng::Node& s) {
         AddLabel(s, "Long", {540, 900}, {200, 200}, "far too long a line");
       },
       "Long \"far too long a line\" breaks into", true},
      {"a text written on two lines",
       [](eng::Node& s) {
         AddLabel(s, "Two", {540, 900}, {400, 200}, "two\nlines");
       },
       "", true},
      {"a word wider than its box",
       [](eng::Node& s) {
         // A single word offers no place to break, so it runs out of its box sideways where the
         // text with spaces above wraps.
         AddLabel(s, "Wide", {540, 900}, {100, 100}, "WIDEWORD");
       },
       "Wide \"WIDEWORD\" reaches", true},
      {"a text too tall for its box",
       [](eng::Node& s) {
         AddLabel(s, "Tall", {540, 900}, {600, 30}, "Tall", 80);
       },
       "Tall \"Tall\" reaches", true},
      {"two labels on one another",
       [](eng::Node& s) {
         AddLabel(s, "L1", {500, 900}, {400, 100}, "HELLO");
         AddLabel(s, "L2", {520, 910}, {400, 100}, "WORLD");
       },
       "L1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new harness for each case keeps the screens of earlier cases out of the survey.
    test::Harness h;
#ifdef CR_HAVE_WINDOW
    eng::UseAtlasToMeasureText(h.engine());
#else
    if (c.needsFont) continue;
#endif
    eng::Node& canvas = uitest::MakeCanvas("Canvas");
    eng::Node& screen = uitest::MakeRect("Screen", canvas, {540, 960}, {1080, 1920});
    c.build(screen);
    h.Frames(1);
    const content::LayoutSurvey survey = content::SurveyLayout(h.engine());
    if (std::string(c.fault).empty()) {
      // The message after << is evaluated only when the check fails, so front() is not called on
      // an empty list.
      EXPECT_TRUE(survey.faults.empty()) << survey.faults.front();
    } else {
      std::string all;
      for (const auto& f : survey.faults) all += f + "\n";
      // The count is checked as well as the text, so a case that trips a second rule fails even
      // when its own fault is found.
      ASSERT_EQ(survey.faults.size(), 1u) << all;
      EXPECT_NE(survey.faults[0].find(c.fault), std::string::npos) << survey.faults[0];
    }
  }
}

TEST(LayoutSurveyTest, ListsWhatIsShownWithNamesMadeUniqueAndTheClippedTexts) {
  test::Harness h;
#ifdef CR_HAVE_WINDOW
  eng::UseAtlasToMeasureText(h.engine());
#endif
  eng::Node& canvas = uitest::MakeCanvas("Canvas");
  eng::Node& screen = uitest::MakeRect("Screen", canvas, {540, 960}, {1080, 1920});
  // Both rows hold a child called "Label", which forces the survey to put the parent's name in
  // front to tell them apart.
  eng::Node& a = uitest::MakeRect("RowA", screen, {540, 1200}, {800, 100});
  eng::Node& b = uitest::MakeRect("RowB", screen, {540, 1000}, {800, 100});
  AddLabel(a, "Label", {400, 50}, {800, 100}, "one");
  AddLabel(b, "Label", {400, 50}, {800, 100}, "two");
  eng::Button& button = uitest::MakeButton("BtnLong", screen, {540, 600}, {200, 100}, nullptr);
  // A caption is part of its button: it gets no entry among the controls, and its overflow is
  // listed under the button's name.
  AddLabel(button.node(), "Caption", {100, 50}, {200, 100}, "A CAPTION TOO LONG");
  uitest::MakeButton("BtnHidden", screen, {540, 300}, {200, 100}, nullptr).node().SetOn(false);
  h.Frames(1);
  const content::LayoutSurvey survey = content::SurveyLayout(h.engine());
  std::vector<std::string> names;
  for (const auto& c : survey.controls) names.push_back(c.name);
  EXPECT_EQ(names, (std::vector<std::string>{"RowA/Label", "RowB/Label", "BtnLong"}));
  // The lower left corner from centre and size: 540 - 100 = 440 and 600 - 50 = 550.
  EXPECT_EQ(survey.controls[2].rect.min, Vec2(440, 550));
#ifdef CR_HAVE_WINDOW
  EXPECT_EQ(survey.clipped, (std::vector<std::string>{"BtnLong"}));
#endif
}

}  // namespace
