// The player is never lost: over the pilot's whole races of the levels with
// an overpass and a busy finish, the camera sees most of the player's points
// on every frame once what is in the way has faded, something did stand in
// the way (or the test would prove nothing), and the ring stays under the
// body through knock-downs, jumps, rails and rafts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/Pilot.h"
#include "platform/core/SightKeeper.h"
#include "race/GameManager.h"
#include "support/Harness.h"

namespace {

class PlayerSightTest : public ::testing::TestWithParam<int> {};

TEST_P(PlayerSightTest, ThePilotsRaceNeverHidesThePlayer) {
  const int level = GetParam();
  test::Harness::Options o;
  o.loadRaceScene = true;
  o.seed = 11 + static_cast<uint64_t>(level - 1);
  o.returningPlayer = "Pilot";
  test::Harness h(o);
  h.store().WriteInt("level", level - 1);

  content::Pilot pilot;
  float lowest = 1.0f;
  int coveredFrames = 0, racingFrames = 0;
  float ringFromBody = 0.0f;
  for (int frame = 0; frame < 60 * 200 && pilot.racesFinished() == 0; ++frame) {
    pilot.Tick(h.engine());
    h.Frames(1);
    GameManager* gm = GameManager::instance.get();
    eng::Node* camera = h.engine().FirstTagged("RaceCamera");
    if (!gm || !gm->character || !camera || !gm->btnControll || !gm->btnControll->isLive()) continue;
    const auto* sight = camera->GetComponent<eng::SightKeeper>();
    ASSERT_NE(sight, nullptr);
    ++racingFrames;
    lowest = std::min(lowest, sight->visibleFraction());
    coveredFrames += sight->covered() ? 1 : 0;
    const eng::Node& runner = gm->character->node();
    const eng::Node* ring = runner.FindDescendant("PlayerRing");
    const eng::Node* body = runner.FindDescendant("Body");
    ASSERT_TRUE(ring && body);
    const eng::Vec3 d = ring->position() - body->position();
    ringFromBody = std::max(ringFromBody, std::sqrt(d.x * d.x + d.z * d.z));
  }
  RecordProperty("lowestVisible", std::to_string(lowest));
  RecordProperty("coveredFrames", coveredFrames);
  ASSERT_EQ(pilot.racesFinished(), 1) << "level " << level << " did not finish";
  ASSERT_GT(racingFrames, 600);
  EXPECT_GT(coveredFrames, 0) << "nothing ever stood between the camera and the player on level " << level;
  EXPECT_GE(lowest, 0.6f) << "level " << level;
  EXPECT_LT(ringFromBody, 0.05f) << "level " << level;
}

// The levels whose overpass stands late on the track, near a busy finish.
INSTANTIATE_TEST_SUITE_P(OverpassLevels, PlayerSightTest, ::testing::Values(18, 31, 37, 38),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
