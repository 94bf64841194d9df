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

  virtual bool HasKey(const std::string& key) const = 0;
  virtual int32_t GetInt(const std::string& key) const = 0;
  virtual float GetFloat(const std::string& key) const = 0;
  virtual std::string GetString(const std::string& key) const = 0;
  virtual void SetInt(const std::string& key, int32_t value) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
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
