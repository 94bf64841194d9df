// Every event goes through the queue, even those that could be answered at
// once (showing an ad that is not loaded): the game then sees the same timing
// as with a real SDK, whose callbacks never come back inside the call.
#include "platform/ads/SimulatedAdNetwork.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"

namespace eng::ads {

namespace {
// Slack in seconds for comparing clock times, so rounding in a sum such as start + 5.0 cannot make
// a load or a reward miss its moment.
constexpr double kEps = 1e-9;

// Loads and videos are both timed on this clock, so their deadlines can be compared with it
// directly.
double Now() { return Engine::Get().clock.unscaledTime(); }

std::shared_ptr<const Sprite> Look(std::string name, Color color, float cornerRadius = 0.0f, std::string icon = {},
                                   Color iconColor = {}) {
  auto s = std::make_shared<Sprite>();
  s->name = std::move(name);
  s->color = color;
  s->cornerRadius = cornerRadius;
  s->icon = std::move(icon);
  s->iconColor = iconColor;
  return s;
}

// Handlers may drop the ad (a closed ad is replaced by a new one): call a copy
// of the handler, and only while the ad lives.
template <class... Args>
std::function<void()> Deliver(RewardVideo* ad, std::shared_ptr<bool> alive,
                              std::function<void(Args...)> RewardVideo::*handler, Args... args) {
  // The arguments are captured by value even when Args names a reference, so a queued event owns
  // its message or reward. The alive flag is read on delivery, not on queueing, because the ad may
  // go in between.
  return [ad, alive = std::move(alive), handler, args...] {
    if (!*alive) return;
    auto fn = ad->*handler;
    if (fn) fn(args...);
  };
}
}  // namespace

SimulatedAdNetwork& SimulatedAdNetwork::Get() { return Engine::Get().GetSystem<SimulatedAdNetwork>(); }

void SimulatedAdNetwork::Initialize(const std::string& appIdentifier) {
  initialized_ = true;
  appIdentifier_ = appIdentifier;
}

// The flag arms the failure, not the text, so an empty message still fails a load. A second call
// before that load replaces the message.
void SimulatedAdNetwork::FailNextLoad(std::string message) {
  failLoad_ = std::move(message);
  failLoadArmed_ = true;
}

void SimulatedAdNetwork::FailNextShow(std::string message) {
  failShow_ = std::move(message);
  failShowArmed_ = true;
}

bool SimulatedAdNetwork::showing() const { return showingAd_ != nullptr; }

double SimulatedAdNetwork::secondsLeft() const { return showing() ? std::max(0.0, showEndsAt_ - Now()) : 0.0; }

void SimulatedAdNetwork::Queue(std::function<void()> event) { queued_.push_back(std::move(event)); }

void SimulatedAdNetwork::RequestLoad(RewardVideo& ad) {
  // The outcome is fixed here, at the request: calling Initialize while the load is pending does
  // not rescue it. A failing load takes loadSeconds too.
  Load load{&ad, ad.alive_, Now() + loadSeconds, false, {}};
  if (!initialized_) {
    load.fail = true;
    load.message = "Mobile Ads SDK is not initialized";
  } else if (failEveryLoad) {
    load.fail = true;
    load.message = failMessage;
  } else if (failLoadArmed_) {
    load.fail = true;
    load.message = failLoad_;
    // Used up only when this branch is reached: a load that fails for either reason above leaves
    // the armed failure for a later one.
    failLoadArmed_ = false;
  }
  loads_.push_back(std::move(load));
}

void SimulatedAdNetwork::RequestShow(RewardVideo& ad) {
  std::string refusal;
  if (ad.state_ != RewardVideo::State::Loaded)
    refusal = "Ad is not ready yet";
  else if (showing())
    refusal = "Another ad is showing";
  else if (failShowArmed_) {
    refusal = failShow_;
    // A show refused by the checks above does not use up the armed failure.
    failShowArmed_ = false;
  }
  if (!refusal.empty()) {
    Queue(Deliver<const std::string&>(&ad, ad.alive_, &RewardVideo::whenShowFailed, refusal));
    return;
  }
  // State and end time change at once, while whenOpening waits in the queue. showingAd_ and
  // showEndsAt_ must be set before OpenOverlay, whose UpdateCountdown returns early when nothing
  // is showing.
  ad.state_ = RewardVideo::State::Showing;
  showingAd_ = &ad;
  showingAlive_ = ad.alive_;
  showEndsAt_ = Now() + videoSeconds;
  OpenOverlay();
  Queue(Deliver<>(&ad, ad.alive_, &RewardVideo::whenOpening));
}

void SimulatedAdNetwork::Close() {
  if (!showing()) return;
  // Must be read before showingAd_ is cleared: secondsLeft returns 0 when nothing is showing,
  // which would make every early close earn the reward.
  const bool earned = secondsLeft() <= kEps;
  RewardVideo* ad = showingAd_;
  std::shared_ptr<bool> alive = std::move(showingAlive_);
  showingAd_ = nullptr;
  CloseOverlay();
  // The overlay can outlive its ad, so the pointer is followed only while the flag holds; the
  // events below make the same check on delivery.
  if (*alive) ad->state_ = RewardVideo::State::Closed;
  if (earned) Queue(Deliver<const Reward&>(ad, alive, &RewardVideo::whenRewardEarned, Reward{}));
  Queue(Deliver<>(ad, alive, &RewardVideo::whenClosed));
}

void SimulatedAdNetwork::AfterRoutines() {
  const double now = Now();
  // Due loads are moved out first, then settled in the order they were requested.
  std::vector<Load> due;
  std::erase_if(loads_, [&](Load& l) {
    if (now + kEps < l.at) return false;
    due.push_back(std::move(l));
    return true;
  });
  for (Load& l : due) {
    if (!*l.alive) continue;
    if (l.fail) {
      l.ad->state_ = RewardVideo::State::Failed;
      Queue(Deliver<const std::string&>(l.ad, l.alive, &RewardVideo::whenLoadFailed, l.message));
    } else {
      l.ad->state_ = RewardVideo::State::Loaded;
      Queue(Deliver<>(l.ad, l.alive, &RewardVideo::whenLoaded));
    }
  }
  UpdateCountdown();

  // The batch is taken after the loads are settled, so their events go out in this same pass.
  // Handlers that queue more append to queued_, not to the vector being walked.
  auto batch = std::move(queued_);
  queued_.clear();
  for (auto& event : batch) event();
}

void SimulatedAdNetwork::BeforeSceneSwap() {
  // The overlay stays (see the header); loads of ads that went with the old scene end here.
  std::erase_if(loads_, [](const Load& l) { return !*l.alive; });
}

void SimulatedAdNetwork::OpenOverlay() {
  // The overlay is built once and then only hidden and shown again; it is rebuilt if its node has
  // gone.
  if (Node* overlay = overlay_.get()) {
    overlay->SetOn(true);
    UpdateCountdown();
    return;
  }
  Node& root = NewObject("AdOverlay");
  root.AddComponent<UIRect>();
  root.AddComponent<Canvas>().sortOrder = 1000;
  Engine::Get().KeepAlive(root);

  // A backdrop that takes pointers: the game beneath hears nothing while the video plays.
  Node& back = NewObject("AdBackground", &root);
  back.AddComponent<UIRect>().Stretch();
  back.AddComponent<Image>().sprite = Look("ad-backdrop", Color::Hex(0x0E0F1A, 0.96f));

  Node& video = NewObject("AdVideo", &root);
  video.AddComponent<UIRect>().Place(Vec2(0.5f), Vec2(0, 120), Vec2(900, 600));
  video.AddComponent<Image>().sprite = Look("ad-video", Color::Hex(0x2B3A67), 32.0f, "star", Color::Hex(0xFFD34E));

  Node& title = NewObject("AdTitle", &root);
  title.AddComponent<UIRect>().Place(Vec2(0.5f), Vec2(0, 560), Vec2(900, 90));
  Text& titleText = title.AddComponent<Text>();
  titleText.text = "Rewarded video";
  titleText.fontSize = 64.0f;
  titleText.color = Color::Hex(0xFFFFFF);

  Node& countdown = NewObject("AdCountdown", &root);
  countdown.AddComponent<UIRect>().Place(Vec2(0.5f), Vec2(0, -300), Vec2(900, 80));
  Text& countdownText = countdown.AddComponent<Text>();
  countdownText.fontSize = 52.0f;
  countdownText.color = Color::Hex(0xE8E8F0);
  countdownText.bold = false;
  countdown_ = &countdownText;

  // How much of the video has played: the fill's right anchor moves with it.
  Node& track = NewObject("AdProgress", &root);
  track.AddComponent<UIRect>().Place(Vec2(0.5f), Vec2(0, -200), Vec2(900, 36));
  track.AddComponent<Image>().sprite = Look("ad-progress-track", Color::Hex(0x3A3F58), 18.0f);
  Node& fill = NewObject("AdProgressFill", &track);
  UIRect& fillRect = fill.AddComponent<UIRect>();
  fillRect.Stretch();
  // The fill starts with no width; UpdateCountdown moves this anchor towards 1.
  fillRect.anchorTo.x = 0.0f;
  fill.AddComponent<Image>().sprite = Look("ad-progress-fill", Color::Hex(0xFFD34E), 18.0f);
  progress_ = &fillRect;

  Node& close = NewObject("AdCloseButton", &root);
  close.AddComponent<UIRect>().Place(Vec2(1.0f), Vec2(-40, -40), Vec2(120, 120), Vec2(1.0f));
  Image& closeImage = close.AddComponent<Image>();
  closeImage.sprite = Look("ad-close", Color::Hex(0xFFFFFF, 0.9f), 60.0f);
  Button& closeButton = close.AddComponent<Button>();
  closeButton.faceImage = &closeImage;
  closeButton.whenClicked.push_back([this] { Close(); });
  Node& cross = NewObject("AdCloseLabel", &close);
  cross.AddComponent<UIRect>().Stretch();
  Text& crossText = cross.AddComponent<Text>();
  crossText.text = "X";
  crossText.fontSize = 64.0f;

  // Set before UpdateCountdown so the next show finds the finished overlay.
  overlay_ = &root;
  UpdateCountdown();
}

void SimulatedAdNetwork::CloseOverlay() {
  if (Node* overlay = overlay_.get()) overlay->SetOn(false);
}

void SimulatedAdNetwork::UpdateCountdown() {
  if (!showing()) return;
  const double left = secondsLeft();
  // With videoSeconds 5 and 2 seconds left the anchor is 1 - 2/5 = 0.6. A video of no length
  // counts as fully played, which avoids dividing by zero.
  if (UIRect* bar = progress_.get())
    bar->anchorTo.x = videoSeconds > kEps ? static_cast<float>(std::clamp(1.0 - left / videoSeconds, 0.0, 1.0)) : 1.0f;
  Text* label = countdown_.get();
  if (!label) return;
  // Rounds up, so 4.2 seconds left reads 5, while the slack keeps a hair over 3 from reading 4.
  // The text changes at the same threshold at which Close grants the reward.
  label->text = left > kEps ? "Reward in " + std::to_string(static_cast<int>(std::ceil(left - kEps)))
                            : std::string("Reward earned: close to collect");
}

}  // namespace eng::ads
