// The persistent key-value store of the player's profile: integers, floats
// and strings under string keys. A key that was never written reads as 0,
// 0.0 or "", and so does a key read as another type than it was written.
//
// Writes that belong together are grouped: between BeginWrites and
// CommitWrites (or for the life of a WriteGroup) a store that persists keeps
// them back and saves them as one unit, in the order they were made, so a
// crash leaves either all of them or none. Groups nest; the outermost commit
// saves. Reads inside a group already see the group's values.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace eng {

using StoreValue = std::variant<int32_t, float, std::string>;

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  virtual bool Has(const std::string& key) const = 0;
  virtual int32_t ReadInt(const std::string& key) const = 0;
  virtual float ReadFloat(const std::string& key) const = 0;
  virtual std::string ReadText(const std::string& key) const = 0;
  // The value as stored, of whichever type; nothing for a key never written.
  virtual std::optional<StoreValue> Value(const std::string& key) const = 0;
  virtual void WriteInt(const std::string& key, int32_t value) = 0;
  virtual void WriteFloat(const std::string& key, float value) = 0;
  virtual void WriteText(const std::string& key, const std::string& value) = 0;
  virtual void Erase(const std::string& key) = 0;
  // Every key with its value, sorted by key (for dumps and tests).
  virtual std::vector<std::pair<std::string, StoreValue>> Entries() const = 0;

  void BeginWrites() { ++groupDepth_; }
  void CommitWrites() {
    if (groupDepth_ > 0 && --groupDepth_ == 0) SaveGroup();
  }
  bool inGroup() const { return groupDepth_ > 0; }

  // Called once a frame: a store whose saves failed tries them again.
  virtual void RetrySaves() {}

  // Called after every write with its key (tests record the order of writes
  // with it; nothing is kept unless someone watches).
  void SetWriteWatcher(std::function<void(const std::string&)> watcher) { watcher_ = std::move(watcher); }

 protected:
  void NoteWrite(const std::string& key) {
    if (watcher_) watcher_(key);
  }
  // The outermost group has closed: persist what it wrote.
  virtual void SaveGroup() {}

 private:
  int groupDepth_ = 0;
  std::function<void(const std::string&)> watcher_;
};

// Groups the writes made during its life into one save:
//   { eng::WriteGroup purchase(store); store.WriteInt(...); store.WriteInt(...); }
class WriteGroup {
 public:
  explicit WriteGroup(KeyValueStore& store) : store_(store) { store_.BeginWrites(); }
  ~WriteGroup() { store_.CommitWrites(); }
  WriteGroup(const WriteGroup&) = delete;
  WriteGroup& operator=(const WriteGroup&) = delete;

 private:
  KeyValueStore& store_;
};

}  // namespace eng
