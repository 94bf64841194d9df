/*
 * Reads look the key up with find, so asking for a missing key never adds it; every typed write
 * ends in Put.
 */
#include "platform/store/MemoryStore.h"

namespace eng {

int32_t MemoryStore::ReadInt(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return 0;
  // No conversion between types: a key written as float 2.5 gives null here and reads as 0.
  const auto* v = std::get_if<int32_t>(&it->second);
  return v ? *v : 0;
}

float MemoryStore::ReadFloat(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return 0.0f;
  const auto* v = std::get_if<float>(&it->second);
  return v ? *v : 0.0f;
}

std::string MemoryStore::ReadText(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return {};
  const auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string();
}

std::optional<StoreValue> MemoryStore::Value(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::pair<std::string, StoreValue>> MemoryStore::Entries() const {
  // The map iterates in key order, so the copy is already sorted.
  return {values_.begin(), values_.end()};
}

void MemoryStore::Put(const std::string& key, StoreValue value) {
  values_[key] = std::move(value);
  // Comes after the assignment, so a watcher reading the key back sees the new value.
  NoteWrite(key);
}

}  // namespace eng
