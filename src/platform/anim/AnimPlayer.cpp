#include "platform/anim/AnimPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/StableOrder.h"

namespace eng {

namespace {

// Slack on normalised time: frame times summed in float land a hair short of
// or past an event's time, and an event due "now" must not slip a frame.
constexpr double kTimeSlack = 1e-4;

const AnimTransition* FindTransition(const AnimGraph& c, const std::string& from, const std::string& trigger) {
  for (const AnimTransition& t : c.transitions)
    if (t.trigger == trigger && (t.from.empty() || t.from == from)) return &t;
  return nullptr;
}

double EventTime(const AnimEvent& e) { return std::clamp(static_cast<double>(e.clipProgress), 0.0, 1.0); }

}  // namespace

AnimPlayer::AnimPlayer(const AnimPlayer& other)
    : ComponentT<AnimPlayer>(other), controller(other.controller), speed(other.speed) {}

void AnimPlayer::OnSwitchOn() {
  Engine::Get().GetSystem<AnimSystem>().Add(*this);
  if (!playing_ && controller) {
    playing_ = controller;
    Enter(controller->DefaultState());
  }
}

void AnimPlayer::OnSwitchOff() {
  pending_.clear();
  if (Engine* engine = Engine::Current())
    if (auto* system = engine->FindSystem<AnimSystem>()) system->Remove(*this);
}

void AnimPlayer::FireTrigger(const std::string& name) {
  fired_.push_back(name);
  // A ring, not a history: a runner fires triggers for as long as the game runs.
  if (fired_.size() >= 2 * kKeptTriggers)
    fired_.erase(fired_.begin(), fired_.begin() + static_cast<std::ptrdiff_t>(fired_.size() - kKeptTriggers));
  if (isRunning()) pending_.push_back(name);
}

const AnimState* AnimPlayer::currentState() const {
  if (!controller) return nullptr;
  // Until the first update with a newly set controller, its default state.
  const int index = playing_ == controller ? state_ : controller->DefaultState();
  if (index < 0 || static_cast<size_t>(index) >= controller->states.size()) return nullptr;
  return &controller->states[static_cast<size_t>(index)];
}

const std::string& AnimPlayer::StateName() const {
  static const std::string none;
  const AnimState* s = currentState();
  return s ? s->name : none;
}

void AnimPlayer::Enter(int state) {
  state_ = state;
  time_ = 0.0;
  clipProgress_ = 0.0f;
  entryEventsDue_ = state >= 0;
}

bool AnimPlayer::StillPlaying(const std::shared_ptr<const AnimGraph>& playing) const {
  return isRunning() && controller == playing && playing_ == playing;
}

void AnimPlayer::Advance(float seconds) {
  if (!isRunning()) return;
  if (!controller || controller->states.empty()) {
    pending_.clear();
    return;
  }
  // Most updates only move the clip on: with no new controller, no triggers
  // and no entry events nothing can call out before the clip's own events,
  // and FireEvents holds what those need.
  if (playing_ == controller && state_ >= 0 && static_cast<size_t>(state_) < controller->states.size() &&
      !entryEventsDue_ && pending_.empty()) {
    Play(seconds);
    return;
  }
  // Held for the whole update: a callback may drop the last other reference to
  // this animator or swap its controller.
  const auto self = shared_from_this();
  const std::shared_ptr<const AnimGraph> ctrl = controller;
  if (playing_ != ctrl || state_ < 0 || static_cast<size_t>(state_) >= ctrl->states.size()) {
    playing_ = ctrl;
    Enter(ctrl->DefaultState());
  }

  FireEntryEvents();
  if (!StillPlaying(ctrl)) return;

  std::vector<std::string> triggers;
  triggers.swap(pending_);
  for (const std::string& trigger : triggers) {
    const AnimState& from = ctrl->states[static_cast<size_t>(state_)];
    const AnimTransition* t = FindTransition(*ctrl, from.name, trigger);
    if (!t) continue;
    const int to = ctrl->FindState(t->to);
    if (to < 0) {
      Notice("animator on \"" + node().name() + "\": trigger \"" + trigger + "\" leads to \"" + t->to +
             "\", which is no state");
      continue;
    }
    for (const auto& behaviour : from.hooks)
      if (behaviour) behaviour->OnStateLeft(*this);
    Enter(to);
    if (!StillPlaying(ctrl)) return;
    FireEntryEvents();
    if (!StillPlaying(ctrl)) return;
  }

  Play(seconds);
}

void AnimPlayer::Play(float seconds) {
  const AnimState& state = playing_->states[static_cast<size_t>(state_)];
  const double before = time_;
  double after = before;
  if (seconds > 0 && speed > 0) {
    if (state.length > 0)
      after = before + static_cast<double>(seconds) * speed / state.length;
    else if (!state.loop)
      after = 1.0;  // a clip of no length is over as soon as it plays
  }
  if (!state.loop && after >= 1.0 - kTimeSlack) after = 1.0;
  if (after <= before) return;
  time_ = after;
  clipProgress_ = static_cast<float>(after);
  FireEvents(before, after);
}

void AnimPlayer::FireEntryEvents() {
  if (!entryEventsDue_) return;
  entryEventsDue_ = false;
  const auto ctrl = playing_;
  const AnimState& state = ctrl->states[static_cast<size_t>(state_)];
  for (const AnimEvent& e : state.events) {
    if (EventTime(e) > kTimeSlack) continue;
    RaiseEvent(state, e);
    if (!StillPlaying(ctrl)) return;
  }
}

void AnimPlayer::FireEvents(double from, double to) {
  const AnimState& state = playing_->states[static_cast<size_t>(state_)];
  if (state.events.empty()) return;
  // Each event fires when play k's time k + t falls in (from, to]; the slack
  // shifts both ends alike, so every crossing belongs to exactly one update.
  const double lo = from + kTimeSlack;
  const double hi = to + kTimeSlack;
  struct Due {
    double at;
    size_t index;
  };
  std::vector<Due> due;
  // A clip that does not loop has one play; stopped at 1 it never reaches the
  // second play's events.
  const double firstPlay = std::max(0.0, std::floor(lo) - 1.0);
  const double lastPlay = state.loop ? std::floor(hi) : 0.0;
  for (double play = firstPlay; play <= lastPlay; play += 1.0) {
    for (size_t i = 0; i < state.events.size(); ++i) {
      const double at = play + EventTime(state.events[i]);
      if (at > lo && at <= hi) due.push_back({at, i});
    }
  }
  if (due.empty()) return;
  // Held while the events call out: a receiver may drop the last other
  // reference to this animator or swap its controller.
  const auto self = shared_from_this();
  const auto ctrl = playing_;
  eng::StableSort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
  for (const Due& d : due) {
    RaiseEvent(state, state.events[d.index]);
    if (!StillPlaying(ctrl)) return;
  }
}

void AnimPlayer::RaiseEvent(const AnimState& state, const AnimEvent& event) {
  // The receivers are fixed before the first call: a receiver may add or
  // destroy components of this object.
  std::vector<std::shared_ptr<Component>> receivers;
  for (const auto& c : node().components())
    if (!c->destroyed() && HasOperation(*c, event.operation)) receivers.push_back(c);
  if (receivers.empty()) {
    Notice("animation event \"" + event.operation + "\" of state \"" + state.name + "\" on \"" + node().name() +
           "\": no component has this operation");
    return;
  }
  for (const auto& c : receivers)
    if (!c->destroyed()) CallOperation(*c, event.operation);
}

}  // namespace eng
