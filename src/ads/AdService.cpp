/*
 * Holds one reward video at a time and takes it through loading, showing and closing. ActivateAds
 * initialises the SDK and makes the first request; each request builds a new RewardVideo and ties
 * its events to the Handle methods. An earned reward runs the stored action, and closing makes the
 * next request, so the cycle keeps itself going. With no ad ready, the screen is asked to show an
 * error instead.
 */
#include "ads/AdService.h"

#include "platform/core/Log.h"
#include "race/RaceDirector.h"

// The stored completion action is left out of the copy along with the ad, so a copy cannot pay out
// a reward asked of the original.
AdService::AdService(const AdService& other)
    : eng::ComponentT<AdService>(other), limitVideo(other.limitVideo), disable(other.disable) {}

void AdService::ActivateAds() {
  if (disable) return;
  eng::ads::RewardVideoSdk::Initialize(adsAppIdentifier);
  RequestVideoReward();
}

void AdService::RequestVideoReward() {
  rewardedAd_ = std::make_shared<eng::ads::RewardVideo>(rewardedAdUnitIdentifier);
  rewardedAd_->Fetch(eng::ads::VideoRequest::Default());
  // The callbacks hold a Ref and test it before use, so an event that arrives after this component
  // is gone does nothing.
  eng::Ref<AdService> self(this);
  rewardedAd_->whenLoaded = [self] {
    if (self) self->HandleRewardedAdLoaded();
  };
  rewardedAd_->whenLoadFailed = [self](const std::string& m) {
    if (self) self->HandleRewardedAdFailedToLoad(m);
  };
  rewardedAd_->whenOpening = [self] {
    if (self) self->HandleRewardedAdOpening();
  };
  rewardedAd_->whenShowFailed = [self](const std::string& m) {
    if (self) self->HandleRewardedAdFailedToShow(m);
  };
  rewardedAd_->whenRewardEarned = [self](const eng::ads::Reward& r) {
    if (self) self->HandleUserEarnedReward(r);
  };
  rewardedAd_->whenClosed = [self] {
    if (self) self->HandleRewardedAdClosed();
  };
}

void AdService::ShowVideoAds(std::function<void()> complete) {
  // The action is stored only when an ad is shown; otherwise `complete` is dropped and never runs.
  if (rewardedAd_ && rewardedAd_->IsReady()) {
    rewardedAd_->Show();
    completeVideoReward = std::move(complete);
    return;
  }
  if (ScreenAsks* gm = RaceDirector::ForScreen()) gm->ShowAdError();
}

// More than a query: unless an ad is ready, it starts a new request that replaces the ad held so
// far, and the answer then describes that new ad.
bool AdService::checkHasVideo() {
  if (!rewardedAd_ || !rewardedAd_->IsReady()) RequestVideoReward();
  return rewardedAd_ && rewardedAd_->IsReady();
}

AdService::VideoState AdService::videoState() const {
  using S = eng::ads::RewardVideo::State;
  if (!rewardedAd_) return VideoState::none;
  switch (rewardedAd_->state()) {
    case S::Idle: return VideoState::none;
    case S::Loading: return VideoState::loading;
    case S::Failed: return VideoState::failed;
    case S::Loaded: return VideoState::ready;
    // Closed but its event not heard yet: still showing, for the service.
    case S::Showing:
    case S::Closed: return VideoState::showing;
  }
  return VideoState::none;
}

const char* AdService::VideoStateName(VideoState state) {
  switch (state) {
    case VideoState::none: return "none";
    case VideoState::loading: return "loading";
    case VideoState::failed: return "failed";
    case VideoState::ready: return "ready";
    case VideoState::showing: return "showing";
  }
  return "none";
}

void AdService::HandleRewardedAdLoaded() { eng::Log("HandleRewardedAdLoaded event received"); }

void AdService::HandleRewardedAdFailedToLoad(const std::string& message) {
  eng::Log("HandleRewardedAdFailedToLoad event received with message: " + message);
}

void AdService::HandleRewardedAdOpening() { eng::Log("HandleRewardedAdOpening event received"); }

void AdService::HandleRewardedAdFailedToShow(const std::string& message) {
  eng::Log("HandleRewardedAdFailedToShow event received with message: " + message);
}

void AdService::HandleUserEarnedReward(const eng::ads::Reward&) {
  if (completeVideoReward) completeVideoReward();
}

void AdService::HandleRewardedAdClosed() {
  eng::Log("HandleRewardedAdClosed event received");
  RequestVideoReward();
}
