// The player is never lost: over the pilot's whole races of the levels with
// an overpass and a busy field, the camera sees most of the player's points
// on every frame once what is in the way has faded, something did stand in
// the way (or the test would prove nothing), and the ring stays under the
// body through knock-downs, jumps, rails and rafts.
//
// Every shipped level, for a check by hand (a second or two):
//   CR_SIGHT_EVERY_LEVEL=1 crossing-rush-tests --gtest_filter='*EveryLevel*'
// prints "level N: lowest playerVisible V" per level.
//
// The sight keeper's shortcuts (what it leaves unread because it cannot have
// come into the way since the last look) give, frame by frame, what reading
// everything gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/Pilot.h"
#include "platform/core/RenderList.h"
#include "platform/core/SightKeeper.h"
#include "race/GameManager.h"
#include "support/Harness.h"

namespace {

// What the sight keeper answered on one frame, and what it left faded.
struct Reading {
  float visible = 1.0f;
  bool covered = false;
  float ground = 0.0f;
  int faded = 0;  // shapes drawn see-through
  double fades = 0.0;
  bool operator==(const Reading&) const = default;
};

struct Race {
  bool finished = false;
  int racingFrames = 0;
  int coveredFrames = 0;
  float lowest = 1.0f;
  int lowestFrame = -1;
  std::string hiding;  // what hid the player on the worst frame
  float ringFromBody = 0.0f;
  int raftFrames = 0;
  float ringUnderDeck = 0.0f;     // how far below the runner's feet the ring lay on a raft
  std::vector<Reading> readings;  // every frame from the race camera's first
};

std::string PathOf(const eng::Node& n) {
  std::string path = n.name();
  for (const eng::Node* p = n.parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

Race PilotRace(int level, bool exhaustive = false) {
  test::Harness::Options o;
  o.loadRaceScene = true;
  o.seed = 11 + static_cast<uint64_t>(level - 1);
  o.returningPlayer = "Pilot";
  test::Harness h(o);
  h.store().WriteInt("level", level - 1);

  Race race;
  content::Pilot pilot;
  std::vector<const eng::Visual*> blocking;
  for (int frame = 0; frame < 60 * 200 && pilot.racesFinished() == 0; ++frame) {
    pilot.Tick(h.engine());
    eng::Node* camera = h.engine().FirstTagged("RaceCamera");
    auto* keeper = camera ? camera->GetComponent<eng::SightKeeper>() : nullptr;
    if (keeper) keeper->exhaustive = exhaustive;
    h.Frames(1);
    if (keeper) {
      Reading r{keeper->visibleFraction(), keeper->covered(), keeper->groundHeight()};
      for (const eng::Visual* v : h.engine().GetSystem<eng::RenderList>().meshes()) {
        r.faded += v->fade < 1.0f ? 1 : 0;
        r.fades += v->fade;
      }
      race.readings.push_back(r);
    }
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->character || !camera || !gm->btnControll || !gm->btnControll->isLive()) continue;
    const auto* sight = camera->GetComponent<eng::SightKeeper>();
    if (!sight) {
      ADD_FAILURE() << "the race camera keeps nothing in sight";
      return race;
    }
    ++race.racingFrames;
    race.coveredFrames += sight->covered() ? 1 : 0;
    if (sight->visibleFraction() < race.lowest) {
      race.lowest = sight->visibleFraction();
      race.lowestFrame = frame;
      blocking.clear();
      sight->BlockingShapes(blocking);
      race.hiding.clear();
      for (const eng::Visual* v : blocking) race.hiding += " " + PathOf(v->node());
    }
    const eng::Node& runner = gm->character->node();
    const eng::Node* ring = runner.FindDescendant("PlayerRing");
    const eng::Node* body = runner.FindDescendant("Body");
    if (!ring || !body) {
      ADD_FAILURE() << "the player has no ring or no body";
      return race;
    }
    const eng::Vec3 d = ring->position() - body->position();
    race.ringFromBody = std::max(race.ringFromBody, std::sqrt(d.x * d.x + d.z * d.z));
    if (gm->character->inRaft) {
      ++race.raftFrames;
      race.ringUnderDeck = std::max(race.ringUnderDeck, runner.position().y - ring->position().y);
    }
  }
  race.finished = pilot.racesFinished() == 1;
  return race;
}

class PlayerSightTest : public ::testing::TestWithParam<int> {};

TEST_P(PlayerSightTest, ThePilotsRaceNeverHidesThePlayer) {
  const int level = GetParam();
  const Race race = PilotRace(level);
  RecordProperty("lowestVisible", std::to_string(race.lowest));
  RecordProperty("coveredFrames", race.coveredFrames);
  ASSERT_TRUE(race.finished) << "level " << level << " did not finish";
  ASSERT_GT(race.racingFrames, 600);
  EXPECT_GT(race.coveredFrames, 0) << "nothing ever stood between the camera and the player on level " << level;
  EXPECT_GE(race.lowest, 0.6f) << "level " << level << ", frame " << race.lowestFrame << ", hidden by" << race.hiding;
  EXPECT_LT(race.ringFromBody, 0.05f) << "level " << level;
  // On a raft the ring lies on its deck, not on the water under the logs.
  if (level == 34) {
    EXPECT_GT(race.raftFrames, 60) << "the player rode no raft on level 34";
  }
  EXPECT_LT(race.ringUnderDeck, 0.01f) << "level " << level << ", on a raft";
}

// An overpass late on the track near a busy finish (18, 31, 37, 38, 40), and
// the bots beside the player knocked over across its lines (34, 40), and a
// river crossed on a raft (34).
INSTANTIATE_TEST_SUITE_P(OverpassAndCrowdLevels, PlayerSightTest, ::testing::Values(18, 31, 34, 37, 38, 40),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// Level 40's overpass with bots knocked over beside the player, and level
// 34's raft, field and crowd.
TEST(PlayerSightShortcuts, GiveWhatReadingEverythingGivesOnEveryFrame) {
  for (int level : {34, 40}) {
    const Race quick = PilotRace(level), full = PilotRace(level, true);
    ASSERT_TRUE(quick.finished && full.finished) << "level " << level;
    ASSERT_EQ(quick.readings.size(), full.readings.size()) << "level " << level;
    int fadedFrames = 0;
    for (size_t f = 0; f < full.readings.size(); ++f) {
      const Reading &a = quick.readings[f], &b = full.readings[f];
      fadedFrames += b.faded > 0 ? 1 : 0;
      ASSERT_TRUE(a == b) << "level " << level << ", frame " << f << ": visible " << a.visible << " against "
                          << b.visible << ", covered " << a.covered << " against " << b.covered << ", ground "
                          << a.ground << " against " << b.ground << ", " << a.faded << " shapes faded against "
                          << b.faded;
    }
    EXPECT_GT(fadedFrames, 60) << "level " << level << ": too little faded to tell the two apart";
  }
}

class EveryLevel : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevel, LowestPlayerVisible) {
  const int level = GetParam();
  const Race race = PilotRace(level);
  if (race.lowestFrame < 0)
    std::printf("level %d: lowest playerVisible 1.000 (%d frames raced, %d covered)\n", level, race.racingFrames,
                race.coveredFrames);
  else
    std::printf("level %d: lowest playerVisible %.3f (at frame %d; %d frames raced, %d covered), hidden by%s\n", level,
                race.lowest, race.lowestFrame, race.racingFrames, race.coveredFrames, race.hiding.c_str());
  EXPECT_TRUE(race.finished) << "level " << level;
  EXPECT_GE(race.lowest, 0.6f) << "level " << level;
}

// Only when asked for: the suite's own levels above are what CI runs.
std::vector<int> EveryLevelWhenAsked() {
  std::vector<int> levels;
  if (std::getenv("CR_SIGHT_EVERY_LEVEL"))
    for (int level = 1; level <= 40; ++level) levels.push_back(level);
  return levels;
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EveryLevel);
INSTANTIATE_TEST_SUITE_P(Shipped, EveryLevel, ::testing::ValuesIn(EveryLevelWhenAsked()),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
