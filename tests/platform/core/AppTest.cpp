// Opening an address never goes through a shell.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/App.h"
#include "support/Harness.h"

namespace fs = std::filesystem;

namespace {

// Collects the app's openers, waiting for them at most a minute (a loaded
// machine can be slow to start and end a shell).
void WaitForOpeners(eng::AppServices& app) {
  for (int i = 0; i < 6000 && app.ReapOpeners() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

fs::path Script(const fs::path& dir, const std::string& body) {
  fs::create_directories(dir);
  const fs::path path = dir / "opener";
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  ::chmod(path.c_str(), 0755);
  return path;
}

}  // namespace

TEST(AppTest, OpeningAnAddressWithShellCharactersRunsNoShell) {
  test::Harness h;
  const fs::path dir = fs::temp_directory_path() / ("cr-open-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path opener = dir / "opener";
  {
    std::ofstream script(opener);
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << (dir / "args").string() << "\"\n";
  }
  ::chmod(opener.c_str(), 0755);
  const fs::path cwd = fs::current_path();
  fs::current_path(dir);

  eng::AppServices app;
  app.SetHeadless(false);
  app.SetOpener(opener.string());
  app.OpenAddress("x; touch owned-by-shell");
  WaitForOpeners(app);

  fs::current_path(cwd);
  EXPECT_FALSE(fs::exists(dir / "owned-by-shell"));
  std::ifstream args(dir / "args");
  std::string count, first;
  std::getline(args, count);
  std::getline(args, first);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(first, "x; touch owned-by-shell");
  fs::remove_all(dir);
}

TEST(AppTest, HeadlessRunsOnlyLogTheAddress) {
  test::Harness h;
  h.engine().app.OpenAddress("https://crossingrush.game/rate?app=x");
  EXPECT_TRUE(h.Logged("open address: https://crossingrush.game/rate?app=x"));
}

TEST(AppTest, TheOpenerRunsWithoutHoldingTheFrameAndAFailureIsLoggedOnce) {
  test::Harness h;
  const fs::path dir = fs::temp_directory_path() / ("cr-slow-" + std::to_string(::getpid()));
  eng::AppServices app;
  app.SetHeadless(false);
  // The opener runs until the test lets it go: were the frame held until it
  // ended, OpenAddress would never come back (the opener gives up after a
  // minute, and then ReapOpeners would find it done).
  const fs::path gate = dir / "gate";
  fs::remove_all(dir);
  app.SetOpener(Script(dir, "i=0\nwhile [ ! -e '" + gate.string() +
                                "' ] && [ $i -lt 1200 ]; do sleep 0.05; i=$((i+1)); done\nexit 3")
                    .string());
  app.OpenAddress("https://crossingrush.game/rate");
  const std::string line = (dir / "opener").string() + " failed for https://crossingrush.game/rate (exit status 3)";
  EXPECT_EQ(app.ReapOpeners(), 1u);
  EXPECT_FALSE(h.Logged(line));
  std::ofstream(gate).put('\n');
  WaitForOpeners(app);
  EXPECT_EQ(h.LoggedCount(line), 1u);
  EXPECT_EQ(app.ReapOpeners(), 0u);
  EXPECT_EQ(h.LoggedCount(line), 1u);

  // An opener that cannot be started says so at once.
  app.SetOpener((dir / "no-such-opener").string());
  app.OpenAddress("https://crossingrush.game/rate");
  EXPECT_TRUE(h.Logged("could not start " + (dir / "no-such-opener").string() + " for https://crossingrush.game/rate"));
  EXPECT_EQ(app.ReapOpeners(), 0u);
  fs::remove_all(dir);
}
