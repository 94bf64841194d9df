#include "platform/store/WebStore.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/store/WebEntryText.h"

namespace eng {

namespace {

// Frames between attempts to save what storage refused.
constexpr int kRetryFrames = 120;

EM_JS(int, cr_storage_available, (), {
  try {
    if (typeof localStorage === 'undefined' || localStorage === null) return 0;
    var probe = 'crossing-rush:~probe';
    localStorage.setItem(probe, '1');
    localStorage.removeItem(probe);
    return 1;
  } catch (e) {
    return 0;
  }
});

// Storage can throw (private modes, a full quota): the caller keeps the
// value in memory and tries again later. The value is passed with its length:
// it may hold any character, NUL included.
EM_JS(int, cr_storage_set, (const char* key, const char* value, int length), {
  try {
    var text = new TextDecoder().decode(HEAPU8.subarray(value, value + length));
    localStorage.setItem(UTF8ToString(key), text);
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(void, cr_storage_remove, (const char* key), {
  try {
    localStorage.removeItem(UTF8ToString(key));
  } catch (e) {
  }
});

// Every key of ours and its value in one malloc'ed block the caller frees:
// a count, then each text as its byte length and its UTF-8 bytes (lengths
// are 32-bit little-endian). Text the browser holds that is no UTF-16 (a
// lone surrogate from a hand edit) comes out with U+FFFD in its place.
EM_JS(uint8_t*, cr_storage_dump, (const char* prefix), {
  var p = UTF8ToString(prefix);
  var parts = [];
  try {
    for (var i = 0; i < localStorage.length; ++i) {
      var k = localStorage.key(i);
      if (k !== null && k.indexOf(p) === 0) parts.push(k.substring(p.length), localStorage.getItem(k) || "");
    }
  } catch (e) {
  }
  var encoder = new TextEncoder();
  var bytes = parts.map(function(s) { return encoder.encode(s); });
  var size = 4;
  for (var j = 0; j < bytes.length; ++j) size += 4 + bytes[j].length;
  var out = _malloc(size);
  var view = new DataView(HEAPU8.buffer, out, size);
  view.setUint32(0, bytes.length / 2, true);
  var at = 4;
  for (var j = 0; j < bytes.length; ++j) {
    view.setUint32(at, bytes[j].length, true);
    HEAPU8.set(bytes[j], out + at + 4);
    at += 4 + bytes[j].length;
  }
  return out;
});

// Whether a page is there to tell (a run under node has none).
EM_JS(int, cr_storage_warn, (), {
  if (typeof window === 'undefined') return 0;
  if (window.onCrossingRushNotSaving) window.onCrossingRushNotSaving();
  return 1;
});

uint32_t ReadLength(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
         static_cast<uint32_t>(at[3]) << 24;
}

std::string Full(const std::string& key) { return WebStore::kPrefix + key; }

bool warned = false;

}  // namespace

bool WebStore::Available() { return cr_storage_available() != 0; }

void WebStore::WarnNotSaving() {
  if (warned) return;
  warned = true;
  if (cr_storage_warn()) Notice("profile: the browser does not keep this page's storage; progress is not being saved");
}

WebStore::WebStore() {
  uint8_t* dump = cr_storage_dump(kPrefix);
  const uint32_t count = ReadLength(dump);
  const uint8_t* at = dump + 4;
  auto next = [&at] {
    const uint32_t n = ReadLength(at);
    std::string text(reinterpret_cast<const char*>(at + 4), n);
    at += 4 + n;
    return text;
  };
  std::string batch;
  bool haveBatch = false;
  for (uint32_t i = 0; i < count; ++i) {
    const std::string key = next();
    const std::string text = next();
    if (key == kBatchKey) {
      batch = text;
      haveBatch = true;
    } else if (auto value = webentry::Decode(text)) {
      values_[key] = std::move(*value);
    } else {
      Notice("profile: the stored \"" + key + "\" could not be read; it starts fresh");
      cr_storage_remove(Full(key).c_str());
    }
  }
  std::free(dump);
  if (!haveBatch) return;

  // A group whose batch was stored but not yet spread: finish it.
  auto entries = webentry::DecodeBatch(batch);
  if (!entries) {
    Log("profile: a group of changes was cut short before it was stored; it is dropped");
  } else {
    for (const auto& [key, text] : *entries) {
      if (auto value = webentry::Decode(text)) values_[key] = std::move(*value);
      if (!Store(key, text)) Failed(key);
    }
  }
  if (unsaved_.empty()) cr_storage_remove(Full(kBatchKey).c_str());
}

bool WebStore::Store(const std::string& key, const std::string& text) {
  return cr_storage_set(Full(key).c_str(), text.data(), static_cast<int>(text.size())) != 0;
}

void WebStore::Failed(const std::string& key) {
  unsaved_.insert(key);
  retryIn_ = kRetryFrames;
  WarnNotSaving();
}

void WebStore::Put(const std::string& key, StoreValue value) {
  std::string text = webentry::Encode(value);
  MemoryStore::Put(key, std::move(value));
  if (inGroup()) {
    group_.emplace_back(key, std::move(text));
    return;
  }
  if (Store(key, text))
    unsaved_.erase(key);
  else
    Failed(key);
}

void WebStore::SaveGroup() {
  if (group_.empty()) return;
  auto entries = std::move(group_);
  group_.clear();
  // The batch first: once it is stored, the group is safe whatever happens next.
  const bool batched = Store(kBatchKey, webentry::EncodeBatch(entries));
  // An older batch left behind must not replay over this group.
  if (!batched) cr_storage_remove(Full(kBatchKey).c_str());
  bool spread = true;
  for (const auto& [key, text] : entries) {
    if (Store(key, text)) {
      unsaved_.erase(key);
    } else {
      spread = false;
      Failed(key);
    }
  }
  if (spread && batched) cr_storage_remove(Full(kBatchKey).c_str());
}

void WebStore::Erase(const std::string& key) {
  MemoryStore::Erase(key);
  unsaved_.erase(key);
  cr_storage_remove(Full(key).c_str());
}

void WebStore::RetrySaves() {
  if (unsaved_.empty() || inGroup() || --retryIn_ > 0) return;
  for (auto it = unsaved_.begin(); it != unsaved_.end();) {
    auto value = values_.find(*it);
    if (value == values_.end() || Store(*it, webentry::Encode(value->second)))
      it = unsaved_.erase(it);
    else
      ++it;
  }
  if (unsaved_.empty()) {
    cr_storage_remove(Full(kBatchKey).c_str());
    Log("profile: the browser's storage takes the profile again");
  } else {
    retryIn_ = kRetryFrames;
  }
}

}  // namespace eng
