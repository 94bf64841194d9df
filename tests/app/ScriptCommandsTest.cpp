// The scenario script's swipe and slide commands and the state line's level
// screen, rewarded video and audio, through the game binary.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameBinary.h"

namespace {

using Result = test::GameRun;

// Writes a scenario script to a file, runs the game on it and checks the JSON state lines or the
// error it prints. Run does the first two steps and States turns the output into one JSON value
// per line, so a test that uses States sends stderr to /dev/null to keep other text out. The
// script and the profile have fixed names in the fixture's folder, so a second Run in the same
// test replaces the script but starts from the profile that the first one left.
class ScriptCommandsTest : public ::testing::Test {
 protected:
  // One folder per test process: ctest runs the tests side by side.
  ScriptCommandsTest()
      : dir(std::filesystem::temp_directory_path() / ("cr-script-commands-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  ~ScriptCommandsTest() override { std::filesystem::remove_all(dir); }

  // By default stderr joins the output, which the tests of error messages need; `flags` comes
  // after the profile on the command line.
  Result Run(const std::string& script, const std::string& stderrTo = "&1", const std::string& flags = "") {
    const auto path = (dir / "s.txt").string();
    std::FILE* f = std::fopen(path.c_str(), "w");
    std::fputs(script.c_str(), f);
    // Closing flushes the text, which has to be on disk before the game reads it.
    std::fclose(f);
    return test::RunCommandLine(std::string(CR_GAME_BINARY) + " --headless --script " + path + " --profile " +
                                (dir / "p.db").string() + " " + flags + " 2>" + stderrTo);
  }
  static std::vector<nlohmann::json> States(const std::string& out) {
    std::vector<nlohmann::json> states;
    std::istringstream lines(out);
    // A line that is not JSON makes the parser throw, which fails the test.
    for (std::string line; std::getline(lines, line);) states.push_back(nlohmann::json::parse(line));
    return states;
  }
  std::filesystem::path dir;
};

TEST_F(ScriptCommandsTest, ASwipeTurnsTheLevelPageAndASlideSetsAVolume) {
  const Result r =
      Run("frames 2\nstate\n"
          "click BtnLevels\nswipe LevelPage -600\nseconds 1\nstate\n"
          "click BtnCloseLevels\nclick BtnSettings\nslide SliderMusic 0.4\nslide SliderSound 0\nstate\n",
          "/dev/null");
  ASSERT_EQ(r.code, 0) << r.output;
  const auto states = States(r.output);
  // One entry for each `state` command, in script order: the menu, the level screen and the
  // settings.
  ASSERT_EQ(states.size(), 3u);

  const auto& menu = states[0];
  EXPECT_FALSE(menu.contains("levels"));  // not shown yet
  EXPECT_EQ(menu["ad"]["state"], "loading");
  EXPECT_EQ(menu["ad"]["overlay"], false);
  EXPECT_EQ(menu["audio"]["musicVolume"], 0.5);
  EXPECT_EQ(menu["audio"]["effectsVolume"], 0.5);
  EXPECT_FALSE(menu["audio"]["musicClip"].get<std::string>().empty());
  EXPECT_EQ(menu["audio"]["played"], nlohmann::json::array());

  const auto& levels = states[1]["levels"];
  EXPECT_EQ(levels["pages"], 3);
  EXPECT_EQ(levels["points"], 3);
  // Pages count from 0, so the swipe of -600 has moved from the first page to the second.
  EXPECT_EQ(levels["page"], 1);
  // The list covers the levels of all three pages, not just the page in view.
  ASSERT_EQ(levels["buttons"].size(), 40u);
  EXPECT_EQ(
      levels["buttons"][0],
      (nlohmann::json{
          {"id", 1}, {"caption", "LEVEL 1"}, {"locked", false}, {"padlock", false}, {"best", 0.0}, {"stars", 0}}));
  EXPECT_EQ(levels["buttons"][39]["caption"], "LEVEL 40");
  EXPECT_EQ(levels["buttons"][39]["locked"], true);
  EXPECT_EQ(levels["buttons"][39]["padlock"], true);
  EXPECT_EQ(states[1]["ad"]["state"], "ready");

  const auto& settings = states[2];
  EXPECT_NEAR(settings["profile"]["music"].get<double>(), 0.4, 1e-6);
  // The slider scales the volume and does not replace it: 0.4 of the 0.5 seen in the menu gives
  // 0.2.
  EXPECT_NEAR(settings["audio"]["musicVolume"].get<double>(), 0.2, 1e-6);
  EXPECT_EQ(settings["profile"]["sound"], 0.0);
  EXPECT_EQ(settings["audio"]["effectsVolume"], 0.0);
}

TEST_F(ScriptCommandsTest, TheAdNetworksSettingsCanBeSetOnTheCommandLine) {
  // The load ends after 0.5 seconds, well before the state is printed at 1.2.
  const Result r = Run("seconds 1.2\nstate\n", "/dev/null", "--set adLoadFails=true --set adLoadSeconds=0.5");
  ASSERT_EQ(r.code, 0) << r.output;
  const auto states = States(r.output);
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0]["ad"]["state"], "failed");
  // The log is part of the state line itself, so the message is found although stderr was dropped.
  EXPECT_NE(states[0]["log"].dump().find("HandleRewardedAdFailedToLoad event received with message: No ad to show"),
            std::string::npos);
}

// The same menu at an upright and a sideways phone's shape: the canvas widens,
// the edge controls follow the edges, and a script still presses what it sees.
TEST_F(ScriptCommandsTest, TheLayoutIsReadAtTheSizeGivenAndScriptsPressThere) {
  const std::string script = "frames 2\nstate\nclick BtnSettings\nframes 2\nstate\n";
  const auto upright = States(Run(script, "/dev/null", "--size 540x960").output);
  const auto sideways = States(Run(script, "/dev/null", "--size 2400x1080").output);
  ASSERT_EQ(upright.size(), 2u);
  ASSERT_EQ(sideways.size(), 2u);
  const auto& up = upright[0]["layout"];
  const auto& side = sideways[0]["layout"];
  EXPECT_EQ(up["clipped"], nlohmann::json::array());
  EXPECT_EQ(side["clipped"], nlohmann::json::array());
  // [x, y, w, h]: the coin badge stays at the right edge, the canvas 1920 high.
  EXPECT_DOUBLE_EQ(up["TxtMenuCoin"][0].get<double>() + 260, 1080);
  // The badge is 260 wide, so x + 260 is its right edge. At 2400x1080 the canvas stays 1920 high
  // and becomes 1920 * 2400 / 1080, about 4266.7, wide; the tolerance allows for rounding.
  EXPECT_NEAR(side["TxtMenuCoin"][0].get<double>() + 260, 1920.0 * 2400 / 1080, 0.1);
  // The same rectangle at both sizes: this button does not move when the canvas widens.
  EXPECT_EQ(up["BtnSettings"], side["BtnSettings"]);
  // The resume button is there only if the click on the settings button landed at the wide size
  // too.
  EXPECT_TRUE(sideways[1]["layout"].contains("BtnResume"));
}

TEST_F(ScriptCommandsTest, ABadSwipeOrSlideStopsTheScriptNamingTheLine) {
  struct Case {
    const char* script;
    const char* message;
  };
  // In order: a missing number, a control whose screen has not been opened, a control of the wrong
  // kind and a value above the range. The valid lines in front show that the reported number is
  // the line's place in the script.
  const Case cases[] = {
      {"frames 1\nswipe LevelPage\n", ":2: \"swipe\" needs a control name and a number, got \"LevelPage\""},
      {"frames 1\nswipe LevelPage -600\n", ":2: no control named \"LevelPage\" on screen"},
      {"frames 1\nslide BtnStart 0.5\n", ":2: \"BtnStart\" is not a slider"},
      {"frames 1\nclick BtnSettings\nslide SliderMusic 1.5\n", ":3: a slider's value lies from 0 to 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const Result r = Run(c.script);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
}

}  // namespace
