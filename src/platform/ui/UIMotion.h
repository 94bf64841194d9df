// The screens' motion, on real time: a card popping in, a button squashing
// under the finger, a screen fading in, a mark pulsing, a counter counting to
// its new value. It changes only how things are drawn (a rectangle's draw
// scale and opacity, a text shown in place of its own for a while), never
// where a control is, whether it takes a press or what a text holds: the
// game's logic and its pauses do not see it, and scripts press at once.
//
// Coins paid fly to the counter as a few sprites, one after another, on a
// curved way that eases in and out.
//
// The curves follow the look: a pop grows from 0.85 with an ease-out that
// overshoots by at most 10%; a squash goes to 0.92 in 0.06 s and back in
// 0.12 s; a count eases out.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIRect.h"

namespace eng {

class Node;
class Text;
class UIRect;

class UIMotion : public System {
 public:
  static constexpr float kPopFrom = 0.85f;
  static constexpr float kPopSeconds = 0.22f;
  static constexpr float kFadeSeconds = 0.15f;
  static constexpr float kSquashTo = 0.92f;
  static constexpr float kSquashDown = 0.06f, kSquashBack = 0.12f;
  static constexpr float kCountSeconds = 0.6f;

  // Grows the object from kPopFrom to its size and from clear to opaque,
  // after `delay` seconds (drawn clear until then).
  void PopIn(Node& object, float delay = 0.0f);
  void FadeIn(Node& object, float seconds = kFadeSeconds);
  // Keeps drawing an object just switched off while it fades from opaque to
  // clear: the old screen of a cross-fade. Being off, it takes no input the
  // whole time. Switched on again, it is drawn as it is at once.
  void FadeOut(Node& object, float seconds = kFadeSeconds);
  void Squash(Node& object);
  // With reduced motion asked for, a press squashes nothing.
  void SetReduced(bool reduced) { reduced_ = reduced; }
  bool reduced() const { return reduced_; }
  // Breathes by ±`amount` of its size every `period` seconds until Stop.
  void Pulse(Node& object, float amount, float period);
  // Ends the object's motion, drawn as placed again.
  void Stop(Node& object);
  // Shows `text` counting from `from` to `to`; its own text is untouched.
  void CountUp(Text& text, long long from, long long to, float seconds = kCountSeconds);

  // A few sprites of `icon` flying from one place to another (canvas units),
  // one after another, drawn over every screen: coins paid flying to the
  // counter. Nothing at all with reduced motion asked for.
  static constexpr int kFlightCount = 5;
  static constexpr float kFlightDelay = 0.2f;     // the screen appears first
  static constexpr float kFlightStagger = 0.07f;  // between one sprite and the next
  static constexpr float kFlightSeconds = 0.45f;  // each sprite's way
  void Fly(const std::string& icon, Color color, const Rect& from, const Rect& to, float size,
           int count = kFlightCount);
  struct FlyingSprite {
    Vec2 centre;  // canvas units
    float size = 0.0f;
    float alpha = 1.0f;
    int icon = 0;  // IconIndex
    Color color{};
  };
  // The sprites in the air now (not those still waiting for their turn).
  std::vector<FlyingSprite> Flying() const;

  // Motions running now (a finished one is gone).
  size_t activeCount() const { return entries_.size(); }

  void AfterRoutines() override;
  void BeforeSceneSwap() override { entries_.clear(); }

  // The curves, t in 0 … 1.
  static float EaseOut(float t);
  static float PopCurve(float t);  // 0 → 1 with a small overshoot

 private:
  bool reduced_ = false;
  enum class Kind { Pop, Fade, FadeOut, Squash, Pulse, Count, Flight };
  struct Entry {
    Kind kind;
    Ref<UIRect> rect;
    Ref<Text> text;
    float elapsed = 0.0f;
    float delay = 0.0f, seconds = 0.0f, amount = 0.0f;
    long long from = 0, to = 0;
    // A flight: its way, the sprite's size, look and place in the line.
    Vec2 start{0.0f}, end{0.0f};
    int icon = 0, index = 0;
    Color color{};
  };
  static bool Fly(const Entry& e, FlyingSprite& sprite);
  void Start(Entry entry);
  void Refresh();
  struct Look {
    float scale = 1.0f, alpha = 1.0f, fading = 0.0f;
  };
  // Folds the entry's scale and opacity now into `look`; false once it is over.
  static bool Apply(Entry& e, Look& look);

  std::vector<Entry> entries_;
};

}  // namespace eng
