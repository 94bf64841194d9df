// A game killed at any moment keeps a sound profile: a child process plays
// (first launch, races, wins) on a profile file and is killed with SIGKILL,
// either right after its k-th write (between the writes of the first launch,
// between a win's level and its pay) or after a random short while (inside a
// commit). After each kill the profile opens, passes the integrity check,
// holds every value the child had saved, has either the whole first launch
// or none of it, and has paid every win it counted.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <limits>
#include <map>
#include <random>
#include <sstream>

#include "content/Pilot.h"
#include "platform/store/SqliteStore.h"
#include "support/Harness.h"

namespace fs = std::filesystem;

namespace {

using Values = std::map<std::string, eng::StoreValue>;

std::string Serialise(const eng::KeyValueStore& store) {
  std::ostringstream out;
  // Every digit a float needs: a best time must come back the value it was.
  out.precision(std::numeric_limits<float>::max_digits10);
  for (const auto& [key, value] : store.Entries()) {
    out << key << '\t' << value.index() << '\t';
    std::visit([&](const auto& v) { out << v; }, value);
    out << '\n';
  }
  out << "--\n";
  return out.str();
}

// The last whole snapshot the child sent.
Values LastSnapshot(const std::string& stream) {
  Values last, building;
  std::istringstream in(stream);
  std::string line;
  while (std::getline(in, line)) {
    if (line == "--") {
      last = building;
      building.clear();
      continue;
    }
    if (in.eof()) break;  // a line cut by the kill
    std::istringstream fields(line);
    std::string key, kind, value;
    std::getline(fields, key, '\t');
    std::getline(fields, kind, '\t');
    std::getline(fields, value);
    if (kind == "0") building[key] = static_cast<int32_t>(std::stol(value));
    if (kind == "1") building[key] = std::stof(value);
    if (kind == "2") building[key] = value;
  }
  return last;
}

// The game on `profile` in this (forked) process: it plays races and, after
// every frame that saved something, sends the profile's values down `out`.
// With killAtWrite > 0 it kills itself right after that write.
[[noreturn]] void Play(const std::string& profile, int killAtWrite, int races, int out) {
  test::Harness::Options o;
  o.loadRaceScene = true;
  o.profilePath = profile;
  test::Harness h(o);
  int writes = 0;
  bool wrote = false;
  h.store().SetWriteWatcher([&](const std::string&) {
    wrote = true;
    if (++writes == killAtWrite) ::kill(::getpid(), SIGKILL);
  });
  content::Pilot pilot;
  for (long frame = 0; pilot.racesFinished() < races && frame < 60L * 60 * 20; ++frame) {
    pilot.Tick(h.engine());
    h.Frames(1);
    // Only what is in the file counts as saved.
    if (!wrote || static_cast<eng::SqliteStore&>(h.store()).savesPending()) continue;
    wrote = false;
    const std::string snapshot = Serialise(h.store());
    if (::write(out, snapshot.data(), snapshot.size()) != static_cast<ssize_t>(snapshot.size())) ::_exit(3);
  }
  ::_exit(0);
}

struct Outcome {
  bool killed = false;
  Values saved;  // what the child had saved by its last report
};

// Runs one launch in a child; kills it after write k, or after `killAfterMs`.
Outcome Launch(const std::string& profile, int killAtWrite, int killAfterMs, int races) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    Play(profile, killAtWrite, races, pipeFds[1]);
  }
  ::close(pipeFds[1]);
  std::string stream;
  bool timerFired = false;
  const auto start = std::chrono::steady_clock::now();
  char buf[8192];
  for (;;) {
    if (killAfterMs > 0 && !timerFired) {
      const auto left = std::chrono::milliseconds(killAfterMs) - (std::chrono::steady_clock::now() - start);
      if (left <= std::chrono::milliseconds(0)) {
        ::kill(child, SIGKILL);
        timerFired = true;
        continue;
      }
      // Wait for data, but no longer than the timer.
      fd_set set;
      FD_ZERO(&set);
      FD_SET(pipeFds[0], &set);
      timeval tv{0, static_cast<suseconds_t>(std::chrono::duration_cast<std::chrono::microseconds>(left).count())};
      if (::select(pipeFds[0] + 1, &set, nullptr, nullptr, &tv) <= 0) continue;
    }
    const ssize_t n = ::read(pipeFds[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    stream.append(buf, static_cast<size_t>(n));
  }
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  Outcome o;
  o.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  if (!o.killed) {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed: " << status;
  }
  o.saved = LastSnapshot(stream);
  return o;
}

std::string IntegrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string verdict = "cannot open";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
    sqlite3_finalize(q);
  }
  sqlite3_close(db);
  return verdict;
}

// The first launch's keys with the values it writes.
Values FirstLaunch() {
  Values v;
  for (auto [prefix, n] :
       std::vector<std::pair<std::string, int>>{{"c", 9}, {"f", 6}, {"h", 6}, {"g", 6}, {"w", 6}, {"cl", 9}})
    for (int i = 1; i <= n; ++i) v[prefix + std::to_string(i)] = 0;
  v["cl1"] = 1;
  v["w1"] = 1;
  for (const char* k : {"_FirstTime", "coin", "level", "levelChoose", "color", "WinCelebration"}) v[k] = 0;
  for (const char* k : {"clothes", "glass", "face", "hat"}) v[k] = -1;
  v["sound"] = 1.0f;
  v["music"] = 1.0f;
  v["name"] = std::string();
  return v;
}

// What every profile must be after a kill, given what the child had saved.
void CheckProfile(const std::string& path, const Values& saved, const std::string& when) {
  SCOPED_TRACE(when);
  ASSERT_EQ(IntegrityCheck(path), "ok");
  test::Harness h;  // for the store's log
  eng::SqliteStore store(path);
  ASSERT_TRUE(store.onDisk());
  ASSERT_TRUE(store.setAside().empty()) << h.LogLines().front();
  const auto entries = store.Entries();
  const Values now(entries.begin(), entries.end());

  const Values first = FirstLaunch();
  if (!store.Has("_FirstTime")) {
    EXPECT_TRUE(now.empty()) << "half a first launch: " << now.size() << " keys";
  } else {
    for (const auto& [key, value] : first) {
      ASSERT_TRUE(now.count(key)) << "first launch without " << key;
      // Only these change in play (the pilot buys nothing).
      if (key != "coin" && key != "level" && key != "name") {
        EXPECT_EQ(now.at(key), value) << key;
      }
    }
  }
  // Every win paid, no pay without a win: the pilot plays the levels in order.
  EXPECT_EQ(store.ReadInt("coin"), 100 * store.ReadInt("level"));
  for (const auto& [key, value] : saved) {
    ASSERT_TRUE(now.count(key)) << "lost " << key;
    if (key == "coin" || key == "level")
      EXPECT_GE(std::get<int32_t>(now.at(key)), std::get<int32_t>(value)) << key;
    else
      EXPECT_EQ(now.at(key), value) << key;
  }
}

class ProfileKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("cr-kill-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(ProfileKillTest, AFirstLaunchKilledPartWayLeavesAllOfItOrNone) {
  constexpr int kFirstLaunchWrites = 57;
  for (const int k : {1, 2, 27, 42, 43, 44, 56, kFirstLaunchWrites, kFirstLaunchWrites + 1}) {
    const std::string profile = (dir / ("first-" + std::to_string(k) + ".db")).string();
    const Outcome o = Launch(profile, k, 0, 3);
    ASSERT_TRUE(o.killed) << "write " << k;
    CheckProfile(profile, o.saved, "killed after write " + std::to_string(k));
    test::Harness h;
    eng::SqliteStore store(profile);
    EXPECT_EQ(store.Has("_FirstTime"), k > kFirstLaunchWrites) << "write " << k;
  }
}

TEST_F(ProfileKillTest, RacesKilledBetweenAndInsideTheirWritesLoseNothingAndPayEveryWin) {
  const std::string profile = (dir / "profile.db").string();
  std::mt19937 random(12);
  int kills = 0, byWrites = 0;
  for (int launch = 0; launch < 24; ++launch) {
    // Launches alternate: killed after the k-th write of this launch (a
    // returning player's launch writes only wins, level then coins: an odd k
    // falls between the two), or after a random short while.
    const bool byWrite = launch % 3 != 2;
    const int k = byWrite ? 1 + byWrites++ % 6 : 0;
    const int ms = byWrite ? 0 : std::uniform_int_distribution<int>(5, 120)(random);
    const Outcome o = Launch(profile, launch == 0 ? 60 : k, launch == 0 ? 0 : ms, 16);
    kills += o.killed;
    CheckProfile(profile, o.saved,
                 "launch " + std::to_string(launch) +
                     (byWrite ? " after write " + std::to_string(k) : " after " + std::to_string(ms) + " ms"));
    if (HasFatalFailure()) return;
  }
  EXPECT_GE(kills, 12)
      << kills << " of 24 launches killed";  // a launch whose pilot loses every race may write too little to be killed
  test::Harness h;
  eng::SqliteStore store(profile);
  EXPECT_GE(store.ReadInt("level"), 3);  // the launches did get on
}

}  // namespace
