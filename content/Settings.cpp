#include "content/Settings.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "content/track/JsonFields.h"
#include "platform/core/DecimalText.h"
#include "platform/core/Raise.h"

namespace content {

namespace {
std::string& ChosenDataDir() {
  static std::string dir;
  return dir;
}
}  // namespace

void UseDataDir(std::string dir) { ChosenDataDir() = std::move(dir); }

std::string SearchDataDir(const std::string& flag, const std::string& installed) {
  if (!flag.empty()) return flag;
  if (const char* dir = std::getenv("CROSSING_RUSH_DATA"); dir && *dir) return dir;
  if (!installed.empty()) return installed;
  return std::string(CR_SOURCE_DIR) + "/content/data";
}

std::string DataDir() { return ChosenDataDir().empty() ? SearchDataDir("", "") : ChosenDataDir(); }

namespace {

using track::Json;

// A wait of an hour is already far beyond any ad the game shows.
constexpr double kMaxAdSeconds = 3600.0;
constexpr size_t kMaxTextLength = 1000;

// Every setting: its key, and the text it is, the seconds it holds or the
// switch it sets (exactly one of the three). A text can be an address.
struct Entry {
  const char* key;
  std::string Settings::*text;
  double Settings::*seconds;
  bool Settings::*flag;
  bool address = false;
};

const Entry kEntries[] = {
    {"applicationIdentifier", &Settings::applicationIdentifier, nullptr, nullptr},
    // Handed to the system's opener: anything but a web page ("file:///…",
    // "--help") would open or run something else.
    {"storePagePrefix", &Settings::storePagePrefix, nullptr, nullptr, true},
    {"adsAppIdentifier", &Settings::adsAppIdentifier, nullptr, nullptr},
    {"rewardedAdUnitIdentifier", &Settings::rewardedAdUnitIdentifier, nullptr, nullptr},
    {"adLoadSeconds", nullptr, &Settings::adLoadSeconds, nullptr},
    {"adVideoSeconds", nullptr, &Settings::adVideoSeconds, nullptr},
    {"adLoadFails", nullptr, nullptr, &Settings::adLoadFails},
};

const Entry* Find(const std::string& key) {
  for (const Entry& e : kEntries)
    if (key == e.key) return &e;
  return nullptr;
}

std::string Rule(const Entry& e) {
  if (e.address) return "must be an https: address of at most " + std::to_string(kMaxTextLength) + " characters";
  if (e.text) return "must be a non-empty string of at most " + std::to_string(kMaxTextLength) + " characters";
  if (e.flag) return "must be true or false";
  return "must be a number of seconds, 0 … " + track::Num(kMaxAdSeconds);
}

bool TextOk(const std::string& s) { return !s.empty() && s.size() <= kMaxTextLength; }
// "https://" and a host, with nothing a shell or an opener would split on.
bool AddressOk(const std::string& s) {
  const std::string scheme = "https://";
  if (!TextOk(s) || s.size() <= scheme.size()) return false;
  for (size_t i = 0; i < scheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != scheme[i]) return false;
  if (s[scheme.size()] == '/') return false;
  for (unsigned char c : s)
    if (c <= 0x20 || c == 0x7F) return false;
  return true;
}
bool TextOk(const Entry& e, const std::string& s) { return e.address ? AddressOk(s) : TextOk(s); }
bool SecondsOk(double v) { return track::InRange(v, track::Between(0.0, kMaxAdSeconds)); }

// The text of an override as a switch: true/1 or false/0.
std::optional<bool> ParseFlag(const std::string& value) {
  if (value == "true" || value == "1") return true;
  if (value == "false" || value == "0") return false;
  return std::nullopt;
}

std::optional<double> ParseSeconds(const std::string& value) { return ReadDecimal(value); }

}  // namespace

std::optional<double> ReadDecimal(const std::string& text) {
  // [+-] digits [. digits] [e [+-] digits], at least one digit before the exponent.
  size_t i = 0, digits = 0;
  auto isDigit = [&](size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  for (; isDigit(i); ++i) ++digits;
  if (i < text.size() && text[i] == '.')
    for (++i; isDigit(i); ++i) ++digits;
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (!isDigit(i)) return std::nullopt;
    while (isDigit(i)) ++i;
  }
  if (i != text.size()) return std::nullopt;
  double v = 0.0;
  // A tiny value reads as its nearest double; beyond the range is refused.
  if (eng::ReadDecimal(text, v) == eng::DecimalFault::Syntax || !std::isfinite(v)) return std::nullopt;
  return v;
}

Settings Settings::Load(const std::string& path) {
  const Json j = track::ReadJson("", path);
  if (!j.isObject()) track::Fail(path, "must be an object of settings");
  for (const auto& [key, value] : j.members()) {
    (void)value;
    if (!Find(key)) track::Fail(path, "unknown key " + track::Quoted(key));
  }
  Settings s;
  for (const Entry& e : kEntries) {
    const Json* it = j.find(e.key);
    const bool ok = it && (e.text   ? it->isText() && TextOk(e, it->text())
                           : e.flag ? it->isFlag()
                                    : it->isNumber() && SecondsOk(it->number()));
    if (!ok) track::Fail(path, "\"" + std::string(e.key) + "\" " + Rule(e));
    if (e.text)
      s.*e.text = it->text();
    else if (e.flag)
      s.*e.flag = it->flag();
    else
      s.*e.seconds = it->number();
  }
  return s;
}

std::optional<std::string> Settings::CheckOverride(const std::string& key, const std::string& value) {
  const Entry* e = Find(key);
  if (!e) return "--set: unknown setting " + track::Quoted(key);
  const bool ok = e->text   ? TextOk(*e, value)
                  : e->flag ? ParseFlag(value).has_value()
                            : ParseSeconds(value) && SecondsOk(*ParseSeconds(value));
  if (ok) return std::nullopt;
  return "--set " + std::string(e->key) + ": " + track::Quoted(value) + " " + Rule(*e);
}

void Settings::Override(const std::string& key, const std::string& value) {
  if (auto error = CheckOverride(key, value)) eng::Raise(std::invalid_argument(*error));
  const Entry& e = *Find(key);
  if (e.text)
    this->*e.text = value;
  else if (e.flag)
    this->*e.flag = *ParseFlag(value);
  else
    this->*e.seconds = *ParseSeconds(value);
}

}  // namespace content
