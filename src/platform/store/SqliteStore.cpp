#include "platform/store/SqliteStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <set>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/Utf8.h"

namespace eng {

namespace {
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS profile ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"  // 0 int, 1 float, 2 string
    " value NOT NULL) WITHOUT ROWID";

// At start-up a lock held by a program that is just finishing may be waited
// for a little; later saves never wait.
constexpr int kOpenBusyMs = 250;
constexpr auto kRetryEvery = std::chrono::seconds(1);
// On exit a busy file is tried again this often, for this long.
constexpr auto kExitWait = std::chrono::seconds(2);
constexpr auto kExitRetryEvery = std::chrono::milliseconds(50);
// A long outage coalesces its queued writes beyond this many.
constexpr size_t kCompactPendingAt = 4096;

std::string Timestamp() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Result codes that say the bytes are not a profile; every other failure is
// a file that cannot be used right now.
bool MeansNotAProfile(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

std::string Why(sqlite3* db, int rc) { return db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc)); }

// A path as a file: URI (RFC 3986 escapes for the characters URIs give
// meaning), so that a name like "file:x?mode=memory" stays a file name.
std::string FileUri(const std::string& path) {
  // An absolute path gets an empty authority: "//x" must not read as a host.
  std::string uri = !path.empty() && path[0] == '/' ? "file://" : "file:";
  for (unsigned char c : path) {
    if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      uri += buf;
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri;
}

// The table's SQL with case, blanks and quotes left out, to compare shapes.
std::string Shape(const char* sql) {
  std::string out;
  for (const char* c = sql; c && *c; ++c)
    if (!std::isspace(static_cast<unsigned char>(*c)) && *c != '"' && *c != '`')
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  return out;
}

// What the file holds besides the profile table would run on the game's
// writes (a trigger that empties it) or change what they do: triggers, views
// and indexes are dropped, each named in `dropped`. A profile table of another
// shape is not ours: `foreign` says so. Other tables stay, they cannot touch
// ours. Returns SQLite's result code.
int VetSchema(sqlite3* db, std::vector<std::string>& dropped, std::string& foreign) {
  static const std::string kOurs = [] {
    std::string s = Shape(kSchema);
    const std::string guard = "ifnotexists";
    if (const auto at = s.find(guard); at != std::string::npos) s.erase(at, guard.size());
    return s;
  }();
  struct Item {
    std::string type, name;
  };
  std::vector<Item> extra;
  sqlite3_stmt* q = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_master", -1, &q, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
    auto text = [q](int col) {
      const auto* t = sqlite3_column_text(q, col);
      return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    };
    const std::string type = text(0), name = text(1), sql = text(2);
    if (type == "table") {
      if (sqlite3_stricmp(name.c_str(), "profile") == 0 && Shape(sql.c_str()) != kOurs)
        foreign = "the table profile has another shape";
    } else if (type == "trigger" || type == "view" || (type == "index" && !sql.empty())) {
      extra.push_back({type, name});  // an index without SQL is a table's own key
    }
  }
  sqlite3_finalize(q);
  if (rc != SQLITE_DONE) return rc;
  if (!foreign.empty() || extra.empty()) return SQLITE_OK;
  if ((rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr)) != SQLITE_OK) return rc;
  for (const Item& item : extra) {
    char* drop = sqlite3_mprintf("DROP %s IF EXISTS \"%w\"", item.type.c_str(), item.name.c_str());
    rc = sqlite3_exec(db, drop, nullptr, nullptr, nullptr);
    sqlite3_free(drop);
    if (rc != SQLITE_OK) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return rc;
    }
    dropped.push_back(item.type + " \"" + item.name.substr(0, 40) + "\"");
  }
  if ((rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr)) != SQLITE_OK) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    dropped.clear();
  }
  return rc;
}

// Reads every row of the profile table; returns the step's last result code.
int ReadRows(sqlite3* db, std::map<std::string, StoreValue>& into) {
  sqlite3_stmt* q = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM profile", -1, &q, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
    const auto* k = sqlite3_column_text(q, 0);
    // Keys and texts as the rest of the game expects them: valid UTF-8.
    std::string key = k ? ValidUtf8(std::string_view(reinterpret_cast<const char*>(k),
                                                     static_cast<size_t>(sqlite3_column_bytes(q, 0))))
                        : std::string();
    switch (sqlite3_column_int(q, 1)) {
      case 0: {
        // Stored as 64 bits; anything beyond an int saturates instead of wrapping.
        const sqlite3_int64 v = sqlite3_column_int64(q, 2);
        into[key] = static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
        break;
      }
      case 1:
        // Not-a-number is kept as text: SQLite would store it as NULL.
        if (sqlite3_column_type(q, 2) == SQLITE_TEXT) {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(q, 2));
          into[key] = text ? std::strtof(text, nullptr) : 0.0f;
        } else {
          into[key] = static_cast<float>(sqlite3_column_double(q, 2));
        }
        break;
      default: {
        const auto* text = sqlite3_column_text(q, 2);
        into[key] = text ? ValidUtf8(std::string_view(reinterpret_cast<const char*>(text),
                                                      static_cast<size_t>(sqlite3_column_bytes(q, 2))))
                         : std::string();
      }
    }
  }
  sqlite3_finalize(q);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}
}  // namespace

std::string DefaultProfilePath() {
  namespace fs = std::filesystem;
  fs::path base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = fs::path(home) / ".local" / "share";
  } else {
    base = fs::current_path();
  }
  return (base / "crossing-rush" / "profile.db").string();
}

std::string ProfilePathProblem(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return "";  // not there yet: it will be made
  if (S_ISREG(st.st_mode)) return "";
  if (S_ISDIR(st.st_mode)) return "is a folder";
  if (S_ISFIFO(st.st_mode)) return "is a FIFO";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "is a device";
  if (S_ISSOCK(st.st_mode)) return "is a socket";
  return "is not a plain file";
}

SqliteStore::SqliteStore(std::string path) : path_(std::move(path)) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (auto dir = fs::path(path_).parent_path(); !dir.empty()) fs::create_directories(dir, ec);

  std::string why;
  const Opened first = Open(values_, kOpenBusyMs, why);
  if (first == Opened::Ok) return;
  values_.clear();

  if (first == Opened::NotNow) {
    Close();
    // Healthy or not, a file we cannot get at now is never renamed.
    std::error_code probe;
    const bool exists = fs::exists(path_, probe);
    readFile_ = !exists && !probe ? true : ReadCopy(values_);
    if (!readFile_) values_.clear();
    failing_ = true;
    Notice("profile " + path_ + " cannot be opened now (" + why + "); playing on from " +
           (readFile_ ? (exists ? "a copy of what could be read" : "a fresh profile")
                      : "a blank profile until it can be read") +
           ", saving is retried");
    return;
  }

  // Not a profile: set it aside, with its journal files, and start afresh.
  const std::string notAProfile = why;
  const std::string stamp = Timestamp();
  setAside_ = path_ + ".broken-" + stamp;
  for (int n = 1; fs::exists(setAside_, ec); ++n) setAside_ = path_ + ".broken-" + stamp + "-" + std::to_string(n);
  // Moved while still open: closing would delete journal files it took for its own.
  fs::rename(path_, setAside_, ec);
  if (ec) {
    Close();
    setAside_.clear();
    retry_ = false;
    Notice("profile " + path_ + " is not a profile (" + notAProfile + ") and could not be moved aside (" +
           ec.message() + "); the profile lives in memory for this run");
    return;
  }
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code ignored;
    if (fs::exists(path_ + suffix, ignored)) fs::rename(path_ + suffix, setAside_ + suffix, ignored);
  }
  Close();
  if (Open(values_, kOpenBusyMs, why) == Opened::Ok) {
    Notice("profile " + path_ + " is not a profile (" + notAProfile + "); moved it to " + setAside_ +
           " and started a fresh profile");
    return;
  }
  Close();
  values_.clear();
  failing_ = true;
  Notice("profile " + path_ + " is not a profile (" + notAProfile + "); moved it to " + setAside_ +
         " but a fresh one cannot be made now (" + why + "); playing on a fresh profile, saving is retried");
}

SqliteStore::~SqliteStore() {
  if (!pending_.empty() && retry_) SaveOnExit();
  Close();
}

void SqliteStore::SaveOnExit() {
  // The game no longer draws: a lock another program holds for a moment is
  // worth waiting for, a win must not be lost to it.
  const auto giveUp = std::chrono::steady_clock::now() + kExitWait;
  const size_t changes = pending_.size();
  bool waited = false;
  std::string why;
  for (;;) {
    busy_ = false;
    if (db_ ? Flush(why) : Reconnect()) break;
    // Only another program's lock goes away by waiting; a full disk, a
    // missing right or a damaged file does not.
    if (pending_.empty() || !busy_ || std::chrono::steady_clock::now() >= giveUp) break;
    waited = true;
    std::this_thread::sleep_for(kExitRetryEvery);
  }
  if (pending_.empty()) {
    if (waited)
      Notice("profile " + path_ + ": " + std::to_string(changes) +
             " changes saved on exit, after waiting for the file");
    return;
  }
  std::set<std::string> keys;
  for (const Op& op : pending_) keys.insert(op.key);
  std::string lost;
  for (const auto& key : keys) {
    if (lost.size() > 200) {
      lost += ", …";
      break;
    }
    lost += (lost.empty() ? "" : ", ") + key;
  }
  Notice("profile " + path_ + ": " + std::to_string(pending_.size()) + " changes could not be saved on exit" +
         (why.empty() ? std::string() : " (" + why + ")") + "; lost: " + lost + "; the file keeps what it held before");
}

SqliteStore::Opened SqliteStore::Open(std::map<std::string, StoreValue>& into, int busyMs, std::string& why) {
  auto fail = [&](int rc) {
    why = Failed(rc);
    return MeansNotAProfile(rc) ? Opened::NotAProfile : Opened::NotNow;
  };
  int rc = sqlite3_open_v2(FileUri(path_).c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI,
                           nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  // The file is outside input: nothing it holds may run on our writes.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, busyMs);
  // WAL with NORMAL sync: a commit is in the file before it returns, so a killed
  // process loses nothing; only a power cut may drop the last commits.
  if ((rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
  if ((rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);

  // A file cut short or overwritten in the middle may still open; the quick
  // check reads every page and tells it from a profile before anything is written.
  sqlite3_stmt* check = nullptr;
  if ((rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr)) != SQLITE_OK) return fail(rc);
  rc = sqlite3_step(check);
  std::string verdict;
  if (rc == SQLITE_ROW && sqlite3_column_text(check, 0))
    verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
  sqlite3_finalize(check);
  if (rc != SQLITE_ROW) return fail(rc);
  if (verdict != "ok") {
    why = "integrity check: " + verdict.substr(0, 120);
    return Opened::NotAProfile;
  }

  if ((rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
  std::vector<std::string> dropped;
  std::string foreign;
  if ((rc = VetSchema(db_, dropped, foreign)) != SQLITE_OK) return fail(rc);
  if (!foreign.empty()) {
    why = foreign;
    return Opened::NotAProfile;
  }
  if (!dropped.empty()) {
    std::string list;
    for (const auto& d : dropped) list += (list.empty() ? "" : ", ") + d;
    Notice("profile " + path_ + " held what the game never made (" + list + "); dropped it");
  }
  // A table of that name but another shape is somebody else's data.
  auto shape = [&](int code) {
    if ((code & 0xff) != SQLITE_ERROR) return fail(code);
    why = Why(db_, code);
    return Opened::NotAProfile;
  };
  if ((rc = sqlite3_prepare_v2(db_,
                               "INSERT INTO profile(key, kind, value) VALUES(?1, ?2, ?3) "
                               "ON CONFLICT(key) DO UPDATE SET kind = ?2, value = ?3",
                               -1, &put_, nullptr)) != SQLITE_OK)
    return shape(rc);
  if ((rc = sqlite3_prepare_v2(db_, "DELETE FROM profile WHERE key = ?1", -1, &erase_, nullptr)) != SQLITE_OK)
    return shape(rc);
  if ((rc = ReadRows(db_, into)) != SQLITE_OK) return shape(rc);
  // SQLite opens a file it may not write read-only without a word; saves
  // would fail for the whole run, so it counts as a file that cannot be used now.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    why = "the file may not be written";
    return Opened::NotNow;
  }
  sqlite3_busy_timeout(db_, 0);
  return Opened::Ok;
}

bool SqliteStore::ReadCopy(std::map<std::string, StoreValue>& into) {
  // First as any reader would; then, where the folder refuses even the
  // reader's side files, straight from the main file.
  for (const bool direct : {false, true}) {
    sqlite3* ro = nullptr;
    const std::string name = FileUri(path_) + (direct ? "?immutable=1" : "");
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    std::map<std::string, StoreValue> read;
    int rc = sqlite3_open_v2(name.c_str(), &ro, flags, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(ro, kOpenBusyMs);
      rc = ReadRows(ro, read);
    }
    sqlite3_close(ro);
    if (rc == SQLITE_OK) {
      into = std::move(read);
      return true;
    }
    // A lock means a writer is busy in the main file: reading it directly
    // could see half a transaction.
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return false;
  }
  return false;
}

void SqliteStore::Close() {
  if (put_) sqlite3_finalize(put_);
  if (erase_) sqlite3_finalize(erase_);
  put_ = erase_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

void SqliteStore::Queue(std::string key, std::optional<StoreValue> value) {
  pending_.push_back({std::move(key), std::move(value)});
  if (pending_.size() < kCompactPendingAt) return;
  // Keep only the last change of each key, in the order of those changes.
  std::map<std::string, size_t> last;
  for (size_t i = 0; i < pending_.size(); ++i) last[pending_[i].key] = i;
  std::vector<Op> kept;
  for (size_t i = 0; i < pending_.size(); ++i)
    if (last[pending_[i].key] == i) kept.push_back(std::move(pending_[i]));
  pending_ = std::move(kept);
}

void SqliteStore::Put(const std::string& key, StoreValue value) {
  values_[key] = value;
  Queue(key, std::move(value));
  if (!inGroup()) Save();
  NoteWrite(key);
}

void SqliteStore::Erase(const std::string& key) {
  values_.erase(key);
  Queue(key, std::nullopt);
  if (!inGroup()) Save();
}

void SqliteStore::SaveGroup() { Save(); }

void SqliteStore::Save() {
  if (pending_.empty() || !retry_) return;
  if (!db_) {
    // Reopening is dearer than a save: at most once a second.
    RetrySaves();
    return;
  }
  std::string why;
  if (Flush(why)) {
    if (failing_) Notice("profile " + path_ + ": saving works again; every change is saved");
    failing_ = false;
    return;
  }
  if (!failing_) Notice("profile " + path_ + ": could not save (" + why + "); keeping the changes and trying again");
  failing_ = true;
  nextRetry_ = std::chrono::steady_clock::now() + kRetryEvery;
}

bool SqliteStore::Flush(std::string& why) {
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    why = Failed(rc);
    return false;
  }
  for (const Op& op : pending_) {
    sqlite3_stmt* q = op.value ? put_ : erase_;
    sqlite3_reset(q);
    sqlite3_bind_text(q, 1, op.key.c_str(), static_cast<int>(op.key.size()), SQLITE_TRANSIENT);
    if (op.value) {
      if (const auto* i = std::get_if<int32_t>(&*op.value)) {
        sqlite3_bind_int(q, 2, 0);
        sqlite3_bind_int64(q, 3, *i);
      } else if (const auto* f = std::get_if<float>(&*op.value)) {
        sqlite3_bind_int(q, 2, 1);
        if (std::isnan(*f))
          sqlite3_bind_text(q, 3, "nan", -1, SQLITE_STATIC);
        else
          sqlite3_bind_double(q, 3, static_cast<double>(*f));
      } else {
        const auto& s = std::get<std::string>(*op.value);
        sqlite3_bind_int(q, 2, 2);
        sqlite3_bind_text(q, 3, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
      }
    }
    rc = sqlite3_step(q);
    sqlite3_reset(q);
    if (rc != SQLITE_DONE) {
      why = Failed(rc);
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
  }
  if ((rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr)) != SQLITE_OK) {
    why = Failed(rc);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  pending_.clear();
  return true;
}

std::string SqliteStore::Failed(int rc) {
  const int primary = rc & 0xff;
  busy_ = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
  return Why(db_, rc);
}

bool SqliteStore::Reconnect() {
  std::map<std::string, StoreValue> file;
  std::string why;
  if (Open(file, 0, why) != Opened::Ok) {
    // Never set aside in the middle of a run: the file stays as it is.
    Close();
    return false;
  }
  if (!readFile_ && !file.empty()) {
    values_ = std::move(file);
    pending_.clear();
    readFile_ = true;
    failing_ = false;
    Notice("profile " + path_ + " can be read again; its saved values replace this run's changes");
    return true;
  }
  readFile_ = true;
  if (!Flush(why)) return false;
  failing_ = false;
  Notice("profile " + path_ + ": saving works again; every change is saved");
  return true;
}

void SqliteStore::RetrySaves() {
  if (!retry_ || (db_ && pending_.empty()) || inGroup()) return;
  const auto now = std::chrono::steady_clock::now();
  if (now < nextRetry_) return;
  nextRetry_ = now + kRetryEvery;
  if (!db_) {
    Reconnect();
    return;
  }
  std::string why;
  if (Flush(why)) {
    failing_ = false;
    Notice("profile " + path_ + ": saving works again; every change is saved");
  }
}

}  // namespace eng
