// The balance report: the pilot plays every shipped level from a fresh launch
// with a handful of seeds, and the report says per level how often the
// player and the bots won, how often each runner was knocked down and how
// long the races took. It is how we tune lane speeds, car counts and
// intervals without playing 200 races by hand.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "content/RaceScene.h"

namespace content {

// One race of the pilot.
struct BalanceRace {
  int level = 0;  // 1-based, as on screen
  uint64_t seed = 0;
  bool finished = false;  // a runner reached the finish in time
  bool playerWon = false;
  int cars = 0;                 // on the lanes of the level's track
  double seconds = 0;           // game time from the start to the finish
  std::vector<int> knockDowns;  // per racer: the player first, then the bots
  // Bots' knock-downs by the road kind they happened on, and how many bots
  // crossed each kind (every racing bot crosses every segment of the level).
  std::map<std::string, int> botDownsOnRoad, botCrossingsOfRoad;
};

// The races of one level, summed up.
struct BalanceLevel {
  int level = 0;
  int bots = 0;
  int cars = 0;
  int races = 0;
  int unfinished = 0;
  int playerWins = 0;
  int botWins = 0;
  std::vector<int> knockDownsTotal;  // per racer, over all races
  std::vector<int> knockDownsMost;   // per racer, the most in one race
  double meanSeconds = 0;
  double longestSeconds = 0;
  std::map<std::string, int> botDownsOnRoad, botCrossingsOfRoad;
};

// The longest race the pilot is given before it counts as unfinished, in
// seconds of game time after the start.
inline constexpr double kBalanceRaceLimit = 180.0;

// Plays `level` (0-based) once from a fresh launch with `seed`, in an engine
// of its own: call it while no other engine runs.
BalanceRace PlayBalanceRace(int level, uint64_t seed, const TrackProvider& track = {});

// Plays every level once per seed from `firstSeed` to `lastSeed`.
std::vector<BalanceLevel> RunBalance(uint64_t firstSeed, uint64_t lastSeed, const TrackProvider& track = {});

// The star times of a level as levels.json carries them ("stars": three,
// two, one), drawn from the pilot's races of it.
std::vector<int> StarTimes(const BalanceLevel& l);

// The report as a Markdown table, one row per level, and a total line.
std::string BalanceTable(const std::vector<BalanceLevel>& levels);

// Bots' knock-downs per road kind over all races: where to thin the traffic.
std::string RoadTable(const std::vector<BalanceLevel>& levels);

}  // namespace content
