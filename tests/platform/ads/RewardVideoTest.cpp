// The simulated rewarded-video network as the game's ad service meets it:
// loads that take real time, refusals, the video overlay with its close
// button, and events that come back inside the frame loop only.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads/RewardVideo.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"
#include "support/Harness.h"

namespace {

using Events = std::vector<std::string>;
namespace ads = eng::ads;

// Subscribes to all six events and writes them down.
void Listen(ads::RewardVideo& ad, Events& events) {
  ad.whenLoaded = [&events] { events.push_back("loaded"); };
  ad.whenLoadFailed = [&events](const std::string& m) { events.push_back("failed to load: " + m); };
  ad.whenOpening = [&events] { events.push_back("opening"); };
  ad.whenShowFailed = [&events](const std::string& m) { events.push_back("failed to show: " + m); };
  ad.whenRewardEarned = [&events](const ads::Reward&) { events.push_back("reward"); };
  ad.whenClosed = [&events] { events.push_back("closed"); };
}

class RewardVideoTest : public ::testing::Test {
 protected:
  RewardVideoTest() {
    ads::RewardVideoSdk::Initialize("app-test");
    ad = std::make_unique<ads::RewardVideo>("unit-test");
    Listen(*ad, events);
  }
  void LoadAndWait() {
    ad->Fetch(ads::VideoRequest::Default());
    h.Seconds(network().loadSeconds + 0.1);
    ASSERT_TRUE(ad->IsReady());
    events.clear();
  }
  ads::SimulatedAdNetwork& network() { return ads::SimulatedAdNetwork::Get(); }

  test::Harness h;
  std::unique_ptr<ads::RewardVideo> ad;
  Events events;
};

TEST_F(RewardVideoTest, LoadCompletesAfterASecondOfRealTimeEvenWhileTheGameIsPaused) {
  EXPECT_TRUE(ads::RewardVideoSdk::initialized());
  EXPECT_EQ(ads::RewardVideoSdk::appIdentifier(), "app-test");
  eng::SetGameTimeScale(0.0f);
  ad->Fetch(ads::VideoRequest::Default());
  EXPECT_EQ(ad->state(), ads::RewardVideo::State::Loading);
  h.Seconds(0.95);
  EXPECT_FALSE(ad->IsReady());
  EXPECT_TRUE(events.empty());
  h.Seconds(0.1);
  EXPECT_TRUE(ad->IsReady());
  EXPECT_EQ(events, (Events{"loaded"}));
}

TEST_F(RewardVideoTest, FailedLoadReportsTheMessageAndAFreshLoadCanSucceed) {
  network().FailNextLoad("No fill");
  ad->Fetch(ads::VideoRequest::Default());
  h.Seconds(1.1);
  EXPECT_EQ(ad->state(), ads::RewardVideo::State::Failed);
  EXPECT_EQ(events, (Events{"failed to load: No fill"}));

  ad->Fetch(ads::VideoRequest::Default());
  h.Seconds(1.1);
  EXPECT_EQ(events, (Events{"failed to load: No fill", "loaded"}));
}

TEST(RewardVideoSdkTest, LoadBeforeInitialisationFails) {
  test::Harness h;
  Events events;
  ads::RewardVideo ad("unit");
  Listen(ad, events);
  EXPECT_FALSE(ads::RewardVideoSdk::initialized());
  ad.Fetch(ads::VideoRequest::Default());
  h.Seconds(1.1);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].rfind("failed to load: ", 0), 0u);
}

TEST_F(RewardVideoTest, ShowIsRefusedWhileNotLoadedAndWhenTheNetworkFailsIt) {
  ad->Show();
  h.Frames(1);
  EXPECT_EQ(events, (Events{"failed to show: Ad is not ready yet"}));
  EXPECT_FALSE(network().showing());

  LoadAndWait();
  network().FailNextShow("Video could not play");
  ad->Show();
  h.Frames(1);
  EXPECT_EQ(events, (Events{"failed to show: Video could not play"}));
  EXPECT_EQ(h.Find("AdCloseButton"), nullptr);
  // The failure was one-off: the loaded ad still shows.
  ad->Show();
  h.Frames(1);
  EXPECT_TRUE(network().showing());
}

TEST_F(RewardVideoTest, ClosingBeforeTheCountdownEndsGivesNoReward) {
  LoadAndWait();
  ad->Show();
  h.Frames(1);
  EXPECT_EQ(events, (Events{"opening"}));
  h.Seconds(2.0);
  const eng::Text* countdown = h.Get("AdCountdown").GetComponent<eng::Text>();
  EXPECT_EQ(countdown->text, "Reward in 3");
  h.Click("AdCloseButton");
  h.Frames(1);
  EXPECT_EQ(events, (Events{"opening", "closed"}));
  EXPECT_FALSE(network().showing());
  EXPECT_EQ(ad->state(), ads::RewardVideo::State::Closed);
  EXPECT_FALSE(h.Get("AdOverlay").isOn());
}

// A slow phone: at four frames a second the video still lasts its five
// seconds of the wall clock, though game time takes at most 0.1 s a frame.
TEST_F(RewardVideoTest, TheCountdownFollowsTheWallClockAtALowFrameRate) {
  LoadAndWait();
  ad->Show();
  h.Frames(1);
  const eng::Text* countdown = h.Get("AdCountdown").GetComponent<eng::Text>();
  const double gameStart = h.engine().clock.time();
  for (int i = 0; i < 8; ++i) h.engine().RunFrame(0.25);
  EXPECT_EQ(countdown->text, "Reward in 3");
  for (int i = 0; i < 12; ++i) h.engine().RunFrame(0.25);
  EXPECT_EQ(countdown->text, "Reward earned: close to collect");
  EXPECT_NEAR(h.engine().clock.time() - gameStart, 20 * 0.1, 1e-9);
  h.Click("AdCloseButton");
  h.Frames(1);
  EXPECT_EQ(events, (Events{"opening", "reward", "closed"}));
}

TEST_F(RewardVideoTest, WatchingToTheEndRewardsBeforeClosedAndTheVideoCoversTheGame) {
  auto& canvas = eng::NewObject("GameCanvas");
  canvas.AddComponent<eng::UIRect>();
  canvas.AddComponent<eng::Canvas>();
  auto& button = eng::NewObject("GameButton", &canvas);
  button.AddComponent<eng::UIRect>().Stretch();
  int gameClicks = 0;
  button.AddComponent<eng::Button>().whenClicked.push_back([&gameClicks] { ++gameClicks; });

  LoadAndWait();
  ad->Show();
  h.Frames(1);
  h.Click("GameButton");
  h.Frames(1);
  EXPECT_EQ(gameClicks, 0);

  h.Seconds(network().videoSeconds);
  EXPECT_DOUBLE_EQ(network().secondsLeft(), 0.0);
  EXPECT_NE(h.Get("AdCountdown").GetComponent<eng::Text>()->text.find("close"), std::string::npos);
  h.Click("AdCloseButton");
  h.Frames(1);
  EXPECT_EQ(events, (Events{"opening", "reward", "closed"}));

  h.Click("GameButton");
  h.Frames(1);
  EXPECT_EQ(gameClicks, 1);
}

TEST_F(RewardVideoTest, TheVideoOutlivesASceneLoadAndStillClosesWithItsReward) {
  h.engine().RegisterScene(3, [] { eng::NewObject("FreshScene"); });
  LoadAndWait();
  ad->Show();
  h.Frames(1);
  h.engine().LoadScene(3);
  h.Frames(1);
  ASSERT_NE(h.Find("FreshScene"), nullptr);
  EXPECT_TRUE(network().showing());
  h.Seconds(network().videoSeconds);
  h.Click("AdCloseButton");
  h.Frames(1);
  EXPECT_EQ(events, (Events{"opening", "reward", "closed"}));
}

// A probe that writes down the frame phases around the ad's events.
class PhaseProbe : public eng::ComponentT<PhaseProbe> {
 public:
  Events* events = nullptr;
  std::function<void()> onUpdate;
  void OnFrame() override {
    events->push_back("update");
    if (onUpdate) std::exchange(onUpdate, nullptr)();
  }
  void OnAfterFrame() override { events->push_back("late"); }
};

TEST_F(RewardVideoTest, EventsArriveInTheFrameLoopAfterRoutinesNeverInsideTheCall) {
  LoadAndWait();
  auto& probe = eng::NewObject("Probe").AddComponent<PhaseProbe>();
  probe.events = &events;
  h.Frames(1);
  events.clear();

  // Shown from a per-frame step: opening comes after the per-frame steps, before the late ones.
  probe.onUpdate = [this] {
    ad->Show();
    events.push_back("shown");
  };
  h.Frames(1);
  EXPECT_EQ(events, (Events{"update", "shown", "opening", "late"}));

  // Closed from outside the frame loop: nothing until the next frame runs.
  h.Seconds(network().videoSeconds);
  events.clear();
  network().Close();
  EXPECT_TRUE(events.empty());
  h.Frames(1);
  EXPECT_EQ(events, (Events{"update", "reward", "closed", "late"}));
}

TEST_F(RewardVideoTest, AnAdDroppedByItsOwnHandlerOrBeforeItsEventsHearsNothingMore) {
  LoadAndWait();
  ad->Show();
  h.Frames(1);
  h.Seconds(network().videoSeconds);
  // The game's closed handler replaces the ad, as the ad service does after every video.
  ad->whenRewardEarned = [this](const ads::Reward&) {
    events.push_back("reward");
    ad = std::make_unique<ads::RewardVideo>("unit-next");
  };
  network().Close();
  h.Frames(1);
  EXPECT_EQ(events, (Events{"opening", "reward"}));  // closed went to the dropped ad

  // An ad destroyed while loading never hears its load end.
  Listen(*ad, events);
  events.clear();
  ad->Fetch(ads::VideoRequest::Default());
  ad.reset();
  h.Seconds(1.5);
  EXPECT_TRUE(events.empty());
}

}  // namespace
