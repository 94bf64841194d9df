// The rewarded-video SDK the game talks to: initialise with an app
// identifier, create a rewarded ad for a unit identifier, load it with a
// request, ask whether it is loaded, show it, and hear its events. Events
// reach the game on the main thread, in the frame loop.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace eng::ads {

struct VideoRequest {
  // No targeting, no extras.
  static VideoRequest Default() { return {}; }
};

struct Reward {
  std::string type = "coins";
  double amount = 1;
};

class RewardVideoSdk {
 public:
  static void Initialize(const std::string& appIdentifier);
  static bool initialized();
  static const std::string& appIdentifier();
};

class RewardVideo {
 public:
  explicit RewardVideo(std::string unitIdentifier);
  ~RewardVideo();
  RewardVideo(const RewardVideo&) = delete;
  RewardVideo& operator=(const RewardVideo&) = delete;

  // Starts a load; does nothing while one is under way, loaded or showing.
  void Fetch(const VideoRequest& request);
  bool IsReady() const;
  void Show();
  const std::string& unitIdentifier() const { return unit_; }

  std::function<void()> whenLoaded;
  std::function<void(const std::string& message)> whenLoadFailed;
  std::function<void()> whenOpening;
  std::function<void(const std::string& message)> whenShowFailed;
  std::function<void(const Reward&)> whenRewardEarned;
  std::function<void()> whenClosed;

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
