// The profile on disk: one SQLite file in WAL mode. Every set is committed
// before it returns, so a crash loses nothing that was set; reads come from
// the in-memory mirror loaded at open.
//
// A file that cannot be opened or is not a valid store is moved aside with a
// timestamp, a fresh store is started in its place, and one log line names
// both files.
#pragma once

#include <memory>
#include <string>

#include "platform/store/MemoryStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SqliteStore : public MemoryStore {
 public:
  // Opens (or creates) the store at `path`; never fails: a broken file is set
  // aside and, when even a fresh file cannot be made, the store lives in memory.
  explicit SqliteStore(std::string path);
  ~SqliteStore() override;

  void Erase(const std::string& key) override;
  const std::string& path() const { return path_; }
  // Where a broken file was moved, or "" when the file opened cleanly.
  const std::string& setAside() const { return setAside_; }
  bool onDisk() const { return db_ != nullptr; }

 protected:
  void Put(const std::string& key, StoreValue value) override;

 private:
  bool Open();
  bool Load();
  void Close();

  std::string path_;
  std::string setAside_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
};

// The profile file: $XDG_DATA_HOME/crossing-rush/profile.db, else
// ~/.local/share/crossing-rush/profile.db.
std::string DefaultProfilePath();

}  // namespace eng
