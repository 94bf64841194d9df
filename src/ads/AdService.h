// The game's rewarded-video service: keeps one rewarded ad loaded, shows it on
// request and runs the caller's completion action only when the viewer earned
// the reward. After every closed ad it loads the next one.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/RewardVideo.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class AdService : public eng::ComponentT<AdService> {
 public:
  static inline eng::Ref<AdService> Instance;
  // Settings of the build, set by the scene from content/data/settings.json.
  static inline std::string adsAppIdentifier = "crossing-rush-ads-app";
  static inline std::string rewardedAdUnitIdentifier = "crossing-rush-reward-video";

  int limitVideo = 15;
  bool disable = false;
  std::function<void()> completeVideoReward;

  void OnCreate() override { Instance = this; }

  void ActivateAds();
  void ShowVideoAds(std::function<void()> complete);
  bool checkHasVideo();
  int GetLimitVideo() const { return limitVideo; }
  void RequestVideoReward();

  void HandleRewardedAdLoaded();
  void HandleRewardedAdFailedToLoad(const std::string& message);
  void HandleRewardedAdOpening();
  void HandleRewardedAdFailedToShow(const std::string& message);
  void HandleUserEarnedReward(const eng::ads::Reward& reward);
  void HandleRewardedAdClosed();

  // The rewarded ad as this service sees it.
  enum class VideoState { none, loading, failed, ready, showing };
  VideoState videoState() const;
  static const char* VideoStateName(VideoState state);
  // A completion action is stored: the next earned reward pays it.
  bool rewardStored() const { return static_cast<bool>(completeVideoReward); }

  AdService() = default;
  // A copy starts without an ad of its own.
  AdService(const AdService& other);

 private:
  std::shared_ptr<eng::ads::RewardVideo> rewardedAd_;
};
