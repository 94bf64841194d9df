#include "content/Settings.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "content/track/JsonFields.h"

namespace content {

namespace {
std::string& ChosenDataDir() {
  static std::string dir;
  return dir;
}
}  // namespace

void UseDataDir(std::string dir) { ChosenDataDir() = std::move(dir); }

std::string DataDir() {
  if (!ChosenDataDir().empty()) return ChosenDataDir();
  if (const char* dir = std::getenv("CROSSING_RUSH_DATA"); dir && *dir) return dir;
  return std::string(CR_SOURCE_DIR) + "/content/data";
}

namespace {

using track::json;

// A wait of an hour is already far beyond any ad the game shows.
constexpr double kMaxAdSeconds = 3600.0;
constexpr size_t kMaxTextLength = 1000;

// Every setting: its key, and the text it is, the seconds it holds or the
// switch it sets (exactly one of the three).
struct Entry {
  const char* key;
  std::string Settings::*text;
  double Settings::*seconds;
  bool Settings::*flag;
};

const Entry kEntries[] = {
    {"applicationIdentifier", &Settings::applicationIdentifier, nullptr, nullptr},
    {"storePagePrefix", &Settings::storePagePrefix, nullptr, nullptr},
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
  if (e.text) return "must be a non-empty string of at most " + std::to_string(kMaxTextLength) + " characters";
  if (e.flag) return "must be true or false";
  return "must be a number of seconds, 0 … " + track::Num(kMaxAdSeconds);
}

bool TextOk(const std::string& s) { return !s.empty() && s.size() <= kMaxTextLength; }
bool SecondsOk(double v) { return track::InRange(v, track::Between(0.0, kMaxAdSeconds)); }

// The text of an override as a switch: true/1 or false/0.
std::optional<bool> ParseFlag(const std::string& value) {
  if (value == "true" || value == "1") return true;
  if (value == "false" || value == "0") return false;
  return std::nullopt;
}

// The text of an override as a number, or nothing ("nan", "1e999", "5s").
std::optional<double> ParseSeconds(const std::string& value) {
  if (value.empty() || std::isspace(static_cast<unsigned char>(value[0]))) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(value.c_str(), &end);
  if (errno == ERANGE || !end || *end != '\0') return std::nullopt;
  return v;
}

}  // namespace

Settings Settings::Load(const std::string& path) {
  const json j = track::ReadJson("", path);
  if (!j.is_object()) track::Fail(path, "must be an object of settings");
  for (const auto& [key, value] : j.items()) {
    (void)value;
    if (!Find(key)) track::Fail(path, "unknown key " + track::Quoted(key));
  }
  Settings s;
  for (const Entry& e : kEntries) {
    const auto it = j.find(e.key);
    const bool ok = it != j.end() && (e.text    ? it->is_string() && TextOk(it->get_ref<const std::string&>())
                                      : e.flag ? it->is_boolean()
                                               : it->is_number() && SecondsOk(it->get<double>()));
    if (!ok) track::Fail(path, "\"" + std::string(e.key) + "\" " + Rule(e));
    if (e.text) s.*e.text = it->get<std::string>();
    else if (e.flag) s.*e.flag = it->get<bool>();
    else s.*e.seconds = it->get<double>();
  }
  return s;
}

std::optional<std::string> Settings::CheckOverride(const std::string& key, const std::string& value) {
  const Entry* e = Find(key);
  if (!e) return "--set: unknown setting " + track::Quoted(key);
  const bool ok = e->text   ? TextOk(value)
                  : e->flag ? ParseFlag(value).has_value()
                            : ParseSeconds(value) && SecondsOk(*ParseSeconds(value));
  if (ok) return std::nullopt;
  return "--set " + std::string(e->key) + ": " + track::Quoted(value) + " " + Rule(*e);
}

void Settings::Override(const std::string& key, const std::string& value) {
  if (auto error = CheckOverride(key, value)) throw std::invalid_argument(*error);
  const Entry& e = *Find(key);
  if (e.text) this->*e.text = value;
  else if (e.flag) this->*e.flag = *ParseFlag(value);
  else this->*e.seconds = *ParseSeconds(value);
}

}  // namespace content
