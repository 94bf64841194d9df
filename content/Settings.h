// Values the game treats as settings: the application's identifier, the store
// page prefix and the ad identifiers. They live in content/data/settings.json
// and each can be overridden on the command line with --set KEY=VALUE.
#pragma once

#include <map>
#include <string>

namespace content {

struct Settings {
  std::string applicationIdentifier;
  std::string storePagePrefix;
  std::string adsAppIdentifier;
  std::string rewardedAdUnitIdentifier;
  double adLoadSeconds = 1.0;
  double adVideoSeconds = 5.0;

  // Reads the file; throws std::runtime_error naming the file and the rule broken.
  static Settings Load(const std::string& path);
  // Applies one KEY=VALUE override; throws std::invalid_argument on an unknown key.
  void Override(const std::string& key, const std::string& value);
};

// The folder of the shipped data files: the one the app chose with
// UseDataDir (--data, an installed copy), else CROSSING_RUSH_DATA, else the
// source tree's.
std::string DataDir();
void UseDataDir(std::string dir);

}  // namespace content
