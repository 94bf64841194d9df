// The store kept in memory: for tests and for a profile that could not be
// opened on disk.
#pragma once

#include <map>

#include "platform/store/KeyValueStore.h"

namespace eng {

class MemoryStore : public KeyValueStore {
 public:
  bool Has(const std::string& key) const override { return values_.count(key) != 0; }
  int32_t ReadInt(const std::string& key) const override;
  float ReadFloat(const std::string& key) const override;
  std::string ReadText(const std::string& key) const override;
  std::optional<StoreValue> Value(const std::string& key) const override;
  void WriteInt(const std::string& key, int32_t value) override { Put(key, value); }
  void WriteFloat(const std::string& key, float value) override { Put(key, value); }
  void WriteText(const std::string& key, const std::string& value) override { Put(key, value); }
  void Erase(const std::string& key) override { values_.erase(key); }
  std::vector<std::pair<std::string, StoreValue>> Entries() const override;

 protected:
  // Subclasses persist the value; this one only keeps it.
  virtual void Put(const std::string& key, StoreValue value);
  std::map<std::string, StoreValue> values_;
};

}  // namespace eng
