// How the browser's storage holds profile entries: an entry is its type and
// its value ("i:12", "f:0.5", "t:Rowan"); any character, NUL included, stays
// in a value, and bytes that are no UTF-8 read as U+FFFD, as every store's
// reader makes them.
// A group of writes is first stored as one batch entry (a single setItem,
// which the browser makes whole or not at all) and only then spread over the
// entries; a page closed in between finds the batch at the next start and
// finishes it. Plain functions, so that the native tests check them too.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/KeyValueStore.h"

namespace eng::webentry {

// One entry's text and back; nullopt for a text that is no entry. Integers
// beyond 32 bits saturate, as the native store reads them.
std::string Encode(const StoreValue& value);
std::optional<StoreValue> Decode(const std::string& text);

// A batch: keys and their entries' texts, one per line, escaped; nullopt for
// a batch cut short or edited into something else.
std::string EncodeBatch(const std::vector<std::pair<std::string, std::string>>& entries);
std::optional<std::vector<std::pair<std::string, std::string>>> DecodeBatch(const std::string& text);

}  // namespace eng::webentry
