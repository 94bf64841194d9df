// The screens' words in four languages: every strings file holds the keys of
// English and only words the fonts can draw, a broken one is refused with
// the file and the key, and a chosen language reaches the labels of the
// screens, names and typed text left alone.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/Languages.h"
#include "content/ScreenText.h"
#include "content/TrackLibrary.h"
#include "platform/ui/Graphic.h"
#include "support/DataCopy.h"
#include "support/FixtureTrack.h"
#include "support/Harness.h"

namespace {

using json = nlohmann::json;

// A key is the English wording itself, so the English table must map every key to itself.
TEST(ScreenTextTest, EveryLanguageHasTheKeysOfEnglishAndEnglishIsItself) {
  const content::ScreenStrings& english = content::ScreenStrings::Shared("en");
  // Without this floor an empty table would pass the loop below without checking anything.
  ASSERT_GT(english.text.size(), 40u);
  for (const auto& [key, words] : english.text) EXPECT_EQ(key, words);
  for (const content::Language& l : content::kLanguages) {
    SCOPED_TRACE(l.code);
    const content::ScreenStrings& strings = content::ScreenStrings::Shared(l.code);
    // Equal counts alone don't prove equal keys; the refusal of missing and foreign keys at load,
    // tested below, does the rest.
    EXPECT_EQ(strings.text.size(), english.text.size());
  }
  const content::ScreenStrings& german = content::ScreenStrings::Shared("de");
  EXPECT_EQ(german.Translate("LEVEL 12"), "LEVEL 12");
  // The digits are taken out of the text and set into the translated pattern: "Level3" gives 3,
  // which comes back in "Level 3". Text that matches no key, such as "Rowan", is returned
  // unchanged.
  EXPECT_EQ(german.Translate("Level3"), "Level 3");
  EXPECT_EQ(german.Translate("Level3x"), "Level3x") << "only a whole number stands for {n}";
  EXPECT_EQ(german.Translate("Rowan"), "Rowan");
}

class BrokenStringsTest : public test::DataCopyTest {
 protected:
  // Turns the outcome into a string, so that a load that succeeds and one that is refused can be
  // compared in the same way.
  std::string LoadError(const std::string& code) {
    try {
      content::ScreenStrings::Load(dir.string(), code);
      return "(loaded)";
    } catch (const content::ContentError& e) {
      return e.what();
    }
  }
};

TEST_F(BrokenStringsTest, ABrokenStringsFileIsRefusedWithTheFileAndTheKey) {
  struct Case {
    const char* what;
    std::function<void(json&)> breakIt;
    const char* message;
  };
  // The byte in the font message counts from 0: in "SŒUR" the S is byte 0 and the Œ starts at byte
  // 1.
  const Case cases[] = {
      {"a key left out", [](json& j) { j["strings"].erase("NEXT"); },
       "strings/fr.json: \"NEXT\" is missing (every language has the keys of en.json)"},
      {"a key English lacks", [](json& j) { j["strings"]["NEXTT"] = "SUIVANT"; },
       "strings/fr.json: \"NEXTT\" is not a key of en.json"},
      {"a letter the fonts lack", [](json& j) { j["strings"]["NEXT"] = "SŒUR"; },
       "strings/fr.json: \"NEXT\" has a character at byte 1 the fonts cannot draw"},
      {"no words", [](json& j) { j["strings"]["NEXT"] = ""; }, "strings/fr.json: \"NEXT\" must be a text, not empty"},
      {"a number lost", [](json& j) { j["strings"]["LEVEL {n}"] = "NIVEAU"; },
       "strings/fr.json: \"LEVEL {n}\" and its words must both have {n} or neither"},
  };
  // The unedited copy must load first, so that each error below comes from its own edit.
  EXPECT_EQ(LoadError("fr"), "(loaded)");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Restarts the fixture by hand so that edits don't pile up from case to case; the last SetUp
    // is matched by the TearDown that gtest runs after the test.
    TearDown();
    SetUp();
    Edit("strings/fr.json", c.breakIt);
    const std::string error = LoadError("fr");
    // rfind from position 0 can only match at the start, so this checks a prefix and lets the
    // message go on after it.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
  }
}

TEST(ScreenTextTest, TheChosenLanguageReachesTheScreensAndNamesStayAsTheyAre) {
  test::Harness::Options o = test::FixtureRace();
  o.language = "es";
  test::Harness h(o);
  h.Frames(1);
  // Reads a control that is itself a text, such as TxtLevel, or else the "Label" below it, as on a
  // button. A name passed here must have one or the other.
  auto text = [&](const std::string& control) {
    eng::Node& o = h.Get(control);
    const eng::Text* t = o.GetComponent<eng::Text>();
    if (!t) t = o.FindDescendant("Label")->GetComponent<eng::Text>();
    return t->text;
  };
  EXPECT_EQ(text("BtnStart"), "JUGAR");
  h.Click("BtnSettings");
  h.Frames(1);
  EXPECT_EQ(text("ToggleGhost"), "SÍ");
  // A new language takes every label along, those set once and those set every frame.
  h.Click("BtnLanguage");
  // One press moves from Spanish to French, and the labels are read a frame later with the
  // settings panel still open.
  h.Frames(1);
  EXPECT_EQ(text("ToggleGhost"), "OUI");
  EXPECT_EQ(text("BtnSettingHome"), "MENU");
  h.Click("BtnResume");
  h.Frames(1);
  EXPECT_EQ(text("BtnStart"), "JOUER");
  h.Click("BtnStart");
  // Long enough for the countdown to run out; the live BtnControll confirms it before the race's
  // labels are read.
  h.Seconds(7.2);
  ASSERT_TRUE(h.Get("BtnControll").isLive());
  EXPECT_EQ(text("BtnControll"), "APPUIE");
  EXPECT_EQ(text("TxtLevel"), "Niveau 1");
}

}  // namespace
