// Runners on the shipped segments, through physics, animation and the bots'
// steering: the jumps carry them over the traffic and set them down past it,
// the river drowns a runner that misses the raft, bots ride the raft across,
// a car knocks a runner down and its lane stops, and the finish sets off
// the fireworks and the bystanders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/TrackLibrary.h"
#include "content/TrackScene.h"
#include "platform/anim/AnimPlayer.h"
#include "support/Harness.h"
#include "track/CarController.h"
#include "track/LaneFollower.h"
#include "track/RaftShuttle.h"
#include "track/TrackFixture.h"

namespace {

constexpr RoadType kEnd = RoadType::RoadEnd;

tracktest::Field Lay(test::Harness& h, std::vector<RoadType> roads, int bots = 0) {
  const content::TrackSource source = content::SourceOf(content::TrackLibrary::Shared());
  auto field = tracktest::MakeField(h.engine(), {{"test", bots, std::move(roads)}}, source.templates);
  h.Frames(1);
  return field;
}

struct JumpCase {
  RoadType road;
  CharState jumping;
};

// The nearest a car of the segment comes to `runner`, sideways and along the track.
float NearestCar(const RoadController& road, const CharMovement& runner) {
  float best = 1e9f;
  const eng::Vec3 p = runner.node().position();
  for (const auto& lane : road.cars())
    for (const auto& car : lane.listCarPerLand) {
      if (!car || !car->node().isLive()) continue;
      const eng::Vec3 q = car->node().position();
      best = std::min(best, std::hypot(p.x - q.x, p.z - q.z));
    }
  return best;
}

TEST(TrackPlayTest, AJumpCarriesTheRunnerOverTheTrafficAndSetsItDownPastIt) {
  const JumpCase cases[] = {{RoadType::RoadJump, CharState::JUMP}, {RoadType::RoadJump1, CharState::JUMPDU}};
  for (const JumpCase& c : cases) {
    // Setting off at every moment of a round of the traffic: cars pass
    // under some of the jumps and never reach the runner.
    float closest = 1e9f;
    for (int quarter = 24; quarter <= 64; ++quarter) {
      SCOPED_TRACE(testing::Message() << RoadTypeName(static_cast<int>(c.road)) << " after " << quarter * 0.25 << " s");
      test::Harness h;
      auto field = Lay(h, {c.road, kEnd});
      CharMovement& runner = *field.player;
      const RoadController& road = *field.director->listRoadMap[0];
      const eng::Vec3 origin = road.node().position();
      h.Seconds(quarter * 0.25);
      runner.Move();
      bool jumped = false, hurt = false;
      for (int frame = 0; frame < 600 && !(jumped && runner.charState == CharState::STOP); ++frame) {
        h.Frames(1);
        const bool inAir = runner.charState == c.jumping;
        jumped = jumped || inAir;
        hurt = hurt || runner.charState == CharState::HURT;
        if (inAir) closest = std::min(closest, NearestCar(road, runner));
      }
      EXPECT_TRUE(jumped);
      EXPECT_FALSE(hurt);
      ASSERT_EQ(runner.charState, CharState::STOP);
      const eng::Vec3 p = runner.node().position();
      EXPECT_NEAR(p.y, 0.0f, 0.15f);  // on the ground again
      EXPECT_GT(p.z - origin.z, 1.0f);
      EXPECT_LT(p.z - origin.z, 2.7f);
    }
    EXPECT_LT(closest, 0.5f) << "no car passed under a jump";
  }
}

TEST(TrackPlayTest, ARunnerThatMissesTheRaftFallsInAndIsPutBackOnTheNearBank) {
  test::Harness h;
  auto field = Lay(h, {RoadType::WaterLane, kEnd});
  CharMovement& runner = *field.player;
  const eng::Vec3 checkpoint = field.director->listRoadMap[0]->checkPoint->position();
  // The raft leaves the near bank after 2 s; the runner gets to the water
  // about 3.4 s after it sets off.
  h.Seconds(1.0);
  runner.Move();
  bool fell = false;
  for (int frame = 0; frame < 900 && !h.Logged("fallwater done"); ++frame) {
    h.Frames(1);
    fell = fell || (runner.charState == CharState::STOP && !runner.inRaft);
  }
  ASSERT_TRUE(h.Logged("fallwater done"));
  EXPECT_TRUE(fell);
  h.Seconds(1.0);
  EXPECT_NEAR(eng::Distance(runner.node().position(), checkpoint), 0.0f, 1e-3f);
}

TEST(TrackPlayTest, BotsWaitForTheRaftRideItAcrossAndGetOffAtTheFarBank) {
  // Whatever the raft is doing when the race starts.
  for (int delay = 0; delay < 12; ++delay) {
    SCOPED_TRACE(testing::Message() << "start after " << delay << " s");
    test::Harness h;
    auto field = Lay(h, {RoadType::WaterLane, kEnd}, 4);
    GameManager& gm = *field.director;
    gm.checkDis = false;  // no finish: every bot is to cross
    const float farBank = gm.listRoadMap[0]->node().position().z + 5.8f;
    h.Seconds(delay);
    gm.StartGame();
    std::vector<bool> rode(4, false), across(4, false);
    for (int frame = 0; frame < 60 * 60 && std::count(across.begin(), across.end(), true) < 4; ++frame) {
      h.Frames(1);
      for (size_t k = 0; k < 4; ++k) {
        const CharMovement& bot = *field.bots[k];
        rode[k] = rode[k] || bot.inRaft;
        across[k] = across[k] || (bot.node().position().z > farBank + 0.6f && !bot.inRaft);
      }
    }
    EXPECT_EQ(rode, std::vector<bool>(4, true));
    EXPECT_EQ(across, std::vector<bool>(4, true));
    EXPECT_EQ(h.LoggedCount("fallwater done"), 0u);
  }
}

TEST(TrackPlayTest, ACarKnocksARunnerDownItsLaneStopsAndBothGoOnAfterTheReturn) {
  test::Harness h;
  auto field = Lay(h, {RoadType::RoadStraigh1Lane, kEnd});
  CharMovement& runner = *field.player;
  RoadController& road = *field.director->listRoadMap[0];
  const eng::Vec3 checkpoint = road.checkPoint->position();
  // Standing in the middle of the lane.
  runner.node().SetPosition(road.node().position());
  int frame = 0;
  for (; frame < 60 * 30 && runner.charState != CharState::HURT; ++frame) h.Frames(1);
  ASSERT_EQ(runner.charState, CharState::HURT);
  h.Seconds(0.5);
  for (const auto& car : road.cars()[0].listCarPerLand)
    EXPECT_EQ(car->node().GetComponent<LaneFollower>()->speed, 0.0f);
  for (frame = 0; frame < 600 && !h.Logged("fall done"); ++frame) h.Frames(1);
  h.Seconds(0.6);
  EXPECT_NEAR(eng::Distance(runner.node().position(), checkpoint), 0.0f, 1e-3f);
  for (const auto& car : road.cars()[0].listCarPerLand)
    EXPECT_EQ(car->node().GetComponent<LaneFollower>()->speed, road.listSpeedLane[0]);
}

TEST(TrackPlayTest, TheFinishSetsOffTheFireworksAndTheBystandersCheer) {
  test::Harness h;
  auto field = Lay(h, {kEnd});
  field.player->Move();
  for (int frame = 0; frame < 600 && field.director->checkDis; ++frame) h.Frames(1);
  ASSERT_FALSE(field.director->checkDis);
  const auto fireworks = eng::AllTagged("fireWork");
  ASSERT_FALSE(fireworks.empty());
  for (const eng::Node* f : fireworks) EXPECT_EQ(f->scaleInParent(), eng::Vec3(1.6f));
  const std::vector<eng::Node*> fans = eng::AllTagged("botEnd");
  ASSERT_FALSE(fans.empty());
  std::vector<float> ground;
  for (const eng::Node* fan : fans) ground.push_back(fan->position().y);
  h.Seconds(0.3);
  for (size_t i = 0; i < fans.size(); ++i) {
    EXPECT_EQ(fans[i]->GetComponent<eng::AnimPlayer>()->StateName(), "Cheer");
    EXPECT_GT(fans[i]->position().y, ground[i] + 0.05f);  // hopping
  }
}

}  // namespace
