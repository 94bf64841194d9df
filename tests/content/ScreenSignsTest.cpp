// What the screens say: the settings panel is "PAUSED" with RESUME over a
// race and "SETTINGS" with CLOSE from the menu; "GO!" shows for half a
// second once the countdown runs out, after the race has started.
#include <gtest/gtest.h>

#include "platform/core/Visual.h"
#include "platform/ui/Graphic.h"
#include "race/GameManager.h"
#include "track/RoadController.h"
#include "support/FixtureTrack.h"
#include "support/Harness.h"

namespace {

class ScreenSignsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h = std::make_unique<test::Harness>(test::FixtureRace());
    h->Frames(1);
  }
  std::string TextBelow(const std::string& node, const std::string& child) {
    eng::Node* n = h->Find(node);
    eng::Node* c = n ? n->FindDescendant(child) : nullptr;
    const eng::Text* t = c ? c->GetComponent<eng::Text>() : nullptr;
    return t ? t->text : "(none)";
  }
  std::unique_ptr<test::Harness> h;
};

TEST_F(ScreenSignsTest, TheSettingsPanelSaysWhetherItPausesARace) {
  h->Click("BtnSettings");
  h->Frames(2);
  EXPECT_EQ(TextBelow("CardSetting", "Caption"), "SETTINGS");
  EXPECT_EQ(TextBelow("BtnResume", "Label"), "CLOSE");
  h->Click("BtnResume");
  h->Click("BtnStart");
  h->Seconds(7.5);
  h->Click("BtnPause");
  h->Frames(2);
  EXPECT_EQ(TextBelow("CardSetting", "Caption"), "PAUSED");
  EXPECT_EQ(TextBelow("BtnResume", "Label"), "RESUME");
}

TEST_F(ScreenSignsTest, GoShowsForHalfASecondOnceTheRaceHasStarted) {
  h->Click("BtnStart");
  eng::Node* go = h->Find("TxtGo");
  ASSERT_NE(go, nullptr);
  int shownFrames = 0;
  bool shownBeforeStart = false;
  for (int i = 0; i < 60 * 8; ++i) {
    h->Frames(1);
    const bool started = h->Find("BtnControll")->isLive();
    if (go->isLive()) {
      ++shownFrames;
      if (!started) shownBeforeStart = true;
    }
  }
  EXPECT_FALSE(shownBeforeStart);
  EXPECT_NEAR(shownFrames, 30, 2);
}

TEST_F(ScreenSignsTest, FinishShowsAsTheFirstRunnerReachesTheFinishForTwoSeconds) {
  h->Click("BtnStart");
  h->Seconds(7.5);
  eng::Node* banner = h->Find("TxtFinish");
  ASSERT_NE(banner, nullptr);
  EXPECT_FALSE(banner->isLive());
  GameManager& gm = *GameManager::instance;
  gm.character->node().SetPosition(gm.listRoadMap.back()->winPoint->position());
  int shownFrames = 0;
  for (int i = 0; i < 60 * 4; ++i) {
    h->Frames(1);
    if (banner->isLive()) ++shownFrames;
  }
  EXPECT_TRUE(gm.winner);
  EXPECT_NEAR(shownFrames, 120, 2);
}

}  // namespace

namespace {

// Every level won: the popup stands over the finish segment's scenery, not
// over an empty world, and nothing of a race comes with it.
TEST(FinishedSceneryTest, TheEveryLevelWonPopupStandsOverTheFinishScenery) {
  test::Harness::Options o;
  o.loadRaceScene = true;
  o.returningPlayer = "Rowan";
  test::Harness h(o);
  h.store().WriteInt("level", 40);  // past the shipped catalogue
  h.Frames(2);
  ASSERT_TRUE(h.Find("PopUpFinish")->isLive());
  const eng::Node* scenery = h.Find("FinishedScenery");
  ASSERT_NE(scenery, nullptr);
  std::vector<eng::Visual*> looks;
  scenery->GetComponentsBelow(looks);
  EXPECT_GT(looks.size(), 50u);
  EXPECT_TRUE(GameManager::instance->listRoadMap.empty());
  EXPECT_TRUE(h.engine().AllTagged("Car").empty()) << "scenery only";
}

}  // namespace
