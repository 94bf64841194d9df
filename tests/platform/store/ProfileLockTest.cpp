// One game per profile: the first holds the lock for its life, a second one
// is refused with a message naming the profile, another profile is free.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/store/ProfileLock.h"

namespace fs = std::filesystem;

namespace {

fs::path Folder(const char* name) {
  auto dir = fs::temp_directory_path() / ("cr-lock-" + std::to_string(::getpid()) + "-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TEST(ProfileLockTest, TheFirstHoldsItForItsLifeAndNamesItselfToTheNext) {
  const auto dir = Folder("life");
  const std::string profile = (dir / "profile.db").string();
  {
    eng::ProfileLock first(profile);
    ASSERT_FALSE(first.heldElsewhere());
    EXPECT_TRUE(first.problem().empty());
    eng::ProfileLock second(profile);
    EXPECT_TRUE(second.heldElsewhere());
    EXPECT_EQ(second.holder(), std::to_string(::getpid()));
    eng::ProfileLock other((dir / "other.db").string());
    EXPECT_FALSE(other.heldElsewhere());
  }
  eng::ProfileLock after(profile);
  EXPECT_FALSE(after.heldElsewhere());
  fs::remove_all(dir);
}

TEST(ProfileLockTest, ASecondGameOnTheSameProfileSaysSoAndExits) {
  const auto dir = Folder("game");
  const std::string profile = (dir / "profile.db").string();
  eng::ProfileLock running(profile);
  ASSERT_FALSE(running.heldElsewhere());
  auto run = [](const std::string& args, std::string& output) {
    FILE* p = ::popen((std::string(CR_GAME_BINARY) + " " + args + " 2>&1").c_str(), "r");
    char buf[4096];
    size_t n;
    while (p && (n = std::fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
    const int status = p ? ::pclose(p) : -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  std::string output;
  EXPECT_EQ(run("--headless --seconds 1 --profile " + profile, output), 1);
  EXPECT_NE(output.find("another game is already running with the profile " + profile), std::string::npos) << output;
  EXPECT_FALSE(fs::exists(profile));  // refused before touching it
  std::string free;
  EXPECT_EQ(run("--headless --seconds 1 --profile " + (dir / "own.db").string(), free), 0) << free;
  fs::remove_all(dir);
}

}  // namespace
