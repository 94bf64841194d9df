// The rewarded video end to end, from the result screen's +300 button: the
// service's states, the error popup without a loaded ad, coins only for a
// video watched to its end, and a fresh load after every closed video.
#include <gtest/gtest.h>

#include <memory>

#include "ads/AdService.h"
#include "platform/ads/RewardVideo.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "race/GameManager.h"
#include "support/FixtureTrack.h"
#include "support/Harness.h"
#include "support/RaceMoves.h"
#include "track/RoadController.h"

namespace {

using State = AdService::VideoState;

// Plays a race scene inside a test harness with a simulated ad network and checks the ad service
// against it. Launch comes first, because it builds the harness that the other helpers use;
// settings that the first load must see go into its `prepare` argument. ReachResult then brings up
// the button, and WatchToTheEnd needs a video that is already showing. The tests move time on
// through the harness, so a load or a video ends at a chosen point.
class AdServiceTest : public ::testing::Test {
 protected:
  // A returning player's launch at fixture level 0 (one bot); `prepare` runs
  // before the scene's first frame.
  void Launch(const std::function<void()>& prepare = {}) {
    // Destroys the old harness before the next is built; the assignment alone would construct the
    // new one while the old still lived.
    h.reset();
    test::Harness::Options o = test::FixtureRace();
    h = std::make_unique<test::Harness>(o);
    if (prepare) prepare();
    h->Frames(1);
  }
  // The race, lost to the bot: the result screen with its +300 button.
  void ReachResult(int coins) {
    // Written before the race starts, so that a reward is added to a known balance.
    h->store().WriteInt("coin", coins);
    test::StartAndHoldRunners(*h);
    test::PutPastFinish(*GameManager::instance->listPlayer[1]);
    // At the default load time this also covers the first ad load, while a load set to 30 seconds
    // is still running afterwards.
    h->Seconds(4.2);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(h->Find("BtnWatchAdd")->isLive());
  }
  AdService& ads() { return *AdService::Instance; }
  eng::ads::SimulatedAdNetwork& network() { return eng::ads::SimulatedAdNetwork::Get(); }
  // False both for a node that does not exist and for one that is not live.
  bool Live(const char* name) {
    eng::Node* o = h->Find(name);
    return o && o->isLive();
  }
  void WatchToTheEnd() {
    ASSERT_TRUE(network().showing());
    // The extra 0.05 seconds carry the clock just past the end, so that the close counts as a full
    // view.
    h->Seconds(network().videoSeconds + 0.05);
    h->Click("AdCloseButton");
    h->Frames(1);
  }
  std::unique_ptr<test::Harness> h;
};

TEST_F(AdServiceTest, AVideoWatchedToItsEndPays300ToTheProfileAndTheLabelThatAsked) {
  Launch();
  EXPECT_EQ(ads().videoState(), State::loading);
  EXPECT_TRUE(eng::ads::RewardVideoSdk::initialized());
  ReachResult(120);
  EXPECT_EQ(ads().videoState(), State::ready);
  EXPECT_TRUE(h->Logged("HandleRewardedAdLoaded event received"));
  h->Click("BtnWatchAdd");
  h->Frames(1);
  EXPECT_EQ(ads().videoState(), State::showing);
  // The button's action is held by the service while the video is up.
  EXPECT_TRUE(ads().rewardStored());
  EXPECT_TRUE(h->Logged("HandleRewardedAdOpening event received"));
  EXPECT_TRUE(Live("AdCloseButton"));
  EXPECT_TRUE(Live("AdProgressFill"));
  WatchToTheEnd();
  EXPECT_EQ(h->store().ReadInt("coin"), 420);
  EXPECT_EQ(GameManager::instance->txtCoin->text, "420");
  EXPECT_TRUE(h->Logged("HandleRewardedAdClosed event received"));
  EXPECT_FALSE(Live("AdCloseButton"));
  // The next video starts loading at once.
  EXPECT_EQ(ads().videoState(), State::loading);
  h->Seconds(network().loadSeconds + 0.05);
  EXPECT_EQ(ads().videoState(), State::ready);
  // One load belongs to the launch, the other to the closed video.
  EXPECT_EQ(h->LoggedCount("HandleRewardedAdLoaded event received"), 2u);
}

TEST_F(AdServiceTest, APressBeforeTheFirstLoadShowsTheErrorAndTheNextPressAfterItShowsTheVideo) {
  // Set before the first frame, so the first load already takes 30 seconds and the press comes in
  // the middle of it.
  Launch([this] { network().loadSeconds = 30; });
  ReachResult(50);
  ASSERT_EQ(ads().videoState(), State::loading);
  h->Click("BtnWatchAdd");
  h->Frames(1);
  EXPECT_TRUE(Live("PopUpError"));
  EXPECT_TRUE(Live("PanelPopUp"));
  EXPECT_FALSE(network().showing());
  EXPECT_FALSE(ads().rewardStored());  // the action is dropped
  h->Click("BtnErrorOk");
  // The race has used up part of the load already, so 30 more seconds go past its end.
  h->Seconds(30);
  ASSERT_EQ(ads().videoState(), State::ready);
  h->Click("BtnWatchAdd");
  h->Frames(1);
  EXPECT_FALSE(Live("PopUpError"));
  WatchToTheEnd();
  // 50 + 300: the refused press left no second payment behind.
  EXPECT_EQ(h->store().ReadInt("coin"), 350);
}

TEST_F(AdServiceTest, TwoVideosInARowPayOnceEachToTheLatestCaller) {
  Launch();
  ReachResult(0);
  h->Click("BtnWatchAdd");
  h->Frames(1);
  WatchToTheEnd();
  ASSERT_EQ(h->store().ReadInt("coin"), 300);
  h->Seconds(network().loadSeconds + 0.05);
  // A second caller (as the shop is) asks for the next video.
  int probe = 0;
  ads().ShowVideoAds([&probe] { ++probe; });
  h->Frames(1);
  WatchToTheEnd();
  EXPECT_EQ(probe, 1);
  // Still 300, because this video's reward went to the probe and not to the button's earlier
  // action.
  EXPECT_EQ(h->store().ReadInt("coin"), 300);
  h->Seconds(network().loadSeconds + 0.05);
  h->Click("BtnWatchAdd");
  h->Frames(1);
  WatchToTheEnd();
  EXPECT_EQ(probe, 1);
  // 300 + 300 from the button's second video; the probe stays at 1, as its action is not run
  // again.
  EXPECT_EQ(h->store().ReadInt("coin"), 600);
}

TEST_F(AdServiceTest, AVideoClosedEarlyPaysNothingAndTheNextOneLoads) {
  Launch();
  ReachResult(10);
  h->Click("BtnWatchAdd");
  h->Seconds(network().videoSeconds / 2);
  // Guards the premise: with no time left, the close would count as a full view.
  EXPECT_GT(network().secondsLeft(), 1.0);
  h->Click("AdCloseButton");
  h->Frames(1);
  EXPECT_EQ(h->store().ReadInt("coin"), 10);
  EXPECT_EQ(GameManager::instance->txtCoin->text, "10");
  EXPECT_TRUE(h->Logged("HandleRewardedAdClosed event received"));
  EXPECT_EQ(ads().videoState(), State::loading);
  EXPECT_FALSE(network().showing());
}

TEST_F(AdServiceTest, ADisabledServiceNeverStartsTheSdkAndEveryPressShowsTheError) {
  // Has to happen before the first frame, since an ordinary launch has the SDK initialized once
  // that frame has run.
  Launch([this] { h->FindComponent<AdService>()->disable = true; });
  EXPECT_FALSE(eng::ads::RewardVideoSdk::initialized());
  EXPECT_EQ(ads().videoState(), State::none);
  ReachResult(0);
  for (int press = 0; press < 2; ++press) {
    h->Click("BtnWatchAdd");
    h->Frames(1);
    EXPECT_TRUE(Live("PopUpError"));
    h->Click("BtnErrorOk");
    h->Frames(1);
  }
  EXPECT_FALSE(network().showing());
  EXPECT_EQ(h->store().ReadInt("coin"), 0);
  EXPECT_EQ(ads().GetLimitVideo(), 15);
}

TEST_F(AdServiceTest, AFailedLoadIsLoggedWithItsMessageAndWaitsForTheNextRequest) {
  Launch([this] { network().failEveryLoad = true; });
  h->Seconds(network().loadSeconds + 0.05);
  EXPECT_EQ(ads().videoState(), State::failed);
  EXPECT_TRUE(h->Logged("HandleRewardedAdFailedToLoad event received with message: No ad to show"));
  h->Seconds(5);
  // Still one line after five more seconds, so a failed load is not retried by itself.
  EXPECT_EQ(h->LoggedCount("HandleRewardedAdFailedToLoad event received with message: No ad to show"), 1u);
  // Asking whether there is a video starts a load; this time the network has one.
  network().failEveryLoad = false;
  // The answer is for the moment of asking; the load that the question starts finishes later.
  EXPECT_FALSE(ads().checkHasVideo());
  EXPECT_EQ(ads().videoState(), State::loading);
  h->Seconds(network().loadSeconds + 0.05);
  EXPECT_TRUE(ads().checkHasVideo());
}

TEST_F(AdServiceTest, AShowTheNetworkRefusesIsLoggedAndPaysNothing) {
  Launch();
  ReachResult(0);
  // Has to come before the press, as it applies to the next show.
  network().FailNextShow("Video could not play");
  h->Click("BtnWatchAdd");
  h->Frames(1);
  EXPECT_TRUE(h->Logged("HandleRewardedAdFailedToShow event received with message: Video could not play"));
  EXPECT_FALSE(network().showing());
  EXPECT_EQ(h->store().ReadInt("coin"), 0);
  EXPECT_EQ(ads().videoState(), State::ready);  // no new load; the loaded ad stays
}

}  // namespace
