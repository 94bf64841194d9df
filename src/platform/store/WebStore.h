// The profile in a browser's localStorage: one entry per key under the
// "crossing-rush:" prefix, written through on every change, so a reload or a
// closed tab loses nothing that was set (entries: platform/store/WebEntryText.h).
// A group of writes goes to storage as one batch first, so a page closed in
// the middle of a first launch or a purchase keeps all of it or none. An
// entry that does not read back (edited by hand, cut short) is dropped alone
// and the rest of the profile stays. Reads come from the mirror loaded at
// start. Where storage refuses a write (blocked, full) the page is told once
// and the writes are tried again. Only in the web build.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/MemoryStore.h"

namespace eng {

class WebStore : public MemoryStore {
 public:
  static constexpr const char* kPrefix = "crossing-rush:";
  // The batch of a group being written (a key no profile entry has).
  static constexpr const char* kBatchKey = "~batch";

  // Loads every entry of ours; a broken one is removed with a log line.
  WebStore();
  // Whether this page has a localStorage that takes a write (a run under
  // node has none; a blocked or private page may refuse).
  static bool Available();
  // Tells the page, once, that progress is not being saved.
  static void WarnNotSaving();

  void Erase(const std::string& key) override;
  void RetrySaves() override;

 protected:
  void Put(const std::string& key, StoreValue value) override;
  void SaveGroup() override;

 private:
  bool Store(const std::string& key, const std::string& text);
  void Failed(const std::string& key);

  std::vector<std::pair<std::string, std::string>> group_;  // key, entry text, in order
  std::set<std::string> unsaved_;                           // refused by storage, tried again
  int retryIn_ = 0;
};

}  // namespace eng
