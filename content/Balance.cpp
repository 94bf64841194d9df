#include "content/Balance.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>

#include "content/Pilot.h"
#include "content/Settings.h"
#include "content/TrackLibrary.h"
#include "platform/core/Engine.h"
#include "platform/store/MemoryStore.h"
#include "profile/TimePlay.h"
#include "race/GameManager.h"

namespace content {

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Menu, fly-in, countdown and the result's four seconds come on top of the race.
constexpr long kFramesAroundTheRace = 60L * 12;

int LevelCount(const TrackProvider& track) {
  if (track) return static_cast<int>(track().levels.size());
  return static_cast<int>(TrackLibrary::Shared().levels.size());
}

}  // namespace

BalanceRace PlayBalanceRace(int level, uint64_t seed, const TrackProvider& track) {
  BalanceRace race;
  race.level = level + 1;
  race.seed = seed;

  eng::EngineConfig config;
  config.seed = seed;
  config.echoLog = false;
  config.headless = true;
  eng::Engine engine(config);
  // A fresh launch: nothing survives from the race before.
  TimePlay::instance.reset();
  engine.SetStore(std::make_unique<eng::MemoryStore>());
  // A returning player at that level, so that the race is entered at once.
  engine.store().WriteInt("_FirstTime", 0);
  engine.store().WriteInt("showTut", 1);
  engine.store().WriteText("name", "Pilot");
  engine.store().WriteInt("level", level);
  const Settings settings = Settings::Load(DataDir() + "/settings.json");
  RegisterScenes(engine, settings, track);
  engine.LoadScene(kRaceScene);

  Pilot pilot(seed);
  RaceReport report;
  pilot.onRace = [&](const RaceReport& r) { report = r; };
  const long limit = static_cast<long>(kBalanceRaceLimit * 60.0) + kFramesAroundTheRace;
  for (long frame = 0; frame < limit && pilot.racesFinished() == 0; ++frame) {
    pilot.Tick(engine);
    engine.RunFrame(kFrame);
  }
  if (GameManager* gm = GameManager::instance.get())
    for (const auto& racer : gm->listPlayer) race.knockDowns.push_back(racer ? racer->timesDown() : 0);
  race.finished = pilot.racesFinished() > 0 && report.seconds < kBalanceRaceLimit;
  race.playerWon = race.finished && report.playerWon();
  race.seconds = race.finished ? report.seconds : kBalanceRaceLimit;
  return race;
}

std::vector<BalanceLevel> RunBalance(uint64_t firstSeed, uint64_t lastSeed, const TrackProvider& track) {
  std::vector<BalanceLevel> levels;
  const int count = LevelCount(track);
  for (int level = 0; level < count; ++level) {
    BalanceLevel sum;
    sum.level = level + 1;
    double seconds = 0;
    for (uint64_t seed = firstSeed; seed <= lastSeed; ++seed) {
      const BalanceRace race = PlayBalanceRace(level, seed, track);
      ++sum.races;
      sum.bots = std::max(sum.bots, static_cast<int>(race.knockDowns.size()) - 1);
      if (!race.finished)
        ++sum.unfinished;
      else if (race.playerWon)
        ++sum.playerWins;
      else
        ++sum.botWins;
      seconds += race.seconds;
      sum.longestSeconds = std::max(sum.longestSeconds, race.seconds);
      const size_t n = race.knockDowns.size();
      if (sum.knockDownsTotal.size() < n) {
        sum.knockDownsTotal.resize(n, 0);
        sum.knockDownsMost.resize(n, 0);
      }
      for (size_t k = 0; k < n; ++k) {
        sum.knockDownsTotal[k] += race.knockDowns[k];
        sum.knockDownsMost[k] = std::max(sum.knockDownsMost[k], race.knockDowns[k]);
      }
    }
    sum.meanSeconds = sum.races > 0 ? seconds / sum.races : 0;
    levels.push_back(sum);
  }
  return levels;
}

std::string BalanceTable(const std::vector<BalanceLevel>& levels) {
  std::ostringstream out;
  out << "| Level | Bots | Races | Player wins | Bot wins | Unfinished "
         "| Knock-downs: player | bot 1 | bot 2 | bot 3 | bot 4 | Race time mean / longest (s) |\n";
  out << "|---:|---:|---:|---:|---:|---:|---|---|---|---|---|---|\n";
  int races = 0, playerWins = 0, botWins = 0, unfinished = 0, mostByABot = 0;
  double longest = 0;
  char buffer[64];
  for (const BalanceLevel& l : levels) {
    out << "| " << l.level << " | " << l.bots << " | " << l.races << " | " << l.playerWins << " | " << l.botWins
        << " | " << l.unfinished;
    // Each runner's knock-downs over all races, and the most in one race.
    for (size_t k = 0; k < 5; ++k) {
      if (k < l.knockDownsTotal.size())
        out << " | " << l.knockDownsTotal[k] << " (most " << l.knockDownsMost[k] << ")";
      else
        out << " | –";
      if (k > 0 && k < l.knockDownsMost.size()) mostByABot = std::max(mostByABot, l.knockDownsMost[k]);
    }
    std::snprintf(buffer, sizeof buffer, "%.1f / %.1f", l.meanSeconds, l.longestSeconds);
    out << " | " << buffer << " |\n";
    races += l.races;
    playerWins += l.playerWins;
    botWins += l.botWins;
    unfinished += l.unfinished;
    longest = std::max(longest, l.longestSeconds);
  }
  std::snprintf(buffer, sizeof buffer, "%.1f", races > 0 ? 100.0 * botWins / races : 0.0);
  out << "\nAll levels: " << races << " races, player wins " << playerWins << ", bot wins " << botWins << " ("
      << buffer << " %), unfinished " << unfinished << ", most knock-downs of a bot in one race " << mostByABot;
  std::snprintf(buffer, sizeof buffer, "%.1f", longest);
  out << ", longest race " << buffer << " s\n";
  return out.str();
}

}  // namespace content
