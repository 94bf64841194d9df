// The pilot plays every shipped level through the controls, headless: each
// race ends with a finisher within three minutes of game time, and no runner
// is left down for good.
#include <gtest/gtest.h>

#include "content/Pilot.h"
#include "content/PilotPlan.h"
#include "content/StateDump.h"
#include "content/TrackLibrary.h"
#include "profile/TimePlay.h"
#include "race/GameManager.h"
#include "support/Harness.h"

namespace {

class PilotTest : public ::testing::TestWithParam<int> {};

TEST_P(PilotTest, FinishesTheLevel) {
  const int level = GetParam();
  test::Harness::Options o;
  o.loadRaceScene = true;
  o.seed = 11 + static_cast<uint64_t>(level);
  o.returningPlayer = "Pilot";
  test::Harness h(o);
  h.store().WriteInt("level", level);

  content::Pilot pilot;
  content::RaceReport report;
  pilot.onRace = [&](const content::RaceReport& r) { report = r; };
  // Longest stretch each runner spent down (hurt or in the water), in frames.
  std::vector<int> down, longestDown;
  const int kMaxFrames = 60 * 180 + 60 * 12;  // the race, plus menu, fly-in, countdown and result delay
  for (int frame = 0; frame < kMaxFrames && pilot.racesFinished() == 0; ++frame) {
    pilot.Tick(h.engine());
    h.Frames(1);
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->checkDis) continue;
    down.resize(gm->listPlayer.size());
    longestDown.resize(gm->listPlayer.size());
    for (size_t k = 0; k < gm->listPlayer.size(); ++k) {
      const CharMovement& r = *gm->listPlayer[k];
      // Down: knocked over and not yet put back (the player's button away, a
      // bot's steering off). A player standing put back is only waiting.
      const bool isDown = r.isBot() ? !r.isActiveAI : !gm->btnControll->isOn();
      down[k] = isDown ? down[k] + 1 : 0;
      longestDown[k] = std::max(longestDown[k], down[k]);
    }
  }
  ASSERT_EQ(pilot.racesFinished(), 1) << "level " << level + 1
                                      << " did not finish: " << content::StateDump().Next(h.engine());
  EXPECT_EQ(report.level, level + 1);
  EXPECT_LT(report.seconds, 180.0) << "level " << level + 1;
  EXPECT_FALSE(report.winner.empty());
  for (size_t k = 0; k < longestDown.size(); ++k)
    EXPECT_LT(longestDown[k], 60 * 8) << "runner " << k << " of level " << level + 1 << " stayed down";
}

// The slowed vehicles the pilot remembers are one race's: a long play would
// otherwise keep every race's, and a new vehicle built where an old one was
// would count as slowed since long ago.
TEST(PilotSlowLanesTest, AreForgottenWhenTheRaceChanges) {
  content::plan::SlowLanes slow;
  int raceA = 0, raceB = 0;
  // Keys only, never followed.
  int carA = 0, carB = 0;
  const auto* first = reinterpret_cast<const eng::Node*>(&carA);
  const auto* second = reinterpret_cast<const eng::Node*>(&carB);
  slow.KeepTo(&raceA);
  slow.since[first] = 1.0;
  slow.since[second] = 2.0;
  slow.KeepTo(&raceA);  // every plan of the same race
  EXPECT_EQ(slow.since.size(), 2u);
  slow.KeepTo(&raceB);
  EXPECT_TRUE(slow.since.empty());
  slow.since[first] = 9.0;
  slow.KeepTo(&raceB);
  EXPECT_EQ(slow.since.at(first), 9.0);
}

// A library that does not load is reported by its own tests; here it gives no levels.
int ShippedLevels() {
  try {
    return static_cast<int>(content::TrackLibrary::Shared().levels.size());
  } catch (const std::exception&) {
    return 0;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryShippedLevel, PilotTest, ::testing::Range(0, ShippedLevels()),
                         [](const auto& info) { return "Level" + std::to_string(info.param + 1); });

}  // namespace
