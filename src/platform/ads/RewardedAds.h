// The rewarded-video SDK the game talks to: initialise with an app
// identifier, create a rewarded ad for a unit identifier, load it with a
// request, ask whether it is loaded, show it, and hear its events. Events
// reach the game on the main thread, in the frame loop.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace eng::ads {

struct AdRequest {
  // No targeting, no extras.
  static AdRequest Default() { return {}; }
};

struct Reward {
  std::string type = "coins";
  double amount = 1;
};

class MobileAds {
 public:
  static void Initialize(const std::string& appIdentifier);
  static bool initialized();
  static const std::string& appIdentifier();
};

class RewardedAd {
 public:
  explicit RewardedAd(std::string unitIdentifier);
  ~RewardedAd();
  RewardedAd(const RewardedAd&) = delete;
  RewardedAd& operator=(const RewardedAd&) = delete;

  // Starts a load; does nothing while one is under way, loaded or showing.
  void LoadAd(const AdRequest& request);
  bool IsLoaded() const;
  void Show();
  const std::string& unitIdentifier() const { return unit_; }

  std::function<void()> OnAdLoaded;
  std::function<void(const std::string& message)> OnAdFailedToLoad;
  std::function<void()> OnAdOpening;
  std::function<void(const std::string& message)> OnAdFailedToShow;
  std::function<void(const Reward&)> OnUserEarnedReward;
  std::function<void()> OnAdClosed;

  // The network's view of this ad.
  enum class State { Idle, Loading, Loaded, Failed, Showing, Closed };
  State state() const { return state_; }

 private:
  friend class SimulatedAdNetwork;
  std::string unit_;
  State state_ = State::Idle;
  std::shared_ptr<bool> alive_;
};

}  // namespace eng::ads
