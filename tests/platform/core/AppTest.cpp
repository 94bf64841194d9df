// Opening an address never goes through a shell.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/App.h"
#include "support/Harness.h"

namespace fs = std::filesystem;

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
