// The marks over the runners: the player's ring, there all race long and on
// no bot; the leader's cone over the head even when the leader is down.
#include <gtest/gtest.h>

#include "platform/core/Visual.h"
#include "race/GameManager.h"
#include "runners/CharMovement.h"
#include "support/FixtureTrack.h"
#include "support/Harness.h"

namespace {

class RunnerMarksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h = std::make_unique<test::Harness>(test::FixtureRace());
    h->store().WriteInt("level", 1);  // a fixture level with bots
    h->Frames(1);
    h->Click("BtnStart");
    h->Seconds(7.2);
  }
  std::unique_ptr<test::Harness> h;
};

TEST_F(RunnerMarksTest, OnlyThePlayersRunnerWearsTheRingInItsColour) {
  GameManager& gm = *GameManager::instance;
  ASSERT_GE(gm.listPlayer.size(), 2u);
  for (const auto& racer : gm.listPlayer) {
    const eng::Node* ring = racer->node().FindDescendant("PlayerRing");
    if (racer.get() != gm.character.get()) {
      EXPECT_EQ(ring, nullptr) << racer->name;
      continue;
    }
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->isLive());
    std::vector<eng::Visual*> parts;
    ring->GetComponentsBelow(parts);
    ASSERT_FALSE(parts.empty());
    EXPECT_GT(parts[0]->color.b, parts[0]->color.r + 0.3f) << "the player's blue";
  }
}

TEST_F(RunnerMarksTest, TheLeadersConeStaysOverTheHeadOfALeaderWhoIsDown) {
  GameManager& gm = *GameManager::instance;
  // Everyone falls at once, so whoever leads is down.
  for (const auto& racer : gm.listPlayer) racer->Hurt();
  h->Seconds(0.6);  // well into the fall
  CharMovement* leader = nullptr;
  for (const auto& racer : gm.listPlayer)
    if (racer->firstPlaceObj && racer->firstPlaceObj->isLive()) leader = racer.get();
  ASSERT_NE(leader, nullptr);
  const eng::Node* head = leader->node().FindDescendant("Head");
  ASSERT_NE(head, nullptr);
  ASSERT_LT(head->position().y, 0.6f) << "lying on the road";
  const eng::Vec3 cone = leader->firstPlaceObj->position();
  EXPECT_NEAR(cone.x, head->position().x, 0.05f);
  EXPECT_NEAR(cone.z, head->position().z, 0.05f);
  EXPECT_NEAR(cone.y, head->position().y + 0.4f, 0.05f);
}

// Bots run 0.3 to each side of the player: a figure's width must leave two
// neighbours overlapping by no more than a hand (0.1).
TEST_F(RunnerMarksTest, NeighboursOverlapByNoMoreThanAHand) {
  GameManager& gm = *GameManager::instance;
  for (const auto& racer : gm.listPlayer) {
    const eng::Node* model = racer->node().FindDescendant("Model");
    ASSERT_NE(model, nullptr);
    std::vector<eng::Visual*> parts;
    model->GetComponentsBelow(parts);
    float lo = 1e9f, hi = -1e9f;
    for (const eng::Visual* v : parts) {
      if (!v->node().isLive()) continue;  // cosmetics not worn
      for (int corner = 0; corner < 8; ++corner) {
        const eng::Vec3 c(corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f);
        const eng::Vec3 world = v->node().ToWorldPoint(v->offset + v->rotation * (c * v->size));
        lo = std::min(lo, world.x - racer->node().position().x);
        hi = std::max(hi, world.x - racer->node().position().x);
      }
    }
    EXPECT_LE(hi - lo - 0.3f, 0.1f) << racer->name << " is " << hi - lo << " wide";
  }
}

// A car's knock throws the runner back beside the car, not under it.
TEST_F(RunnerMarksTest, AKnockedDownRunnerLiesBehindWhereItStood) {
  CharMovement& player = *GameManager::instance->character;
  const float stood = player.node().position().z;
  player.Hurt();
  h->Seconds(0.6);
  const eng::Node* body = player.node().FindDescendant("Body");
  ASSERT_NE(body, nullptr);
  EXPECT_LT(body->position().z, stood - 0.5f);
}

}  // namespace
