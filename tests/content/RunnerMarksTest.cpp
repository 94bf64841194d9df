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
    test::Harness::Options o;
    o.loadRaceScene = true;
    o.track = test::FixtureTrack();
    o.returningPlayer = "Rowan";
    h = std::make_unique<test::Harness>(o);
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

}  // namespace
