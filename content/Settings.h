// Values the game treats as settings: the application's identifier, the store
// page prefix, the ad identifiers and how the simulated ad network behaves.
// They live in content/data/settings.json
// and each can be overridden on the command line with --set KEY=VALUE; both
// ways go through the same rules, so no override can set what the file may
// not hold.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace content {

struct Settings {
  std::string applicationIdentifier;
  std::string storePagePrefix;
  std::string adsAppIdentifier;
  std::string rewardedAdUnitIdentifier;
  double adLoadSeconds = 1.0;
  double adVideoSeconds = 5.0;
  // The simulated ad network has nothing to show: every load fails.
  bool adLoadFails = false;

  // Reads the file; throws std::runtime_error naming the file and the rule broken.
  static Settings Load(const std::string& path);
  // Applies one KEY=VALUE override; throws std::invalid_argument naming the
  // key, the value and the rule for an unknown key or a refused value.
  void Override(const std::string& key, const std::string& value);
  // What Override would refuse, without applying it (the command line checks
  // its --set values before anything starts).
  static std::optional<std::string> CheckOverride(const std::string& key, const std::string& value);
};

// A number typed by hand (a flag, a --set value, a script line): decimal
// only, all of it, finite. "0x10", "inf", "nan", " 5", "5s" and "1e999" are
// refused, not read as something else.
std::optional<double> ReadDecimal(const std::string& text);

// The folder of the shipped data files: the one the app chose with
// UseDataDir, else what SearchDataDir finds without a flag or a copy.
std::string DataDir();
void UseDataDir(std::string dir);

// The one search order for the data folder: `flag` (--data) when given, then
// the CROSSING_RUSH_DATA variable, then `installed` (an installed copy's
// folder, "" when there is none), then the source tree's.
std::string SearchDataDir(const std::string& flag, const std::string& installed);

}  // namespace content
