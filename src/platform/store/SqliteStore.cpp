#include "platform/store/SqliteStore.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "platform/core/Log.h"

namespace eng {

namespace {
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS profile ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"  // 0 int, 1 float, 2 string
    " value NOT NULL) WITHOUT ROWID";

std::string Timestamp() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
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

SqliteStore::SqliteStore(std::string path) : path_(std::move(path)) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (auto dir = fs::path(path_).parent_path(); !dir.empty()) fs::create_directories(dir, ec);
  if (Open() && Load()) return;
  Close();
  values_.clear();

  // Set the broken file aside, with its journal files, and start afresh.
  setAside_ = path_ + ".broken-" + Timestamp();
  for (int n = 1; fs::exists(setAside_, ec); ++n)
    setAside_ = path_ + ".broken-" + Timestamp() + "-" + std::to_string(n);
  fs::rename(path_, setAside_, ec);
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code ignored;
    if (fs::exists(path_ + suffix, ignored)) fs::rename(path_ + suffix, setAside_ + suffix, ignored);
  }
  if (Open() && Load()) {
    Log("profile " + path_ + " could not be read; moved it to " + setAside_ +
        " and started a fresh profile");
    return;
  }
  Close();
  values_.clear();
  Log("profile " + path_ + " could not be read or created (moved the old file to " + setAside_ +
      "); the profile lives in memory for this run");
}

SqliteStore::~SqliteStore() { Close(); }

bool SqliteStore::Open() {
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK)
    return false;
  sqlite3_busy_timeout(db_, 2000);
  // WAL with NORMAL sync: a commit is in the file before it returns, so a killed
  // process loses nothing; only a power cut may drop the last commits.
  if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  if (sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  if (sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  return sqlite3_prepare_v2(db_,
                            "INSERT INTO profile(key, kind, value) VALUES(?1, ?2, ?3) "
                            "ON CONFLICT(key) DO UPDATE SET kind = ?2, value = ?3",
                            -1, &put_, nullptr) == SQLITE_OK;
}

bool SqliteStore::Load() {
  sqlite3_stmt* q = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM profile", -1, &q, nullptr) != SQLITE_OK)
    return false;
  int rc;
  while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)),
                    static_cast<size_t>(sqlite3_column_bytes(q, 0)));
    switch (sqlite3_column_int(q, 1)) {
      case 0: values_[key] = static_cast<int32_t>(sqlite3_column_int64(q, 2)); break;
      case 1: values_[key] = static_cast<float>(sqlite3_column_double(q, 2)); break;
      default: {
        const auto* text = sqlite3_column_text(q, 2);
        values_[key] = text ? std::string(reinterpret_cast<const char*>(text),
                                          static_cast<size_t>(sqlite3_column_bytes(q, 2)))
                            : std::string();
      }
    }
  }
  sqlite3_finalize(q);
  return rc == SQLITE_DONE;
}

void SqliteStore::Close() {
  if (put_) sqlite3_finalize(put_);
  put_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

void SqliteStore::Put(const std::string& key, StoreValue value) {
  if (put_) {
    sqlite3_reset(put_);
    sqlite3_bind_text(put_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const auto* i = std::get_if<int32_t>(&value)) {
      sqlite3_bind_int(put_, 2, 0);
      sqlite3_bind_int64(put_, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
      sqlite3_bind_int(put_, 2, 1);
      sqlite3_bind_double(put_, 3, static_cast<double>(*f));
    } else {
      const auto& s = std::get<std::string>(value);
      sqlite3_bind_int(put_, 2, 2);
      sqlite3_bind_text(put_, 3, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    if (sqlite3_step(put_) != SQLITE_DONE)
      Log("profile " + path_ + ": could not save \"" + key + "\": " + sqlite3_errmsg(db_));
    sqlite3_reset(put_);
  }
  MemoryStore::Put(key, std::move(value));
}

void SqliteStore::Erase(const std::string& key) {
  if (db_) {
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db_, "DELETE FROM profile WHERE key = ?1", -1, &q, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(q, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      sqlite3_step(q);
    }
    sqlite3_finalize(q);
  }
  MemoryStore::Erase(key);
}

}  // namespace eng
