// The ad network behind RewardVideo, simulated so the game works offline. A
// load completes after `loadSeconds` of real time, or fails when told to
// (once, or every time while `failEveryLoad` is set).
// Show opens a full-screen video (a canvas above everything) with a countdown
// of `videoSeconds`, a progress bar and a close button named "AdCloseButton":
// closing after
// the countdown sends the reward event and then closed; closing early sends
// only closed. Events are queued and delivered after the frame's routines;
// events raised while they are delivered wait for the next frame. A load
// asked for before RewardVideoSdk::Initialize fails.
//
// The video's canvas is kept alive across scene loads: like a real ad it
// belongs to the SDK, not to the game's scene, so a reload that finishes
// during a video leaves the video (and its close button) on screen. Events of
// an ad whose RewardVideo has gone by then are dropped.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ads/RewardVideo.h"
#include "platform/core/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIRect.h"

namespace eng::ads {

class SimulatedAdNetwork : public System {
 public:
  double loadSeconds = 1.0;
  double videoSeconds = 5.0;
  // Every load fails with `failMessage` (a network with nothing to show).
  bool failEveryLoad = false;
  std::string failMessage = "No ad to show";

  // The next load fails with `message`.
  void FailNextLoad(std::string message);
  // The next show fails with `message`.
  void FailNextShow(std::string message);

  bool showing() const;
  double secondsLeft() const;
  // The player presses the video's close button.
  void Close();

  void AfterRoutines() override;
  void BeforeSceneSwap() override;

  // Called by RewardVideo.
  void RequestLoad(RewardVideo& ad);
  void RequestShow(RewardVideo& ad);

  // Called by RewardVideoSdk.
  void Initialize(const std::string& appIdentifier);
  bool initialized() const { return initialized_; }
  const std::string& appIdentifier() const { return appIdentifier_; }

  static SimulatedAdNetwork& Get();

 private:
  void UpdateCountdown();
  void Queue(std::function<void()> event);
  void OpenOverlay();
  void CloseOverlay();
  std::vector<std::function<void()>> queued_;
  struct Load {
    RewardVideo* ad;
    std::shared_ptr<bool> alive;
    double at;
    bool fail;
    std::string message;
  };
  std::vector<Load> loads_;
  std::string failLoad_, failShow_;
  bool failLoadArmed_ = false, failShowArmed_ = false;
  RewardVideo* showingAd_ = nullptr;
  std::shared_ptr<bool> showingAlive_;
  double showEndsAt_ = 0;
  Ref<Node> overlay_;
  Ref<Text> countdown_;
  Ref<UIRect> progress_;
  bool initialized_ = false;
  std::string appIdentifier_;
};

}  // namespace eng::ads
