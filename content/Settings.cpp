#include "content/Settings.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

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
std::string RequireString(const nlohmann::json& j, const std::string& file, const char* key) {
  if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty())
    throw std::runtime_error(file + ": \"" + key + "\" must be a non-empty string");
  return j[key].get<std::string>();
}
double RequireSeconds(const nlohmann::json& j, const std::string& file, const char* key) {
  if (!j.contains(key) || !j[key].is_number() || j[key].get<double>() < 0)
    throw std::runtime_error(file + ": \"" + key + "\" must be a number of seconds, 0 or more");
  return j[key].get<double>();
}
}  // namespace

Settings Settings::Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot be opened");
  nlohmann::json j;
  try {
    in >> j;
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(path + ": not valid JSON (" + e.what() + ")");
  }
  Settings s;
  s.applicationIdentifier = RequireString(j, path, "applicationIdentifier");
  s.storePagePrefix = RequireString(j, path, "storePagePrefix");
  s.adsAppIdentifier = RequireString(j, path, "adsAppIdentifier");
  s.rewardedAdUnitIdentifier = RequireString(j, path, "rewardedAdUnitIdentifier");
  s.adLoadSeconds = RequireSeconds(j, path, "adLoadSeconds");
  s.adVideoSeconds = RequireSeconds(j, path, "adVideoSeconds");
  return s;
}

void Settings::Override(const std::string& key, const std::string& value) {
  auto seconds = [&](double& field) {
    char* end = nullptr;
    double v = std::strtod(value.c_str(), &end);
    if (!end || *end || v < 0) throw std::invalid_argument("--set " + key + ": needs a number of seconds");
    field = v;
  };
  if (key == "applicationIdentifier") applicationIdentifier = value;
  else if (key == "storePagePrefix") storePagePrefix = value;
  else if (key == "adsAppIdentifier") adsAppIdentifier = value;
  else if (key == "rewardedAdUnitIdentifier") rewardedAdUnitIdentifier = value;
  else if (key == "adLoadSeconds") seconds(adLoadSeconds);
  else if (key == "adVideoSeconds") seconds(adVideoSeconds);
  else throw std::invalid_argument("--set: unknown setting \"" + key + "\"");
}

}  // namespace content
