// The screens' motion, wired onto the authored screens: screens cross-fade,
// cards and popups pop in, the result's rows arrive one after another and
// shop cards in a quick ripple, and the coin counters count to their new
// value. All of it is drawing on real time (platform/ui/UIMotion.h): no
// control waits for it.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {
class Node;
class Text;
}  // namespace eng

namespace content {

class Screens;

// Pops its object in each time it is shown, after `delay` seconds.
class PopInOnShow : public eng::ComponentT<PopInOnShow> {
 public:
  float delay = 0.0f;
  void OnSwitchOn() override;
};

// Fades its object in each time it is shown and out each time it is hidden,
// so that a change of screen is a cross-fade: the old one fades out over the
// new one fading in, taking no presses from the moment it is hidden.
class CrossFade : public eng::ComponentT<CrossFade> {
 public:
  void OnSwitchOn() override;
  void OnSwitchOff() override;
};

// Watches number labels from the start, shown or not, and lets each one
// count from the value it held to a new one whenever the game writes it;
// when it grows, coins fly to it.
class CounterWatch : public eng::ComponentT<CounterWatch> {
 public:
  struct Counter {
    eng::Ref<eng::Text> text;
    long long value = 0;
    bool known = false;
    bool fromCoins = false;  // starts from the profile's coins, not its own placeholder
    // Coins paid fly from the payer that shows the sum paid ("+100"; the
    // first one shown when none does) to the purse, the counter's coin.
    std::vector<eng::Ref<eng::Node>> payers{};
    eng::Ref<eng::Node> purse{};
  };
  std::vector<Counter> counters;
  Counter& Watch(eng::Text& text, bool fromCoins = false);
  void OnBeforeFirstFrame() override;
  void OnAfterFrame() override;

 private:
  void Look(bool count);
  void FlyCoins(const Counter& c, long long paid);
};

// Spreads the leaderboard's shown rows evenly over the board as sized for
// the racers, each row at most its own height.
class LeaderBoardRows : public eng::ComponentT<LeaderBoardRows> {
 public:
  std::vector<eng::Ref<eng::Node>> rows;
  float margin = 24.0f;
  void OnAfterFrame() override;
};

void WireScreenMotion(const Screens& ui, eng::Node& watcher);

}  // namespace content
