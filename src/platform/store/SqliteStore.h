// The profile on disk: one SQLite file in WAL mode. Reads come from the
// in-memory mirror loaded at open; every write (or every group of writes, see
// KeyValueStore) is committed as one transaction before it returns, so a
// killed process loses nothing that was written and never half a group.
//
// Opening tells two kinds of trouble apart:
// - the file is not a profile (not SQLite, damaged, fails the quick integrity
//   check): it is moved aside with its -wal/-shm files and a fresh profile
//   starts, with one log line naming both files;
// - the file cannot be opened now (locked by another program, busy, disk full,
//   no rights): nothing is renamed; the game plays on from a memory copy of
//   whatever could be read, one log line says so, and saving is retried
//   (on every write and once a second). If not even a copy could be read,
//   the file's values win once it opens again: this run's changes were made
//   on a blank profile and must not overwrite the real one.
// Saves never wait for a lock: a busy file keeps the changes for the next try.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/MemoryStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SqliteStore : public MemoryStore {
 public:
  // Opens (or creates) the store at `path`; never fails and never throws.
  explicit SqliteStore(std::string path);
  ~SqliteStore() override;

  void Erase(const std::string& key) override;
  void RetrySaves() override;

  const std::string& path() const { return path_; }
  // Where a file that was not a profile was moved, or "" when none was.
  const std::string& setAside() const { return setAside_; }
  // The file is open for saving.
  bool onDisk() const { return db_ != nullptr; }
  // Changes that are not in the file yet.
  bool savesPending() const { return !pending_.empty(); }

 protected:
  void Put(const std::string& key, StoreValue value) override;
  void SaveGroup() override;

 private:
  enum class Opened { Ok, NotAProfile, NotNow };
  struct Op {
    std::string key;
    std::optional<StoreValue> value;  // none: erase
  };

  Opened Open(std::map<std::string, StoreValue>& into, int busyMs, std::string& why);
  // A read-only copy of the file's values, for a file that cannot be opened now.
  bool ReadCopy(std::map<std::string, StoreValue>& into);
  void Close();
  void Queue(std::string key, std::optional<StoreValue> value);
  void Save();
  // The last chance: retries a busy file for a while, then says what was lost.
  void SaveOnExit();
  bool Flush(std::string& why);
  bool Reconnect();
  // Why SQLite failed with `rc`, noting whether another program's lock was the cause.
  std::string Failed(int rc);

  std::string path_;
  std::string setAside_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  std::vector<Op> pending_;
  bool retry_ = true;     // false: the file must not be written this run
  bool readFile_ = true;  // values_ started from the file's values (or there was no file)
  bool failing_ = false;  // the last save failed (logged once)
  bool busy_ = false;     // the last failure was another program's lock
  std::chrono::steady_clock::time_point nextRetry_{};
};

// The profile file: $XDG_DATA_HOME/crossing-rush/profile.db, else
// ~/.local/share/crossing-rush/profile.db.
std::string DefaultProfilePath();

// Why `path` cannot be a profile file (a folder, a FIFO, a device), or "" when
// it can (a plain file, or nothing there yet).
std::string ProfilePathProblem(const std::string& path);

}  // namespace eng
