/*
 * Plays whole races without a screen and turns them into tables for tuning. RunBalance calls
 * PlayBalanceRace once per level and seed; each call builds its own engine, lets a Pilot drive it
 * frame by frame, and reads the outcome from the pilot's report and the GameManager. The per-race
 * figures are then folded into one BalanceLevel per level, which BalanceTable, StarTimes and
 * RoadTable only read. Engine, TimePlay and GameManager are reached through shared instances, so
 * races must run one after another.
 */
#include "content/Balance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "content/Pilot.h"
#include "content/Settings.h"
#include "content/TrackLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/TextOut.h"
#include "platform/store/MemoryStore.h"
#include "profile/TimePlay.h"
#include "race/GameManager.h"
#include "track/RoadController.h"
#include "track/RoadType.h"

namespace content {

namespace {

// A fixed step of game time, which lets the loop below count its time limit in frames.
constexpr double kFrame = 1.0 / 60.0;
// Menu, fly-in, countdown and the result's four seconds come on top of the race.
constexpr long kFramesAroundTheRace = 60L * 12;

// An empty provider means the shipped levels; otherwise the provider's own list decides how many
// there are.
int LevelCount(const TrackProvider& track) {
  if (track) return static_cast<int>(track().levels.size());
  return static_cast<int>(TrackLibrary::Shared().levels.size());
}

// Puts every new knock-down of a bot on the segment the bot is on: the one
// whose origin is nearest along the track.
void NoteBotFalls(GameManager& gm, std::vector<int>& seen, std::map<std::string, int>& onRoad) {
  // Growing the list keeps the counts already seen and starts new racers at 0. The loop then
  // begins at 1 because racer 0 is the player.
  seen.resize(gm.listPlayer.size(), 0);
  for (size_t k = 1; k < gm.listPlayer.size(); ++k) {
    const CharMovement* bot = gm.listPlayer[k].get();
    if (!bot || bot->timesDown() == seen[k]) continue;
    seen[k] = bot->timesDown();
    const float z = bot->node().position().z;
    const RoadController* nearest = nullptr;
    for (const auto& road : gm.listRoadMap)
      if (road && (!nearest || std::abs(road->node().position().z - z) < std::abs(nearest->node().position().z - z)))
        nearest = road.get();
    // Its segment may already be gone behind the others: the kind is unknown then.
    ++onRoad[nearest ? RoadTypeName(static_cast<int>(nearest->roadType)) : "?"];
  }
}

}  // namespace

// Runs until the pilot has finished one race or the frame limit is reached. A race that doesn't
// finish still returns its cars, crossings and knock-downs, with the time set to the limit.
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
  // The store has to be in place before the writes below, and those before the scene loads, so
  // that the race starts from these values.
  engine.SetStore(std::make_unique<eng::MemoryStore>());
  // A returning player at that level, so that the race is entered at once.
  engine.store().WriteInt("_FirstTime", 0);
  engine.store().WriteInt("showTut", 1);
  engine.store().WriteText("name", "Pilot");
  // Stored 0-based, unlike the 1-based `race.level` kept for the report.
  engine.store().WriteInt("level", level);
  const Settings settings = Settings::Load(DataDir() + "/settings.json");
  RegisterScenes(engine, settings, track);
  engine.LoadScene(kRaceScene);

  Pilot pilot(seed);
  RaceReport report;
  pilot.onRace = [&](const RaceReport& r) { report = r; };
  // 180 s at 60 frames plus 720 frames for what surrounds the race: 11,520 frames at most.
  const long limit = static_cast<long>(kBalanceRaceLimit * 60.0) + kFramesAroundTheRace;
  std::vector<int> seen;
  for (long frame = 0; frame < limit && pilot.racesFinished() == 0; ++frame) {
    pilot.Tick(engine);
    engine.RunFrame(kFrame);
    // Looked up again on each pass, as it can be null while no race scene is up; such frames still
    // count towards the limit.
    GameManager* gm = GameManager::instance.get();
    if (!gm) continue;
    // Every racing bot crosses every segment of the track; counted while all are there.
    if (race.botCrossingsOfRoad.empty() && !gm->listRoadMap.empty())
      for (const auto& road : gm->listRoadMap) {
        if (!road) continue;
        // Adds one crossing per bot, the player taken off. Segments of the same kind add up: five
        // racers and three such segments give 12. Filling this map also closes the block, so the
        // cars are counted only once.
        race.botCrossingsOfRoad[RoadTypeName(static_cast<int>(road->roadType))] += static_cast<int>(
                                                                                       gm->listPlayer.size()) -
                                                                                   1;
        for (const auto& lane : road->listIDCar) race.cars += static_cast<int>(lane.listIDCarPerLand.size());
      }
    NoteBotFalls(*gm, seen, race.botDownsOnRoad);
  }

  // Read while the engine is still alive. A missing racer gets 0 so that the indices keep matching
  // the runners.
  if (GameManager* gm = GameManager::instance.get())
    for (const auto& racer : gm->listPlayer) race.knockDowns.push_back(racer ? racer->timesDown() : 0);
  // The frame limit leaves room beyond 180 s, so a race can end there and still be too slow: it
  // then counts as unfinished, with no win for the player and a time of exactly 180 s.
  race.finished = pilot.racesFinished() > 0 && report.seconds < kBalanceRaceLimit;
  race.playerWon = race.finished && report.playerWon();
  race.seconds = race.finished ? report.seconds : kBalanceRaceLimit;
  return race;
}

// Both seeds are included: 1 to 5 plays five races a level. With the first above the last, each
// level comes back with zero races.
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
      // Replaced, not added up: this is the car count of one race, not the sum over seeds.
      sum.cars = race.cars;
      // A race without racers gives -1 here, which the maximum discards.
      sum.bots = std::max(sum.bots, static_cast<int>(race.knockDowns.size()) - 1);
      if (!race.finished)
        ++sum.unfinished;
      else if (race.playerWon)
        ++sum.playerWins;
      else
        ++sum.botWins;
      // Unfinished races enter with the 180 s limit, so they raise both the mean and the longest
      // time.
      seconds += race.seconds;
      sum.longestSeconds = std::max(sum.longestSeconds, race.seconds);
      const size_t n = race.knockDowns.size();
      // Sized to the largest field met so far; a race with fewer racers leaves the later entries
      // as they are.
      if (sum.knockDownsTotal.size() < n) {
        sum.knockDownsTotal.resize(n, 0);
        sum.knockDownsMost.resize(n, 0);
      }
      for (size_t k = 0; k < n; ++k) {
        sum.knockDownsTotal[k] += race.knockDowns[k];
        sum.knockDownsMost[k] = std::max(sum.knockDownsMost[k], race.knockDowns[k]);
      }
      for (const auto& [road, n] : race.botDownsOnRoad) sum.botDownsOnRoad[road] += n;
      for (const auto& [road, n] : race.botCrossingsOfRoad) sum.botCrossingsOfRoad[road] += n;
    }
    sum.meanSeconds = sum.races > 0 ? seconds / sum.races : 0;
    levels.push_back(sum);
  }
  return levels;
}

std::vector<int> StarTimes(const BalanceLevel& l) {
  // Three stars for a race as quick as the pilot's mean, two within a little
  // over its slowest, one for a slow but steady finish; whole seconds, rising.
  const int three = static_cast<int>(std::ceil(l.meanSeconds));
  // The +1 keeps the times strictly rising even when rounding would make them equal. A mean of
  // 41.2 and a longest of 50 give 42, 58 (from 57.5) and 75.
  const int two = std::max(three + 1, static_cast<int>(std::ceil(l.longestSeconds * 1.15)));
  const int one = std::max(two + 1, static_cast<int>(std::ceil(l.longestSeconds * 1.5)));
  return {three, two, one};
}

std::string BalanceTable(const std::vector<BalanceLevel>& levels) {
  eng::TextOut out;
  out << "| Level | Bots | Cars | Races | Player wins | Bot wins | Unfinished "
         "| Knock-downs: player | bot 1 | bot 2 | bot 3 | bot 4 | Race time mean / longest (s) | Stars from these times (s) |\n";
  out << "|---:|---:|---:|---:|---:|---:|---:|---|---|---|---|---|---|---|\n";
  int decadeWins[4] = {0, 0, 0, 0}, decadeRaces[4] = {0, 0, 0, 0};
  int races = 0, playerWins = 0, botWins = 0, unfinished = 0, mostByABot = 0;
  double longest = 0;
  char buffer[64];
  for (const BalanceLevel& l : levels) {
    out << "| " << l.level << " | " << l.bots << " | " << l.cars << " | " << l.races << " | " << l.playerWins << " | "
        << l.botWins << " | " << l.unfinished;
    // Each runner's knock-downs over all races, and the most in one race.
    for (size_t k = 0; k < 5; ++k) {
      // The header has fixed columns for the player and four bots, so a smaller field is padded
      // with dashes to keep the row's width.
      if (k < l.knockDownsTotal.size())
        out << " | " << l.knockDownsTotal[k] << " (most " << l.knockDownsMost[k] << ")";
      else
        out << " | –";
      // Racer 0 is left out, since the closing line speaks of bots only.
      if (k > 0 && k < l.knockDownsMost.size()) mostByABot = std::max(mostByABot, l.knockDownsMost[k]);
    }
    std::snprintf(buffer, sizeof buffer, "%.1f / %.1f", l.meanSeconds, l.longestSeconds);
    const std::vector<int> stars = StarTimes(l);
    out << " | " << buffer << " | " << stars[0] << ", " << stars[1] << ", " << stars[2] << " |\n";
    // Level 10 falls in group 0 and level 11 in group 1. Levels above 40, and those without bots,
    // stay out of the groups but still count in the overall totals.
    const size_t decade = static_cast<size_t>(std::max(0, l.level - 1) / 10);
    if (l.bots > 0 && decade < 4) {
      decadeWins[decade] += l.botWins;
      decadeRaces[decade] += l.races;
    }
    races += l.races;
    playerWins += l.playerWins;
    botWins += l.botWins;
    unfinished += l.unfinished;
    longest = std::max(longest, l.longestSeconds);
  }
  // Unfinished races are part of the divisor, so the two win shares need not add up to 100 %.
  std::snprintf(buffer, sizeof buffer, "%.1f", races > 0 ? 100.0 * botWins / races : 0.0);
  out << "\nAll levels: " << races << " races, player wins " << playerWins << ", bot wins " << botWins << " (" << buffer
      << " %), unfinished " << unfinished << ", most knock-downs of a bot in one race " << mostByABot;
  std::snprintf(buffer, sizeof buffer, "%.1f", longest);
  out << ", longest race " << buffer << " s\n";
  out << "\nBots' share of the wins in the races with bots, ten levels at a time:";
  for (size_t d = 0; d < 4; ++d) {
    std::snprintf(buffer, sizeof buffer, " %.1f %%", decadeRaces[d] > 0 ? 100.0 * decadeWins[d] / decadeRaces[d] : 0.0);
    out << (d > 0 ? " /" : "") << buffer;
  }
  out << "\n";
  return out.str();
}

std::string RoadTable(const std::vector<BalanceLevel>& levels) {
  std::map<std::string, int> downs, crossings;
  for (const BalanceLevel& l : levels) {
    for (const auto& [road, n] : l.botDownsOnRoad) downs[road] += n;
    for (const auto& [road, n] : l.botCrossingsOfRoad) crossings[road] += n;
  }
  eng::TextOut out;
  out << "| Road | Bot crossings | Bot knock-downs | Per crossing |\n|---|---:|---:|---:|\n";
  char buffer[32];
  // The rows follow the crossings, so a kind crossed without a fall still shows, with 0. Ten falls
  // in 40 crossings print 0.25.
  for (const auto& [road, n] : crossings) {
    const int d = downs.count(road) ? downs.at(road) : 0;
    std::snprintf(buffer, sizeof buffer, "%.2f", n > 0 ? static_cast<double>(d) / n : 0.0);
    out << "| " << road << " | " << n << " | " << d << " | " << buffer << " |\n";
  }
  // Falls without a known segment have no crossings to divide by, hence a line of their own.
  if (downs.count("?")) out << "| (segment already gone) | | " << downs.at("?") << " | |\n";
  return out.str();
}

}  // namespace content
