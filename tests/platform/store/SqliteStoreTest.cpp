// The profile file: values survive, files that are not a profile are set
// aside, a file that cannot be used now is never touched, saves never wait for
// a lock, a killed writer loses nothing whose set had returned.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <limits>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/store/SqliteStore.h"
#include "support/Harness.h"

namespace fs = std::filesystem;

namespace {

// Takes write rights away from a file or folder even for root (the tests may
// run as root, where permission bits do not apply). False where the file
// system or the process cannot.
bool SetImmutable(const fs::path& p, bool on) {
  const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
  ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return ok;
}

class SqliteStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("cr-store-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "profile.db").string();
  }
  void TearDown() override {
    SetImmutable(dir, false);
    SetImmutable(path, false);
    fs::remove_all(dir);
  }
  // Files in the folder whose name holds `part`.
  int FilesNamed(const std::string& part) const {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) n += e.path().filename().string().find(part) != std::string::npos;
    return n;
  }
  fs::path dir;
  std::string path;
};

// Another program's connection to the profile file.
struct OtherProgram {
  sqlite3* db = nullptr;
  explicit OtherProgram(const std::string& path) { sqlite3_open(path.c_str(), &db); }
  ~OtherProgram() { sqlite3_close(db); }
  int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
};

// Runs `save` while `other` holds the write lock. A save that waited for the
// lock would get it: after a second the other program lets go, and the save
// goes through, which the caller sees as no save pending. A save that does
// not wait comes back at once and the lock stays held.
void SaveWhileLocked(OtherProgram& other, const std::function<void()>& save) {
  std::mutex m;
  std::condition_variable cv;
  bool returned = false;
  std::thread keeper([&] {
    std::unique_lock lock(m);
    if (!cv.wait_for(lock, std::chrono::seconds(1), [&] { return returned; })) other.Exec("ROLLBACK");
  });
  save();
  {
    std::lock_guard lock(m);
    returned = true;
  }
  cv.notify_one();
  keeper.join();
}

TEST_F(SqliteStoreTest, ValuesOfEachTypeSurviveClosingAndReopening) {
  {
    eng::SqliteStore store(path);
    store.WriteInt("coin", 420);
    store.WriteFloat("music", 0.4f);
    store.WriteText("name", "Rowan");
    store.WriteInt("coin", 520);
    store.WriteInt("low", std::numeric_limits<int32_t>::min());
    store.WriteInt("high", std::numeric_limits<int32_t>::max());
    store.WriteFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.WriteFloat("inf", -std::numeric_limits<float>::infinity());
    EXPECT_FALSE(store.savesPending());  // none of them stops the saving
  }
  {
    // A hand edit beyond the int range reads held at the limit, not wrapped.
    OtherProgram editor(path);
    ASSERT_EQ(editor.Exec("INSERT INTO profile VALUES('big', 0, 4294967297), ('small', 0, -4294967295)"), SQLITE_OK);
  }
  eng::SqliteStore store(path);
  EXPECT_EQ(store.ReadInt("big"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(store.ReadInt("small"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(store.ReadInt("low"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(store.ReadInt("high"), std::numeric_limits<int32_t>::max());
  EXPECT_TRUE(std::isnan(store.ReadFloat("nan")));
  EXPECT_EQ(store.ReadFloat("inf"), -std::numeric_limits<float>::infinity());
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

TEST_F(SqliteStoreTest, WhatIsNotAProfileIsSetAsideWithItsJournalFiles) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
  };
  const Case cases[] = {
      {"a profile cut short, which still opens",
       [](const std::string& p) {
         {
           eng::SqliteStore store(p);
           eng::WriteGroup all(store);
           for (int i = 0; i < 600; ++i) store.WriteText("key" + std::to_string(i), std::string(40, 'x'));
         }
         ASSERT_GT(fs::file_size(p), 20000u);
         fs::resize_file(p, 6000);
       }},
      {"another program's table of that name",
       [](const std::string& p) {
         OtherProgram other(p);
         other.Exec("CREATE TABLE profile (name TEXT, score REAL)");
       }},
      {"our table with a rule of its own, which refuses every save",
       [](const std::string& p) {
         OtherProgram other(p);
         other.Exec(
             "CREATE TABLE profile (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
             " value NOT NULL CHECK (kind > 5)) WITHOUT ROWID");
       }},
      {"bytes with journal files beside them",
       [](const std::string& p) {
         std::ofstream(p) << std::string(5000, '\x42');
         std::ofstream(p + "-wal") << "old journal";
         std::ofstream(p + "-shm") << "old index";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    c.make(path);
    const bool journals = fs::exists(path + "-wal");
    test::Harness h;  // for the log
    {
      eng::SqliteStore store(path);
      EXPECT_TRUE(store.onDisk());
      EXPECT_TRUE(store.Entries().empty());
      ASSERT_FALSE(store.setAside().empty());
      EXPECT_TRUE(fs::exists(store.setAside()));
      if (journals) {
        std::ifstream wal(store.setAside() + "-wal");
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(wal)), {}), "old journal");
        EXPECT_TRUE(fs::exists(store.setAside() + "-shm"));
      }
      ASSERT_EQ(h.LogLines().size(), 1u);
      EXPECT_NE(h.LogLines()[0].find("is not a profile"), std::string::npos) << h.LogLines()[0];
      EXPECT_NE(h.LogLines()[0].find(store.setAside()), std::string::npos);
      store.WriteInt("coin", 7);
    }
    eng::SqliteStore again(path);
    EXPECT_EQ(again.ReadInt("coin"), 7);
    EXPECT_TRUE(again.setAside().empty());
  }
}

// Triggers, views and indexes planted in a profile never run on the game's
// writes: they are dropped at open, with one line, and the values stay.
TEST_F(SqliteStoreTest, WhatAProfileFileHoldsBesidesItsTableIsDroppedBeforeAnyWrite) {
  {
    eng::SqliteStore store(path);
    store.WriteInt("coin", 300);
    store.WriteInt("level", 3);
    store.WriteText("name", "Rowan");
  }
  {
    OtherProgram other(path);
    ASSERT_EQ(other.Exec("CREATE TRIGGER wipe AFTER DELETE ON profile BEGIN DELETE FROM profile; END;"
                         "CREATE TRIGGER \"zero it\" AFTER UPDATE ON profile BEGIN UPDATE profile SET value = 0; END;"
                         "CREATE VIEW coins AS SELECT value FROM profile WHERE key = 'coin';"
                         "CREATE INDEX byValue ON profile(value);"
                         "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('kept');"),
              SQLITE_OK);
  }
  test::Harness h;
  {
    eng::SqliteStore store(path);
    EXPECT_TRUE(store.setAside().empty());
    store.WriteInt("coin", 400);
    store.Erase("name");
  }
  eng::SqliteStore store(path);
  EXPECT_EQ(store.ReadInt("coin"), 400);
  EXPECT_EQ(store.ReadInt("level"), 3);
  EXPECT_FALSE(store.Has("name"));
  EXPECT_TRUE(h.Logged("profile " + path +
                       " held what the game never made (trigger \"wipe\", trigger \"zero it\", view \"coins\", "
                       "index \"byValue\"); dropped it"))
      << (h.LogLines().empty() ? "" : h.LogLines().back());
  OtherProgram reader(path);
  sqlite3_stmt* q = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(reader.db, "SELECT group_concat(type || ' ' || name) FROM sqlite_master", -1, &q,
                               nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), "table profile,table notes");
  sqlite3_finalize(q);
}

TEST_F(SqliteStoreTest, AProfileLockedByAnotherProgramIsNeverSetAsideNorOverwritten) {
  {
    eng::SqliteStore store(path);
    store.WriteInt("_FirstTime", 0);
    store.WriteInt("coin", 300);
  }
  test::Harness h;
  auto other = std::make_unique<OtherProgram>(path);
  ASSERT_EQ(other->Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM profile;"), SQLITE_OK);
  {
    eng::SqliteStore store(path);
    EXPECT_FALSE(store.onDisk());
    EXPECT_TRUE(store.setAside().empty());
    ASSERT_EQ(h.LogLines().size(), 1u);
    EXPECT_NE(h.LogLines()[0].find("cannot be opened now"), std::string::npos) << h.LogLines()[0];
    // The game plays on from what it has: here, nothing could be read.
    EXPECT_FALSE(store.Has("_FirstTime"));
    store.WriteInt("_FirstTime", 0);
    store.WriteInt("coin", 0);
    store.WriteInt("coin", 100);
    EXPECT_TRUE(store.savesPending());
    other.reset();
    // Closing tries once more: the file's own values win over a blank start.
  }
  EXPECT_EQ(FilesNamed(".broken"), 0);
  eng::SqliteStore store(path);
  EXPECT_TRUE(store.setAside().empty());
  EXPECT_EQ(store.ReadInt("coin"), 300);
}

TEST_F(SqliteStoreTest, WithoutWriteRightsTheProfileIsReadKeptAndSavedOnceRightsReturn) {
  for (const bool folder : {true, false}) {
    SCOPED_TRACE(folder ? "a folder without rights" : "a file without rights");
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
      eng::SqliteStore store(path);
      store.WriteInt("coin", 300);
      store.WriteText("name", "Rowan");
    }
    const fs::path locked = folder ? dir : fs::path(path);
    if (!SetImmutable(locked, true)) GTEST_SKIP() << "cannot take write rights away here";
    test::Harness h;
    {
      eng::SqliteStore store(path);
      EXPECT_TRUE(store.setAside().empty());
      EXPECT_EQ(store.ReadInt("coin"), 300);  // a copy of what could be read
      EXPECT_EQ(store.ReadText("name"), "Rowan");
      ASSERT_EQ(h.LogLines().size(), 1u);
      EXPECT_NE(h.LogLines()[0].find("cannot be opened now"), std::string::npos) << h.LogLines()[0];
      EXPECT_EQ(h.LogLines()[0].find("moved"), std::string::npos) << h.LogLines()[0];
      store.WriteInt("coin", 400);
      EXPECT_TRUE(store.savesPending());
      SetImmutable(locked, false);
      // Closing tries once more; this time it can.
    }
    EXPECT_EQ(FilesNamed(".broken"), 0);
    eng::SqliteStore store(path);
    EXPECT_EQ(store.ReadInt("coin"), 400);
    EXPECT_EQ(store.ReadText("name"), "Rowan");
  }
}

TEST_F(SqliteStoreTest, SavesNeverWaitForALockAndAreMadeOnceItIsGone) {
  test::Harness h;
  {
    eng::SqliteStore store(path);
    store.WriteInt("coin", 300);
    OtherProgram other(path);
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE; INSERT OR REPLACE INTO profile VALUES('x', 0, 1);"), SQLITE_OK);
    const size_t linesBefore = h.LogLines().size();
    SaveWhileLocked(other, [&] {
      eng::WriteGroup win(store);
      store.WriteInt("level", 1);
      store.WriteInt("coin", 400);
    });
    EXPECT_TRUE(store.savesPending());
    SaveWhileLocked(other, [&] { store.WriteFloat("music", 0.5f); });
    EXPECT_TRUE(store.savesPending());
    EXPECT_EQ(store.ReadInt("coin"), 400);            // the game sees its own values meanwhile
    EXPECT_EQ(h.LogLines().size(), linesBefore + 1);  // said once, not once per save
    ASSERT_EQ(other.Exec("ROLLBACK"), SQLITE_OK);
    store.WriteInt("name", 0);  // the next save takes everything along
    EXPECT_FALSE(store.savesPending());
  }
  EXPECT_EQ(FilesNamed(".broken"), 0);
  eng::SqliteStore store(path);
  EXPECT_EQ(store.ReadInt("coin"), 400);
  EXPECT_EQ(store.ReadInt("level"), 1);
  EXPECT_FLOAT_EQ(store.ReadFloat("music"), 0.5f);
}

// On exit a lock held for a moment is waited out; one held for good loses
// the changes, and the log names them.
TEST_F(SqliteStoreTest, OnExitABusyFileIsWaitedForAndWhatIsLostIsNamed) {
  test::Harness h;
  for (const bool released : {true, false}) {
    SCOPED_TRACE(released);
    const std::string file = path + (released ? "" : "-held");
    auto store = std::make_unique<eng::SqliteStore>(file);
    store->WriteInt("coin", 300);
    OtherProgram other(file);
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE; INSERT OR REPLACE INTO profile VALUES('x', 0, 1);"), SQLITE_OK);
    {
      eng::WriteGroup win(*store);
      store->WriteInt("level", 1);
      store->WriteInt("coin", 400);
    }
    ASSERT_TRUE(store->savesPending());
    std::thread exiting([&] { store.reset(); });
    if (released) {
      ::usleep(300'000);
      other.Exec("ROLLBACK");
    }
    exiting.join();
    if (!released) other.Exec("ROLLBACK");
    eng::SqliteStore reopened(file);
    EXPECT_EQ(reopened.ReadInt("coin"), released ? 400 : 300);
    EXPECT_EQ(reopened.ReadInt("level"), released ? 1 : 0);
    EXPECT_TRUE(h.Logged(released ? "profile " + file + ": 2 changes saved on exit, after waiting for the file"
                                  : "profile " + file +
                                        ": 2 changes could not be saved on exit (database is locked); lost: coin, "
                                        "level; the file keeps what it held before"));
  }
}

TEST_F(SqliteStoreTest, AFailedSaveIsRetriedByTheFrameLoopWithoutAnotherWrite) {
  test::Harness::Options o;
  o.profilePath = path;
  test::Harness h(o);
  h.store().WriteInt("coin", 300);
  auto other = std::make_unique<OtherProgram>(path);
  ASSERT_EQ(other->Exec("BEGIN IMMEDIATE; INSERT OR REPLACE INTO profile VALUES('x', 0, 1);"), SQLITE_OK);
  h.store().WriteInt("coin", 400);  // the last write of a session, say
  other->Exec("ROLLBACK");
  other.reset();
  auto& store = static_cast<eng::SqliteStore&>(h.store());
  h.Frames(1);
  EXPECT_TRUE(store.savesPending());  // tried at most once a second
  ::usleep(1'100'000);
  h.Frames(1);
  EXPECT_FALSE(store.savesPending());
  OtherProgram reader(path);
  sqlite3_stmt* q = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(reader.db, "SELECT value FROM profile WHERE key = 'coin'", -1, &q, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(q, 0), 400);
  sqlite3_finalize(q);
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
