// The store kept in memory: for tests and for a profile that could not be
// opened on disk.
#pragma once

#include <map>

#include "platform/store/KeyValueStore.h"

namespace eng {

class MemoryStore : public KeyValueStore {
 public:
  bool HasKey(const std::string& key) const override { return values_.count(key) != 0; }
  int32_t GetInt(const std::string& key) const override;
  float GetFloat(const std::string& key) const override;
  std::string GetString(const std::string& key) const override;
  void SetInt(const std::string& key, int32_t value) override { Put(key, value); }
  void SetFloat(const std::string& key, float value) override { Put(key, value); }
  void SetString(const std::string& key, const std::string& value) override { Put(key, value); }
  void DeleteKey(const std::string& key) override { values_.erase(key); }
  std::vector<std::pair<std::string, StoreValue>> Entries() const override;

 protected:
  // Subclasses persist after the mirror has the value.
  virtual void Put(const std::string& key, StoreValue value);
  std::map<std::string, StoreValue> values_;
};

}  // namespace eng
