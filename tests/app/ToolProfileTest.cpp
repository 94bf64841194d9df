// The tools play on a throwaway profile: with the player's game holding its
// profile, level info, headless runs, scripts and the pilot still run, write
// nothing into the user's data folder and leave the profile free for the
// player's game; the windowed game and --profile keep the lock.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/store/ProfileLock.h"
#include "support/Display.h"
#include "support/GameBinary.h"

namespace fs = std::filesystem;

namespace {

class ToolProfileTest : public ::testing::Test {
 protected:
  fs::path home = fs::temp_directory_path() / ("cr-tool-home-" + std::to_string(::getpid()));
  fs::path data = home / "data";
  fs::path scripts = home / "scripts";  // the test's own files
  // Where the game would keep the player's profile with this home.
  fs::path profile = data / "crossing-rush" / "profile.db";
  std::string env = "HOME=" + home.string() + " XDG_DATA_HOME=" + data.string() + " ";

  void SetUp() override {
    fs::remove_all(home);
    fs::create_directories(profile.parent_path());
    fs::create_directories(scripts);
  }
  void TearDown() override { fs::remove_all(home); }
  // Every file the game wrote in the home (the player's lock is the test's).
  std::string Written() const {
    std::string found;
    for (const auto& e : fs::recursive_directory_iterator(home))
      if (e.is_regular_file() && e.path().parent_path() != scripts && e.path() != fs::path(profile.string() + ".lock"))
        found += e.path().string() + " ";
    return found;
  }
};

TEST_F(ToolProfileTest, ToolsRunBesideThePlayersGameAndWriteNothingOfTheirs) {
  eng::ProfileLock playersGame(profile.string());
  ASSERT_FALSE(playersGame.heldElsewhere());
  const fs::path script = scripts / "menu.txt";
  std::ofstream(script) << "frames 2\nclick BtnSettings\nstate\n";
  std::vector<std::string> tools = {"--level-info 1", "--headless --seconds 1",
                                    "--headless --script " + script.string(),
                                    "--headless --autoplay --races 1 --seed 2"};
  if (test::HaveDisplay())
    tools.push_back("--screenshot " + (scripts / "shot.png").string() + " --frames 2 --size 64x64");
  for (const std::string& args : tools) {
    SCOPED_TRACE(args);
    const test::GameRun r = test::RunGameBinary(args, env);
    EXPECT_EQ(r.code, 0) << r.output.substr(0, 2000);
    EXPECT_EQ(r.output.find("another game is already running"), std::string::npos);
  }
  EXPECT_EQ(Written(), "");
  // The player's game and a run on a profile of its own still keep to one
  // game per profile.
  const test::GameRun second = test::RunGameBinary("--headless --seconds 1 --profile " + profile.string(), env);
  EXPECT_EQ(second.code, 1);
  EXPECT_NE(second.output.find("another game is already running with the profile " + profile.string()),
            std::string::npos)
      << second.output;
}

TEST_F(ToolProfileTest, LevelInfoRunsWhileALongHeadlessScriptPlaysAndNeitherLocksTheProfile) {
  const fs::path script = scripts / "long.txt";
  std::ofstream(script) << "state\nframes 36000000\n";
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t game = ::fork();
  ASSERT_GE(game, 0);
  if (game == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    ::execl(CR_GAME_BINARY, CR_GAME_BINARY, "--headless", "--script", script.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  // Its first state line: the script is playing.
  char c = 0;
  while (::read(out[0], &c, 1) == 1 && c != '\n') {
  }
  ASSERT_EQ(c, '\n') << "the script did not start";
  ASSERT_EQ(::waitpid(game, nullptr, WNOHANG), 0) << "the script ended early";

  const test::GameRun info = test::RunGameBinary("--level-info 1", env);
  EXPECT_EQ(info.code, 0) << info.output.substr(0, 2000);
  EXPECT_NE(info.output.find("segment 1: "), std::string::npos) << info.output.substr(0, 2000);
  // The player's game could start now.
  eng::ProfileLock playersGame(profile.string());
  EXPECT_FALSE(playersGame.heldElsewhere());
  EXPECT_EQ(::waitpid(game, nullptr, WNOHANG), 0) << "the script ended early";

  ::kill(game, SIGKILL);
  ::waitpid(game, nullptr, 0);
  ::close(out[0]);
  EXPECT_EQ(Written(), "");
}

}  // namespace
