#include "platform/store/WebStore.h"

#include <emscripten.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/core/Utf8.h"

namespace eng {

namespace {

// Storage can throw (private modes, a full quota): a failed write is logged
// by the caller and the game plays on with the value in memory.
EM_JS(int, cr_storage_available, (), {
  try {
    return typeof localStorage !== 'undefined' && localStorage !== null ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

EM_JS(int, cr_storage_set, (const char* key, const char* value), {
  try {
    localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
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

// Every key of ours and its value, as "key\0value\0..." in one malloc'ed
// block the caller frees.
EM_JS(char*, cr_storage_dump, (const char* prefix), {
  var p = UTF8ToString(prefix);
  var parts = [];
  try {
    for (var i = 0; i < localStorage.length; ++i) {
      var k = localStorage.key(i);
      if (k !== null && k.indexOf(p) === 0) parts.push(k.substring(p.length), localStorage.getItem(k) || "");
    }
  } catch (e) {
  }
  var size = 1;
  for (var j = 0; j < parts.length; ++j) size += lengthBytesUTF8(parts[j]) + 1;
  var out = _malloc(size);
  var at = out;
  for (var j = 0; j < parts.length; ++j) {
    stringToUTF8(parts[j], at, size - (at - out));
    at += lengthBytesUTF8(parts[j]) + 1;
  }
  HEAPU8[at] = 0;
  return out;
});

std::string Full(const std::string& key) { return WebStore::kPrefix + key; }

}  // namespace

bool WebStore::Available() { return cr_storage_available() != 0; }

std::string WebStore::Encode(const StoreValue& value) {
  if (const auto* i = std::get_if<int32_t>(&value)) return "i:" + std::to_string(*i);
  if (const auto* f = std::get_if<float>(&value)) {
    char text[32];
    std::snprintf(text, sizeof text, "f:%.9g", static_cast<double>(*f));
    return text;
  }
  return "t:" + std::get<std::string>(value);
}

std::optional<StoreValue> WebStore::Decode(const std::string& text) {
  if (text.size() < 2 || text[1] != ':') return std::nullopt;
  const std::string body = text.substr(2);
  // The page's storage may hold what is not UTF-8 (a lone surrogate).
  if (text[0] == 't') return StoreValue(ValidUtf8(body));
  if (body.empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  if (text[0] == 'i') {
    const long long v = std::strtoll(body.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return StoreValue(static_cast<int32_t>(v));
  }
  if (text[0] == 'f') {
    const float v = std::strtof(body.c_str(), &end);
    if (*end != '\0' || errno != 0 || !std::isfinite(v)) return std::nullopt;
    return StoreValue(v);
  }
  return std::nullopt;
}

WebStore::WebStore() {
  char* dump = cr_storage_dump(kPrefix);
  for (const char* at = dump; *at;) {
    const std::string key = at;
    at += key.size() + 1;
    const std::string text = at;
    at += text.size() + 1;
    if (auto value = Decode(text)) {
      values_[key] = std::move(*value);
    } else {
      Notice("profile: the stored \"" + key + "\" could not be read; it starts fresh");
      cr_storage_remove(Full(key).c_str());
    }
  }
  std::free(dump);
}

void WebStore::Put(const std::string& key, StoreValue value) {
  const std::string text = Encode(value);
  MemoryStore::Put(key, std::move(value));
  if (!cr_storage_set(Full(key).c_str(), text.c_str()))
    Notice("profile: could not save \"" + key + "\" in the browser's storage");
}

void WebStore::Erase(const std::string& key) {
  MemoryStore::Erase(key);
  cr_storage_remove(Full(key).c_str());
}

}  // namespace eng
