// The finish and the result screen: who finishes, what the finish does to
// the others and the camera, the celebration, the standings and the rewards.
#include <gtest/gtest.h>

#include "platform/anim/AnimPlayer.h"
#include "platform/core/RenderList.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/Tween.h"
#include "profile/TimePlay.h"
#include "race/GameManager.h"
#include "runners/CameraFollow.h"
#include "support/FixtureTrack.h"
#include "support/Harness.h"
#include "platform/physics/HitBox.h"
#include "track/CarController.h"
#include "track/LevelController.h"
#include "track/RoadController.h"

namespace {

class FinishTest : public ::testing::Test {
 protected:
  void SetUp() override { StartRace(0); }

  // A returning player's launch, its progress at fixture level `level`.
  void Launch(int level) {
    h.reset();
    test::Harness::Options o = test::FixtureRace();
    h = std::make_unique<test::Harness>(o);
    h->store().WriteInt("level", level);
  }

  // A race of fixture level `level` (1 bot on level 0, 4 on level 1), at the start.
  void StartRace(int level, int raceCounter = 0) {
    Launch(level);
    h->Frames(1);
    TimePlay::instance->time = raceCounter;
    h->Click("BtnStart");
    h->Seconds(7.2);  // fly-in, countdown, the bots' second
    ASSERT_TRUE(h->Find("BtnControll")->isLive());
    for (const auto& r : gm().listPlayer) Hold(*r);
  }
  GameManager& gm() { return *GameManager::instance; }
  eng::Vec3 Win() { return gm().listRoadMap.back()->winPoint->position(); }
  // Stands a runner still, out of its steering's reach.
  void Hold(CharMovement& r) {
    r.isActiveAI = false;
    r.Stop();
  }
  void Place(CharMovement& r, eng::Vec3 offset) { r.node().SetPosition(Win() + offset); }
  // A car of the first segment's lane drives into the runner where it stands.
  void KnockDown(CharMovement& r) {
    auto& car = eng::NewObject("Car");
    car.AddComponent<CarController>().checkPoint = gm().listRoadMap.front()->checkPoint;
    auto& body = eng::NewObject("Body", &car);
    body.SetTag("Car");
    body.AddComponent<eng::HitBox>().size = {1.0f, 1.0f, 1.0f};
    car.SetPosition(r.node().position());
  }
  std::unique_ptr<test::Harness> h;
};

TEST_F(FinishTest, ThePlayerFinishesWithinReachAndOnlyOnce) {
  CharMovement& player = *gm().listPlayer[0];
  CharMovement& bot = *gm().listPlayer[1];
  Place(player, {0, 0, -0.25f});
  h->Frames(2);
  EXPECT_TRUE(gm().checkDis);
  Place(player, {0, 0, -0.15f});
  Place(bot, {0.3f, 0, -0.1f});
  h->Frames(1);
  EXPECT_FALSE(gm().checkDis);
  EXPECT_EQ(gm().winner.get(), &player);
  EXPECT_FALSE(h->Find("BtnControll")->isOn());
  EXPECT_FALSE(bot.isActiveAI);
  // Fireworks and bystanders come to life; the player's camera keeps following.
  EXPECT_TRUE(gm().raceCamera->GetComponent<CameraFollow>()->enabled());
  EXPECT_EQ(player.animator->firedTriggers().back(), "win");
  h->Frames(10);
  EXPECT_EQ(gm().winner.get(), &player);
}

TEST_F(FinishTest, ABotFinishesWithinItsLaneOffsetAndTheCameraFliesToIt) {
  StartRace(1);
  CharMovement& bot = *gm().listPlayer[4];
  ASSERT_FLOAT_EQ(bot.disWin, -0.6f);
  Place(bot, {-0.6f, 0, -0.55f});  // 0.81 away
  h->Frames(2);
  EXPECT_TRUE(gm().checkDis);
  Place(bot, {-0.6f, 0, -0.5f});  // 0.78 away
  h->Frames(1);
  ASSERT_EQ(gm().winner.get(), &bot);
  EXPECT_EQ(bot.animator->firedTriggers().back(), "win");
  EXPECT_FALSE(gm().raceCamera->GetComponent<CameraFollow>()->enabled());
  const eng::Vec3 target = bot.node().position() + CameraFollow::kOffset;
  h->Seconds(2.05);
  EXPECT_LT(eng::Distance(gm().raceCamera->position(), target), 1e-3f);
}

TEST_F(FinishTest, ARunnerDownWhenTheRaceIsWonIsPutBackAndStands) {
  for (const bool botDown : {true, false}) {
    SCOPED_TRACE(botDown ? "a bot down, the player wins" : "the player down, a bot wins");
    StartRace(0);
    CharMovement& player = *gm().listPlayer[0];
    CharMovement& bot = *gm().listPlayer[1];
    CharMovement& down = botDown ? bot : player;
    if (botDown) {
      bot.Move();
    } else {
      h->Press("BtnControll");
      h->Frames(1);
    }
    KnockDown(down);
    h->Frames(2);
    ASSERT_EQ(down.charState, CharState::HURT);
    // The fall is over and the runner is due back at its checkpoint when the
    // race is won.
    const size_t falls = h->LoggedCount("fall done");
    for (int i = 0; i < 180 && h->LoggedCount("fall done") == falls; ++i) h->Frames(1);
    ASSERT_GT(h->LoggedCount("fall done"), falls);
    Place(botDown ? player : bot, {botDown ? 0.0f : 0.3f, 0, 0});
    h->Frames(1);
    ASSERT_EQ(gm().winner.get(), botDown ? &player : &bot);
    // Put back, and standing there from then on.
    h->Seconds(1.5);
    EXPECT_FALSE(down.hurtLatch());
    EXPECT_NEAR(down.node().position().z, gm().listRoadMap.front()->checkPoint->position().z, 0.05f);
    EXPECT_NE(down.charState, CharState::MOVE);
    EXPECT_FALSE(down.isActiveAI);
    EXPECT_FALSE(h->Find("BtnControll")->isOn());
  }
}

TEST_F(FinishTest, TheCelebrationFollowsTheStoredIndexAndFallsBackToTheFirst) {
  const std::pair<int, const char*> cases[] = {{0, "win"},    {1, "winCl1"}, {3, "winCl3"},
                                               {4, "winCl4"}, {5, "win"},    {-2, "win"}};
  for (auto [index, trigger] : cases) {
    SCOPED_TRACE(index);
    StartRace(0);
    h->store().WriteInt("WinCelebration", index);
    CharMovement& player = *gm().listPlayer[0];
    Place(player, {0, 0, -0.1f});
    h->Frames(1);
    ASSERT_EQ(gm().winner.get(), &player);
    EXPECT_EQ(player.animator->firedTriggers().back(), trigger);
    // The winner faces the camera behind it and keeps that pose.
    h->Frames(5);
    EXPECT_NEAR(player.node().forward().z, -1.0f, 1e-3f);
  }
}

TEST_F(FinishTest, TheResultComesFourSecondsLaterAndAWinPaysAndAdvances) {
  h->store().WriteInt("coin", 120);
  CharMovement& player = *gm().listPlayer[0];
  CharMovement& bot = *gm().listPlayer[1];
  Place(bot, {0.3f, 0, 0.05f});  // closer to its point than the player will be
  Place(player, {0, 0, -0.18f});
  h->Frames(1);
  ASSERT_EQ(gm().winner.get(), &player);
  h->Seconds(3.9);
  EXPECT_FALSE(h->Find("PanelEnd")->isLive());
  h->Seconds(0.15);
  ASSERT_TRUE(h->Find("PanelEnd")->isLive());
  EXPECT_EQ(h->store().ReadInt("coin"), 220);
  EXPECT_EQ(h->store().ReadInt("level"), 1);
  EXPECT_TRUE(h->Find("ObjWin")->isOn());
  EXPECT_TRUE(h->Find("BtnNext")->isOn());
  EXPECT_FALSE(h->Find("BtnReplay")->isOn());
  EXPECT_EQ(gm().txtCoin->text, "220");
  // The finisher heads the board although the bot stood nearer its point.
  auto row = [&](int k) { return gm().listRank[static_cast<size_t>(k)]; };
  EXPECT_EQ(row(0).label->text, "1. Rowan");
  EXPECT_TRUE(row(0).highlight->isOn());
  EXPECT_EQ(row(1).label->text, "2. " + bot.name);
  EXPECT_FALSE(row(1).highlight->isOn());
  EXPECT_FALSE(row(2).row->isOn());
  EXPECT_EQ(gm().leaderBoard->extent, eng::Vec2(877, 547));
  EXPECT_FALSE(h->Find("PopUpRate")->isOn());
}

TEST_F(FinishTest, AWinAfterALevelPickAdvancesThePick) {
  Launch(0);
  h->store().WriteInt("levelChoose", 1);
  h->Frames(1);
  TimePlay::instance->isClickLevel = true;
  TimePlay::instance->time = 1;
  GameManager::instance->Replay();  // the picked level, straight into the race
  h->Frames(3);
  h->Seconds(7.2);
  ASSERT_EQ(gm().listPlayer.size(), 5u);  // fixture level 2 has four bots
  for (const auto& r : gm().listPlayer) Hold(*r);
  Place(*gm().listPlayer[0], {0, 0, 0});
  h->Seconds(4.2);
  ASSERT_TRUE(h->Find("PanelEnd")->isLive());
  EXPECT_EQ(h->store().ReadInt("levelChoose"), 2);
  EXPECT_EQ(h->store().ReadInt("level"), 1);  // raised to the pick at the start, not advanced
  EXPECT_EQ(h->store().ReadInt("coin"), 100);
}

TEST_F(FinishTest, ALossPaysNothingAndOffersAReplay) {
  h->store().WriteInt("coin", 40);
  CharMovement& bot = *gm().listPlayer[1];
  Place(bot, {0.3f, 0, 0});
  h->Seconds(4.2);
  ASSERT_TRUE(h->Find("PanelEnd")->isLive());
  EXPECT_EQ(h->store().ReadInt("coin"), 40);
  EXPECT_EQ(h->store().ReadInt("level"), 0);
  EXPECT_TRUE(h->Find("ObjLose")->isOn());
  EXPECT_FALSE(h->Find("BtnNext")->isOn());
  EXPECT_TRUE(h->Find("BtnReplay")->isOn());
  EXPECT_EQ(gm().listRank[0].label->text, "1. " + bot.name);
  EXPECT_TRUE(gm().listRank[1].highlight->isOn());  // the player's row
}

TEST_F(FinishTest, TheRatePromptComesOnlyOnTheFirstReloadedRace) {
  for (int counter : {0, 1, 2}) {
    SCOPED_TRACE(counter);
    StartRace(0, counter);
    Place(*gm().listPlayer[0], {0, 0, 0});
    h->Seconds(4.2);
    EXPECT_EQ(h->Find("PopUpRate")->isOn(), counter == 1);
    if (counter == 1) {
      h->Click("BtnRate");
      h->Frames(1);
      EXPECT_EQ(h->engine().app.lastOpened(), "https://crossingrush.game/rate?app=com.crossingrush.game");
      EXPECT_FALSE(h->Find("PopUpRate")->isOn());
    }
  }
}

TEST_F(FinishTest, WinningTheLastLevelShowsTheFinishedPopupNextTime) {
  StartRace(2);  // the fixture's last level, no bots
  ASSERT_EQ(gm().listPlayer.size(), 1u);
  EXPECT_EQ(gm().leaderBoard->extent, eng::Vec2(877, 210));  // the scene size, one row
  Place(*gm().listPlayer[0], {0, 0, 0});
  h->Seconds(4.2);
  EXPECT_EQ(h->store().ReadInt("level"), 3);
  h->Click("BtnNext");
  h->Frames(3);
  EXPECT_TRUE(h->Find("PopUpFinish")->isLive());
  EXPECT_TRUE(GameManager::instance->listPlayer.empty());
  h->Click("BtnStepBack");
  h->Frames(3);
  EXPECT_EQ(h->store().ReadInt("level"), 2);
  EXPECT_FALSE(h->Find("PopUpFinish")->isLive());
}

TEST_F(FinishTest, TheLeaderMarkerFollowsWhoeverIsNearest) {
  StartRace(1);
  ASSERT_EQ(gm().listPlayer.size(), 5u);
  EXPECT_EQ(gm().leaderBoard->extent, eng::Vec2(877, 904));
  const auto expectCrownOn = [this](size_t leader) {
    for (size_t k = 0; k < 5; ++k) EXPECT_EQ(gm().listPlayer[k]->firstPlaceObj->isOn(), k == leader) << k;
  };
  Place(*gm().listPlayer[3], {0.6f, 0, -3});
  h->Frames(2);  // the director marks from the distances the runners measured
  expectCrownOn(3);
  // A new leader takes the crown from the old one.
  Place(*gm().listPlayer[1], {0.6f, 0, -1.5f});
  h->Frames(2);
  expectCrownOn(1);
  // While the leader holds, nothing is switched: the crown's shape stays in
  // the drawing list instead of leaving it and coming back every frame.
  const uint64_t drawn = h->engine().GetSystem<eng::RenderList>().version();
  h->Frames(5);
  EXPECT_EQ(h->engine().GetSystem<eng::RenderList>().version(), drawn);
  expectCrownOn(1);
}

}  // namespace
