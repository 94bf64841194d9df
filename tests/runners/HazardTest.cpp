// What the track does to runners: car hits, the return to the checkpoint,
// water, rafts, jumps and floors.
#include <gtest/gtest.h>

#include <functional>

#include "content/RaceScene.h"
#include "content/RunnerModel.h"
#include "platform/core/Engine.h"
#include "platform/path/PathHolder.h"
#include "platform/physics/HitBox.h"
#include "race/GameManager.h"
#include "runners/ButtonControll.h"
#include "runners/CharMovement.h"
#include "support/Harness.h"
#include "track/CarController.h"
#include "track/LaneFollower.h"
#include "track/RoadController.h"

namespace {

// A road at the origin with two lanes crossing the runners' way at z = 3 and
// z = 5, each letting one car in after half a second; a player and a bot.
class HazardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    content::SetExecutionOrder();
    auto& gmObject = eng::NewObject("GameManager");
    gm = &gmObject.AddComponent<GameManager>();
    auto& button = eng::NewObject("BtnControll");
    button.AddComponent<ButtonControll>().gameManager = gm;
    gm->btnControll = &button;
    smoke = &eng::NewObject("Smoke");
    smoke->SetOn(false);
    auto& runners = eng::NewObject("Runners");
    player = &content::MakeRunner("Player", runners, *gm, false, {}, *smoke);
    bot = &content::MakeRunner("Bot", runners, *gm, true, {}, *smoke);
    bot->disWin = -0.6f;
    gm->character = player;
    gm->listBot = {bot};
    gm->listPlayer = {player, bot};

    carTemplate = eng::MakeTemplate("Car");
    auto& car = carTemplate->AddComponent<CarController>();
    (void)car;
    carTemplate->AddComponent<LaneFollower>();
    // The tag and the hit box sit on this child while CarController and LaneFollower sit on the
    // root, so a touch on the box leads to the car only through its parent.
    auto& body = eng::AddTemplateChild(*carTemplate, "Body");
    body.SetTag("Car");
    body.AddComponent<eng::HitBox>().size = {1.0f, 1.0f, 1.0f};

    auto& roadObject = eng::NewObject("Road");
    road = &roadObject.AddComponent<RoadController>();
    road->timePerTurnCar = 0.5f;
    auto& cp = eng::NewObject("CheckPoint", &roadObject);
    road->checkPoint = &cp;
    road->carContain = &eng::NewObject("Cars", &roadObject);
    road->listCarTemp = {carTemplate};
    for (float z : {3.0f, 5.0f}) {
      auto& lane = eng::NewObject("Lane", &roadObject);
      auto& path = lane.AddComponent<eng::PathHolder>();
      path.SetWorldPath({{-40, 0, z}, {40, 0, z}}, false, 0.0f);
      // Each of the three lists gets one entry per lane, so index 0 is the lane at z = 3 and index
      // 1 the lane at z = 5, in Car() and LaneSpeed() as well.
      road->listPathMove.emplace_back(&path);
      road->listSpeedLane.push_back(2.0f);
      road->listIDCar.push_back({{1}});
    }
    gm->listRoadMap = {road};
    // One frame and then 36 more run, past the 30 that timePerTurnCar's half second takes. Car()
    // reads the first car of a lane, so it must not be called before this.
    h.Frames(1);
    h.Seconds(0.6);  // both cars are in
  }

  CarController& Car(int lane) { return *road->cars()[static_cast<size_t>(lane)].listCarPerLand[0]; }
  float LaneSpeed(int lane) { return Car(lane).node().GetComponent<LaneFollower>()->speed; }
  // Puts the runner where a lane's car is: the next physics step touches.
  void Meet(CharMovement& r, int lane) { r.node().SetPosition(Car(lane).node().position()); }
  // Checks before each frame and once more after the last, so a condition that already holds costs
  // no frame and one met by the final frame still counts. A limit of 2.0 seconds gives at most 120
  // frames.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      h.Frames(1);
    }
    return done();
  }

  // Declared first so that it is destroyed last: the raw pointers below refer to objects made in
  // its engine, and carTemplate is let go while that engine still exists.
  test::Harness h;
  GameManager* gm = nullptr;
  eng::Node* smoke = nullptr;
  CharMovement* player = nullptr;
  CharMovement* bot = nullptr;
  RoadController* road = nullptr;
  std::shared_ptr<eng::Node> carTemplate;
};

TEST_F(HazardTest, ACarStopsItsLaneOnlyAndTheRunnerReturnsHalfASecondAfterItsFall) {
  bot->Move();
  bot->distanceTravelled = 10.0f;
  Meet(*bot, 0);
  // Taken while bot and car share one spot. The distance check at the end takes the straight line
  // from here to the origin off the 10 units set above, with 0.3 of slack for movement around the
  // hit and the restart.
  const eng::Vec3 hitAt = bot->node().position();
  h.Frames(2);
  ASSERT_EQ(bot->charState, CharState::HURT);
  EXPECT_EQ(bot->lockMask(), 116);
  EXPECT_FALSE(bot->isActiveAI);
  h.Seconds(0.2);
  EXPECT_FLOAT_EQ(LaneSpeed(0), 0.0f);
  EXPECT_FLOAT_EQ(LaneSpeed(1), 2.0f);
  ASSERT_TRUE(RunUntil([&] { return h.Logged("fall done"); }, 2.0));
  // 27 frames after the fall ends the bot must still be down, and 6 more make 33, so the return is
  // pinned between 0.45 and 0.55 seconds.
  h.Seconds(0.45);
  EXPECT_EQ(bot->charState, CharState::HURT);
  h.Seconds(0.1);
  // Back at the checkpoint on its own lane, running on, the lane at speed again.
  EXPECT_EQ(bot->charState, CharState::MOVE);
  EXPECT_NEAR(bot->node().position().x, -0.6f, 0.05f);
  EXPECT_NEAR(bot->node().position().z, 0.0f, 0.05f);
  EXPECT_NEAR(bot->distanceTravelled, 10.0f - eng::Distance(hitAt, {0, 0, 0}), 0.3f);
  EXPECT_FLOAT_EQ(LaneSpeed(0), 2.0f);
}

TEST_F(HazardTest, APlayerPutBackWaitsDownWithItsButtonAndASecondCarIsIgnored) {
  player->Move();
  Meet(*player, 0);
  h.Frames(2);
  ASSERT_EQ(player->charState, CharState::HURT);
  // The button going off marks the hit, and its coming back on is what the wait below takes as the
  // sign that the player has been put back.
  EXPECT_FALSE(gm->btnControll->isOn());
  Meet(*player, 1);  // a second car while down
  h.Frames(3);
  EXPECT_FLOAT_EQ(LaneSpeed(1), 2.0f);
  ASSERT_TRUE(RunUntil([&] { return gm->btnControll->isOn(); }, 3.0));
  EXPECT_EQ(player->charState, CharState::HURT);
  EXPECT_NEAR(player->node().position().z, 0.0f, 0.05f);
  EXPECT_FLOAT_EQ(LaneSpeed(0), 2.0f);
  EXPECT_EQ(h.LoggedCount("fall done"), 1u);
}

TEST_F(HazardTest, ARunnerHitWhileAlreadyDownIsStillPutBack) {
  // Standing at the checkpoint in HURT after a return, the player is hit again:
  // no fall clip plays from HURT, the return comes all the same.
  player->charState = CharState::HURT;
  Meet(*player, 0);
  h.Frames(2);
  // Both conditions are needed: nothing in this test switched the button off before the hit, so
  // the button alone could end the wait before the return has run.
  ASSERT_TRUE(RunUntil([&] { return gm->btnControll->isOn() && h.Logged("fall done"); }, 4.0));
  EXPECT_NEAR(player->node().position().z, 0.0f, 0.05f);
  EXPECT_FLOAT_EQ(LaneSpeed(0), 2.0f);
}

// A box of `tag` at `at`, solid or a trigger volume.
eng::Node& Volume(const char* tag, eng::Vec3 at, eng::Vec3 size, bool trigger, eng::Node* parent = nullptr) {
  auto& o = eng::NewObject(tag, parent);
  o.SetTag(tag);
  o.SetPosition(at);
  auto& c = o.AddComponent<eng::HitBox>();
  c.size = size;
  c.isSensor = trigger;
  return o;
}

TEST_F(HazardTest, JumpVolumesLaunchAndFloorVolumesLand) {
  Volume("Jump", {0, 0.5f, 20}, {3, 1, 0.5f}, true);
  Volume("Jump1", {0, 0.5f, 30}, {3, 1, 0.5f}, true);
  Volume("Floor", {0, 0.5f, 40}, {3, 1, 0.5f}, true);
  auto& latch = *gm->btnControll->GetComponent<ButtonControll>();
  // One row per runner: jumpZ is where its jump volume stands, and the speed after landing
  // differs, 2.0 for the player and 1.9 for the bot, though both fly at 4.5.
  struct Case {
    const char* what;
    CharMovement* runner;
    float jumpZ;
    CharState jumping;
    const char* launch;
    const char* land;
    float floorSpeed;
  };
  const Case cases[] = {{"player, Jump", player, 20, CharState::JUMP, "jump", "jumpTorun", 2.0f},
                        {"bot, Jump1", bot, 30, CharState::JUMPDU, "jumpDu", "jumpDuTorun", 1.9f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.runner->Move();
    // Set in both rounds so that the player's jump has a latch to clear and the bot's can be seen
    // to leave it alone.
    latch.isDown = true;
    gm->btnControll->SetOn(true);
    c.runner->node().SetPosition({0, 0, c.jumpZ});
    h.Frames(3);
    EXPECT_EQ(c.runner->charState, c.jumping);
    EXPECT_FLOAT_EQ(c.runner->speed, 4.5f);
    const bool isPlayer = c.runner == player;
    EXPECT_EQ(gm->btnControll->isOn(), !isPlayer);
    EXPECT_EQ(latch.isDown, !isPlayer);  // the player's latches are cleared
    c.runner->Stop();                    // ignored in the air
    EXPECT_EQ(c.runner->charState, c.jumping);
    // Drops the triggers of the run and the launch, so the exact list compared below holds only
    // what landing fires: the landing clip first, then the change to idle.
    c.runner->animator->ClearFiredTriggers();
    c.runner->node().SetPosition({0, 0, 40});
    h.Frames(3);
    EXPECT_EQ(c.runner->charState, CharState::STOP);
    EXPECT_EQ(c.runner->animator->firedTriggers(), (std::vector<std::string>{c.land, "runToidle"}));
    EXPECT_FLOAT_EQ(c.runner->speed, c.floorSpeed);
    EXPECT_TRUE(gm->btnControll->isOn());
    // Away from the volumes at z = 20, 30 and 40, so the floor is free again before the next
    // runner is put on it.
    c.runner->node().SetPosition({0, 0, 60});
    h.Frames(2);
  }
}

TEST_F(HazardTest, WaterDrownsARunnerOffTheRaftAndItComesBackToTheCheckpoint) {
  Volume("Water", {0, -0.3f, 50}, {20, 0.8f, 6}, false, &road->node());
  bot->Move();
  bot->isActiveAI = false;
  bot->node().SetPosition({0, 0, 50});
  h.Frames(3);
  EXPECT_EQ(bot->charState, CharState::STOP);
  EXPECT_FALSE(bot->isActiveAI);
  EXPECT_EQ(bot->animator->firedTriggers().back(), "fallTowater");
  EXPECT_FALSE(bot->node().GetComponent<eng::HitBox>()->enabled());
  ASSERT_TRUE(RunUntil([&] { return h.Logged("fallwater done"); }, 3.0));
  h.Seconds(0.55);
  EXPECT_EQ(bot->charState, CharState::MOVE);
  EXPECT_NEAR(bot->node().position().z, 0.0f, 0.05f);
  EXPECT_TRUE(bot->node().GetComponent<eng::HitBox>()->enabled());
}

TEST_F(HazardTest, ARaftCarriesItsRiderAndItsDistanceFollows) {
  Volume("Water", {0, -0.3f, 50}, {20, 0.8f, 20}, false, &road->node());
  auto& carrier = eng::NewObject("RaftCarrier");
  carrier.SetPosition({0, 0, 45});
  // The raft hangs under the carrier, so moving the carrier moves it; the rider is put under the
  // same carrier and travels along without a step of its own.
  Volume("Raft", {0, 0, 45}, {1.6f, 0.6f, 1.6f}, false, &carrier);
  player->Move();
  player->distanceTravelled = 30.0f;
  player->node().SetPosition({0, 0.1f, 45});
  h.Frames(2);
  ASSERT_TRUE(player->inRaft);
  EXPECT_EQ(player->node().parent(), &carrier);
  // With the runner stopped, any distance it gains comes from the raft: 80 steps of 0.05 take it
  // from 30 to 34, and its z from 45 to 49.
  player->Stop();
  for (int i = 0; i < 80; ++i) {  // the raft carries it 4.0 along +z
    carrier.SetPosition(carrier.position() + eng::Vec3(0, 0, 0.05f));
    h.Frames(1);
  }
  EXPECT_NE(player->charState, CharState::HURT);
  EXPECT_TRUE(player->inRaft);  // the water below is ignored while riding
  EXPECT_NEAR(player->distanceTravelled, 34.0f, 0.1f);
  EXPECT_NEAR(player->node().position().z, 49.0f, 0.05f);
  // Off the raft: back under the runners' parent where it was.
  player->node().SetPosition({0, 0.1f, 70});
  h.Frames(2);
  EXPECT_FALSE(player->inRaft);
  EXPECT_EQ(player->node().parent(), player->playerTransform.get());
}

}  // namespace
