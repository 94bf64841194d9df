// The screens' motion as a player meets it: opening the shop cross-fades the
// menu out under it while the shop's controls take presses from its first
// frame, a closed popup fades out, and a win's pay and the rewarded video's coins fly to the result's
// counter from the reward that paid them (none with reduced motion, none for
// a race lost).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/ui/UIMotion.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UiScene.h"
#include "profile/GameData.h"
#include "race/GameManager.h"
#include "runners/CharMovement.h"
#include "support/FixtureTrack.h"
#include "support/Harness.h"
#include "support/RaceMoves.h"
#include "track/RoadController.h"

namespace {

class ScreenMotionTest : public ::testing::Test {
 protected:
  void Launch() {
    h.reset();
    h = std::make_unique<test::Harness>(test::FixtureRace());
    h->Frames(1);
  }
  eng::UIMotion& motion() { return h->engine().GetSystem<eng::UIMotion>(); }
  eng::UIRect& Rect(const std::string& name) { return *h->Get(name).GetComponent<eng::UIRect>(); }
  bool Live(const std::string& name) {
    eng::Node* o = h->Find(name);
    return o && o->isLive();
  }
  // The race of fixture level 0 run until someone wins it: the player or its bot.
  void Finish(bool win) {
    test::StartAndHoldRunners(*h);
    GameManager& gm = *GameManager::instance;
    auto first = std::find_if(gm.listPlayer.begin(), gm.listPlayer.end(),
                              [win](const auto& r) { return r->isBot() != win; });
    ASSERT_NE(first, gm.listPlayer.end());
    test::PutPastFinish(**first);
  }
  // What flew over `frames` frames: the most sprites in the air at once, where
  // the first one was first seen and where the last one was last seen.
  struct Seen {
    int most = 0;
    eng::Vec2 first{0.0f}, last{0.0f};
  };
  Seen WatchFlights(int frames) {
    Seen seen;
    for (int k = 0; k < frames; ++k) {
      h->Frames(1);
      const auto flying = motion().Flying();
      if (flying.empty()) continue;
      if (seen.most == 0) seen.first = flying.front().centre;
      seen.most = std::max(seen.most, static_cast<int>(flying.size()));
      seen.last = flying.back().centre;
    }
    return seen;
  }
  eng::Vec2 ResultCoin() {
    return h->Get("CoinRow").FindDescendant("CoinIcon")->GetComponent<eng::UIRect>()->CanvasRect().center();
  }
  eng::Vec2 Centre(const std::string& name) { return Rect(name).CanvasRect().center(); }
  std::unique_ptr<test::Harness> h;
};

TEST_F(ScreenMotionTest, TheMenuFadesOutUnderTheShopWhoseControlsTakePressesFromItsFirstFrame) {
  Launch();
  const eng::Vec2 levels = Centre("BtnLevels");
  h->Click("BtnShop");
  h->Frames(1);
  eng::UIRect& menu = Rect("PanelStartGame");
  ASSERT_FALSE(Live("PanelStartGame"));
  ASSERT_TRUE(Live("PanelShop"));
  EXPECT_GT(menu.fadingAlpha, 0.5f);
  // LEVELS, still drawn as it fades, opens nothing.
  uitest::QueuePointerAt(h->engine(), eng::PointerPhase::Down, levels);
  uitest::QueuePointerAt(h->engine(), eng::PointerPhase::Up, levels);
  h->Frames(1);
  EXPECT_FALSE(Live("PanelLevel"));
  ASSERT_TRUE(Live("PanelShop"));
  EXPECT_GT(menu.fadingAlpha, 0.0f);
  // The shop closes at the first press, and the menu is back as it is at once
  // while the shop fades out in its turn.
  h->Click("BtnCloseShop");
  h->Frames(1);
  EXPECT_TRUE(Live("PanelStartGame"));
  EXPECT_FALSE(Live("PanelShop"));
  EXPECT_FLOAT_EQ(menu.fadingAlpha, 0.0f);
  EXPECT_GT(Rect("PanelShop").fadingAlpha, 0.0f);
  h->Frames(10);  // 0.15 s and a frame
  EXPECT_FLOAT_EQ(Rect("PanelShop").fadingAlpha, 0.0f);
}

TEST_F(ScreenMotionTest, AClosedPopupFadesOutWithItsDimmer) {
  Launch();
  h->Back();
  h->Frames(1);
  ASSERT_TRUE(Live("PopUpQuit"));
  h->Frames(20);
  h->Click("BtnQuitNo");
  h->Frames(1);
  ASSERT_FALSE(Live("PopUpQuit"));
  for (const char* faded : {"PopUpQuit", "PanelPopUp"}) EXPECT_GT(Rect(faded).fadingAlpha, 0.5f) << faded;
  h->Frames(10);
  for (const char* faded : {"PopUpQuit", "PanelPopUp"}) EXPECT_FLOAT_EQ(Rect(faded).fadingAlpha, 0.0f) << faded;
}

TEST_F(ScreenMotionTest, CoinsFlyFromTheWinsPayToTheCounterButNotForALossNorWithReducedMotion) {
  struct Case {
    bool win, reduced, fly;
  };
  for (Case c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
    SCOPED_TRACE(std::to_string(c.win) + " " + std::to_string(c.reduced));
    Launch();
    GameData::Instance->SetReducedMotion(c.reduced);  // the player's setting
    Finish(c.win);
    // The result comes up in about four seconds and its flights follow.
    const Seen seen = WatchFlights(6 * 60);
    ASSERT_TRUE(Live("PanelEnd"));
    EXPECT_EQ(Live("TxtBonusCoin"), c.win);
    if (!c.fly) {
      EXPECT_EQ(seen.most, 0);
      continue;
    }
    EXPECT_GE(seen.most, 2);
    EXPECT_LT(glm::distance(seen.first, Centre("TxtBonusCoin")), 80.0f);
    EXPECT_LT(glm::distance(seen.last, ResultCoin()), 40.0f);
    EXPECT_TRUE(motion().Flying().empty());
  }
}

TEST_F(ScreenMotionTest, TheRewardedVideosCoinsFlyFromItsButton) {
  Launch();
  Finish(true);
  h->Seconds(6);  // the result, its pay flown
  ASSERT_TRUE(Live("BtnWatchAdd"));
  ASSERT_TRUE(motion().Flying().empty());
  h->Click("BtnWatchAdd");
  h->Frames(1);
  auto& network = eng::ads::SimulatedAdNetwork::Get();
  ASSERT_TRUE(network.showing());
  h->Seconds(network.videoSeconds + 0.05);
  h->Click("AdCloseButton");
  const Seen seen = WatchFlights(90);
  EXPECT_EQ(GameData::Instance->GetCoin(), 400);
  EXPECT_GE(seen.most, 2);
  EXPECT_LT(glm::distance(seen.first, Centre("BtnWatchAdd")), 80.0f);
  EXPECT_LT(glm::distance(seen.last, ResultCoin()), 40.0f);
}

}  // namespace
