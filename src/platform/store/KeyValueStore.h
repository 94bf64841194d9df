// The persistent key-value store of the player's profile: integers, floats
// and strings under string keys. A key that was never written reads as 0,
// 0.0 or "", and so does a key read as another type than it was written.
#pragma once

#include <cstdint>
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
  virtual void WriteInt(const std::string& key, int32_t value) = 0;
  virtual void WriteFloat(const std::string& key, float value) = 0;
  virtual void WriteText(const std::string& key, const std::string& value) = 0;
  virtual void Erase(const std::string& key) = 0;
  // Every key with its value, sorted by key (for dumps and tests).
  virtual std::vector<std::pair<std::string, StoreValue>> Entries() const = 0;
  // Writes since the store was opened, in order (for tests of write order).
  const std::vector<std::string>& writeLog() const { return writeLog_; }

 protected:
  void NoteWrite(const std::string& key) { writeLog_.push_back(key); }

 private:
  std::vector<std::string> writeLog_;
};

}  // namespace eng
