// One game per profile: the first holds the lock for its life, a second one
// is refused with a message naming the profile, another profile is free.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/store/ProfileLock.h"
#include "support/GameBinary.h"

namespace fs = std::filesystem;

namespace {

// The process id keeps test processes that run at once out of each other's folders, and wiping
// first clears what a run that stopped before its own cleanup left under the same name.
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
    // Both locks live in this one process, so the refusal has to work between two objects as well
    // as between two programs, and the holder named is our own id.
    eng::ProfileLock second(profile);
    EXPECT_TRUE(second.heldElsewhere());
    EXPECT_EQ(second.holder(), std::to_string(::getpid()));
    // Same folder, different file, while the first lock is still held: the lock goes by profile,
    // not by folder.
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
  const test::GameRun taken = test::RunGameBinary("--headless --seconds 1 --profile " + profile);
  EXPECT_EQ(taken.code, 1);
  EXPECT_NE(taken.output.find("another game is already running with the profile " + profile), std::string::npos)
      << taken.output;
  EXPECT_FALSE(fs::exists(profile));  // refused before touching it
  // The same flags with a free profile exit with 0, so the 1 above comes from the held lock.
  const test::GameRun free = test::RunGameBinary("--headless --seconds 1 --profile " + (dir / "own.db").string());
  EXPECT_EQ(free.code, 0) << free.output;
  fs::remove_all(dir);
}

}  // namespace
