// The profile in a browser's localStorage: one entry per key under the
// "crossing-rush:" prefix, written through on every change, so a reload or a
// closed tab loses nothing that was set. An entry is its type and its value
// ("i:12", "f:0.5", "t:Rowan"); one that does not read back (edited by hand,
// cut short) is dropped alone and the rest of the profile stays. Reads come
// from the mirror loaded at start. Only in the web build.
#pragma once

#include <optional>
#include <string>

#include "platform/store/MemoryStore.h"

namespace eng {

class WebStore : public MemoryStore {
 public:
  static constexpr const char* kPrefix = "crossing-rush:";

  // Loads every entry of ours; a broken one is removed with a log line.
  WebStore();
  // Whether this page has a localStorage (a run under node has none).
  static bool Available();

  void Erase(const std::string& key) override;

  // One entry's text and back; nullopt for a text that is no entry.
  static std::string Encode(const StoreValue& value);
  static std::optional<StoreValue> Decode(const std::string& text);

 protected:
  void Put(const std::string& key, StoreValue value) override;
};

}  // namespace eng
