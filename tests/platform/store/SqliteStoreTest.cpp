// The profile file: values survive, broken files are set aside, a killed
// writer loses nothing whose set had returned.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/store/SqliteStore.h"
#include "support/Harness.h"

namespace fs = std::filesystem;

namespace {

class SqliteStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("cr-store-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "profile.db").string();
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
  std::string path;
};

TEST_F(SqliteStoreTest, ValuesOfEachTypeSurviveClosingAndReopening) {
  {
    eng::SqliteStore store(path);
    store.WriteInt("coin", 420);
    store.WriteFloat("music", 0.4f);
    store.WriteText("name", "Rowan");
    store.WriteInt("coin", 520);
  }
  eng::SqliteStore store(path);
  EXPECT_TRUE(store.onDisk());
  EXPECT_EQ(store.ReadInt("coin"), 520);
  EXPECT_FLOAT_EQ(store.ReadFloat("music"), 0.4f);
  EXPECT_EQ(store.ReadText("name"), "Rowan");
  EXPECT_TRUE(store.Has("name"));
  EXPECT_FALSE(store.Has("level"));
  EXPECT_EQ(store.ReadInt("level"), 0);
  EXPECT_EQ(store.ReadInt("name"), 0);  // read as another type: the type's default
}

TEST_F(SqliteStoreTest, AGarbageFileGivesAFreshStoreAndIsKeptBesideIt) {
  { std::ofstream(path) << "this is not a profile, just some bytes \x01\x02\x03"; }
  test::Harness h;  // for the log
  eng::SqliteStore store(path);
  EXPECT_TRUE(store.onDisk());
  EXPECT_FALSE(store.Has("coin"));
  ASSERT_FALSE(store.setAside().empty());
  std::ifstream kept(store.setAside());
  std::string content((std::istreambuf_iterator<char>(kept)), {});
  EXPECT_NE(content.find("not a profile"), std::string::npos);
  ASSERT_EQ(h.LogLines().size(), 1u);
  EXPECT_NE(h.LogLines()[0].find(path), std::string::npos);
  EXPECT_NE(h.LogLines()[0].find(store.setAside()), std::string::npos);
  store.WriteInt("coin", 1);
  eng::SqliteStore again(path);
  EXPECT_EQ(again.ReadInt("coin"), 1);
  EXPECT_TRUE(again.setAside().empty());
}

TEST_F(SqliteStoreTest, AWriterKilledMidLoopLeavesEverySetThatHadReturned) {
  int progress[2];
  ASSERT_EQ(::pipe(progress), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(progress[0]);
    eng::SqliteStore store(path);
    for (int32_t i = 0;; ++i) {
      store.WriteInt("k" + std::to_string(i % 50), i);
      store.WriteInt("last", i);
      if (::write(progress[1], &i, sizeof i) != sizeof i) ::_exit(1);
    }
  }
  ::close(progress[1]);
  int32_t last = -1, i = 0;
  while (last < 400 && ::read(progress[0], &i, sizeof i) == sizeof i) last = i;
  ::kill(child, SIGKILL);
  while (::read(progress[0], &i, sizeof i) == sizeof i) last = i;  // sets that returned before the kill
  ::close(progress[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));

  eng::SqliteStore store(path);
  EXPECT_TRUE(store.setAside().empty());
  EXPECT_GE(store.ReadInt("last"), last);
  for (int32_t k = 0; k < 50; ++k) {
    // Every key's newest value is at least the newest one reported for it.
    int32_t newest = last - ((last - k) % 50 + 50) % 50;
    if (newest < 0) continue;
    EXPECT_GE(store.ReadInt("k" + std::to_string(k)), newest) << "key k" << k;
  }
}

}  // namespace
