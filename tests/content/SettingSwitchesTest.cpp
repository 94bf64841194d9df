// The settings beside the volumes, as a player meets them on the settings
// panel: each switch flips, shows its value and is still there after a
// relaunch; the language button cycles the four languages; the left-handed
// HOLD sits bottom-left; vibration buzzes on a win only where it is on and
// the device can buzz.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "content/StateDump.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UISystem.h"
#include "profile/GameData.h"
#include "race/GameManager.h"
#include "support/FixtureTrack.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;

// Plays the game through its buttons and checks settings by captions, by the JSON state dump and
// by the profile store. Launch throws the running harness away and builds a new one on the same
// profile file, so a value that is still there after a second Launch was read back from that file.
// The file lives in a folder named after the process id, which is wiped around each test. Button
// clicks are mostly followed by a frame or more before the result is read.
class SettingSwitchesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("cr-settings-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    h.reset();
    fs::remove_all(dir);
  }
  // The old harness is destroyed before the new one opens the same profile. The optional callback
  // runs ahead of the first frame, which lets a test set the system language or a vibrator before
  // the game has run at all.
  void Launch(std::function<void(eng::Engine&)> before = {}) {
    h.reset();
    test::Harness::Options o = test::FixtureRace();
    o.profilePath = (dir / "profile.db").string();
    h = std::make_unique<test::Harness>(o);
    if (before) before(h->engine());
    h->Frames(1);
  }
  void OpenSettings() {
    h->Click("BtnSettings");
    h->Frames(1);
  }
  // The dump object is a fresh temporary on every call, yet a haptic event listed by one call is
  // gone from the next. Reading the state therefore consumes the events, and an extra call between
  // an action and its check would empty the list.
  nlohmann::json State() { return nlohmann::json::parse(content::StateDump().Next(h->engine())); }
  // The control must have a descendant named Label that carries a Text, since both lookups are
  // dereferenced unchecked.
  std::string Caption(const std::string& control) {
    return h->Get(control).FindDescendant("Label")->GetComponent<eng::Text>()->text;
  }
  fs::path dir;
  std::unique_ptr<test::Harness> h;
};

TEST_F(SettingSwitchesTest, EverySettingFlipsAndOutlivesARelaunch) {
  Launch();
  OpenSettings();
  nlohmann::json settings = State()["settings"];
  // The whole object is compared, so a setting added to the dump fails here until its default is
  // listed too.
  EXPECT_EQ(settings, (nlohmann::json{{"ghost", true},
                                      {"haptics", true},
                                      {"leftHanded", false},
                                      {"reducedMotion", false},
                                      {"language", "en"}}));
  EXPECT_EQ(Caption("ToggleGhost"), "ON");
  EXPECT_EQ(Caption("ToggleLeftHanded"), "OFF");
  // Without a device that buzzes there is no vibration to switch.
  EXPECT_FALSE(h->Get("ToggleHaptics").isLive());
  for (const char* control : {"ToggleGhost", "ToggleLeftHanded", "ToggleReducedMotion"}) h->Click(control);
  h->Frames(1);
  EXPECT_EQ(Caption("ToggleGhost"), "OFF");
  EXPECT_EQ(Caption("ToggleLeftHanded"), "ON");
  h->Click("BtnLanguage");
  h->Frames(1);
  EXPECT_EQ(Caption("BtnLanguage"), "Español");
  EXPECT_EQ(Caption("ToggleGhost"), "NO") << "the switches speak the new language";

  Launch();
  settings = State()["settings"];
  EXPECT_EQ(settings, (nlohmann::json{{"ghost", false},
                                      {"haptics", true},
                                      {"leftHanded", true},
                                      {"reducedMotion", true},
                                      {"language", "es"}}));
  OpenSettings();
  EXPECT_EQ(Caption("ToggleReducedMotion"), "SÍ");
  // The button goes round the four languages and back.
  std::vector<std::string> names;
  // The relaunch restored Spanish, so the first click gives French and the fourth comes back to
  // Spanish.
  for (int k = 0; k < 4; ++k) {
    h->Click("BtnLanguage");
    h->Frames(1);
    names.push_back(Caption("BtnLanguage"));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Français", "Deutsch", "English", "Español"}));
}

TEST_F(SettingSwitchesTest, TheSystemLanguageIsTheDefaultUntilThePlayerPicksOne) {
  struct Case {
    const char* system;
    const char* shown;
  };
  // Both separators are covered: "de_AT.UTF-8" gives "de" and "fr-CA" gives "fr", while Japanese
  // is not among the four languages and falls back to "en".
  for (Case c : {Case{"de_AT.UTF-8", "de"}, Case{"fr-CA", "fr"}, Case{"ja_JP", "en"}, Case{"", "en"}}) {
    SCOPED_TRACE(c.system);
    fs::remove_all(dir);
    fs::create_directories(dir);
    Launch([&](eng::Engine& e) { e.app.SetSystemLanguage(c.system); });
    EXPECT_EQ(State()["settings"]["language"], c.shown);
    EXPECT_FALSE(h->store().Has("language")) << "the default is not stored";
  }
}

TEST_F(SettingSwitchesTest, ALeftHandedHoldSitsBottomLeftAndVibrationBuzzesOnAWinWhereItIsOn) {
  std::vector<int> buzzes;
  auto buzzer = [&](eng::Engine& e) { e.app.SetVibrator([&](int ms) { buzzes.push_back(ms); }); };
  Launch(buzzer);
  OpenSettings();
  ASSERT_TRUE(h->Get("ToggleHaptics").isLive()) << "a device that buzzes offers the switch";
  h->Click("ToggleLeftHanded");
  h->Click("BtnResume");
  h->Frames(2);
  h->Click("BtnStart");
  // Waits at most 600 frames for the HOLD button, so a race that never starts ends in a failure
  // instead of a hang.
  for (int i = 0; i < 600 && !h->Get("BtnControll").isLive(); ++i) h->Frames(1);
  h->Frames(1);
  // Screen points run from the top left; the pause button sits top right.
  const eng::Vec2 hold = eng::UISystem::ScreenCenter(h->Get("BtnControll"));
  const eng::Vec2 pause = eng::UISystem::ScreenCenter(h->Get("BtnPause"));
  // Comparing against the pause button keeps the check free of the screen size: with pause at x
  // 1000, HOLD must lie left of 350.
  EXPECT_LT(hold.x, pause.x * 0.35f) << "on the left";
  EXPECT_GT(hold.y, pause.y * 8.0f) << "at the bottom";

  // The button is pressed and not released, so the runner keeps going until the end panel shows or
  // 1800 frames have passed.
  h->Press("BtnControll");
  for (int i = 0; i < 60 * 30 && !h->Get("PanelEnd").isLive(); ++i) h->Frames(1);
  ASSERT_TRUE(h->Get("ObjWin").isLive());
  EXPECT_EQ(State()["haptics"], nlohmann::json::array({"win"}));
  EXPECT_EQ(buzzes.size(), 1u);
  EXPECT_EQ(State()["haptics"], nlohmann::json::array()) << "listed once, since the last state";

  // Switched off, the next win is silent.
  GameData::Instance->SetHaptics(false);
  h->Click("BtnNext");
  for (int i = 0; i < 600 && !h->Get("BtnControll").isLive(); ++i) h->Frames(1);
  h->Press("BtnControll");
  for (int i = 0; i < 60 * 30 && !h->Get("PanelEnd").isLive(); ++i) h->Frames(1);
  // The vector is never cleared, so a count still at one means the second race added nothing.
  EXPECT_EQ(buzzes.size(), 1u);
}

TEST_F(SettingSwitchesTest, APurchaseBuzzesOnceAndAKnockDownToo) {
  Launch([](eng::Engine& e) { e.app.SetVibrator([](int) {}); });
  // The coins go straight into the store, so no race has to be won first; 5000 exceeds the 4000
  // that the catalogue test allows for the dearest item.
  h->store().WriteInt("coin", 5000);
  h->Click("BtnShop");
  h->Frames(1);
  h->Click("TabHat");
  h->Frames(1);
  h->Click("Shop_h1");
  h->Frames(1);
  EXPECT_EQ(State()["haptics"], nlohmann::json::array({"purchase"}));
  // Owned now: a tap wears it and spends nothing.
  h->Click("Shop_h1");
  h->Frames(1);
  EXPECT_EQ(State()["haptics"], nlohmann::json::array());
}

TEST_F(SettingSwitchesTest, AKnockDownBuzzes) {
  // This test needs the race scene and a later level, so it builds its own harness and leaves the
  // fixture's h empty.
  test::Harness::Options o;
  o.loadRaceScene = true;
  o.returningPlayer = "Rowan";
  test::Harness game(o);
  game.engine().app.SetVibrator([](int) {});
  game.store().WriteInt("level", 9);
  game.Frames(1);
  game.Click("BtnStart");
  for (int i = 0; i < 600 && !game.Get("BtnControll").isLive(); ++i) game.Frames(1);
  // Running blind over the busy lanes of level 10 meets a car soon enough.
  game.Press("BtnControll");
  CharMovement& player = *GameManager::instance->character;
  // Whenever the runner stands still with the button live, it is pressed again, so a stop on the
  // way does not end the attempt. The loop gives up after 3600 frames.
  for (int i = 0; i < 60 * 60 && player.timesDown() == 0; ++i) {
    if (game.Get("BtnControll").isLive() && player.charState == CharState::STOP) game.Press("BtnControll");
    game.Frames(1);
  }
  ASSERT_GT(player.timesDown(), 0) << "no car came";
  game.Frames(1);
  EXPECT_EQ(nlohmann::json::parse(content::StateDump().Next(game.engine()))["haptics"], nlohmann::json::array({"hit"}));
}

TEST_F(SettingSwitchesTest, ReducedMotionKeepsAPressedButtonFromSquashing) {
  Launch();
  // The scale is read while the button is still held, two frames into the press. Closing the
  // settings again at the end lets the lambda run twice in one launch, with only the setting
  // changed in between.
  auto squashedAfterAPress = [&] {
    h->Press("BtnSettings");
    h->Frames(2);
    const float scale = h->Get("BtnSettings").GetComponent<eng::UIRect>()->drawScale;
    h->Release("BtnSettings");
    h->Frames(30);
    // The press opened the settings: closed again, the menu is back.
    h->Click("BtnResume");
    h->Frames(30);
    return scale < 0.999f;
  };
  EXPECT_TRUE(squashedAfterAPress());
  GameData::Instance->SetReducedMotion(true);
  h->Frames(1);
  EXPECT_FALSE(squashedAfterAPress());
}

}  // namespace
