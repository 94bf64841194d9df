#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Frame times summed in float may land a hair short of the duration.
constexpr double kSlackSeconds = 1e-6;
}  // namespace

struct TweenSystem::Entry {
  uint64_t id;
  Ref<Node> object;
  Vec3 from;
  Vec3 to;
  double duration;
  double elapsed = 0.0;
  uint64_t madeInFrame;  // that frame adds no time
  std::function<void()> onComplete;
  bool over = false;  // landed, cancelled or lost its object
};

TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;

float TweenSystem::Ease(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return 0.5f - 0.5f * std::cos(kPi * t);
}

TweenId TweenSystem::Move(Node& object, const Vec3& target, float seconds, std::function<void()> onComplete) {
  auto e = std::make_unique<Entry>();
  e->id = next_++;
  e->object = Ref<Node>(object);
  e->from = object.position();
  e->to = target;
  e->duration = std::max(0.0, static_cast<double>(seconds));
  e->madeInFrame = Engine::Get().clock.frameCount();
  e->onComplete = std::move(onComplete);
  const TweenId id{e->id};
  tweens_.push_back(std::move(e));
  return id;
}

void TweenSystem::Cancel(TweenId id) {
  // Ids grow with every Move, and tweens_ keeps them in that order.
  auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id.value,
                             [](const std::unique_ptr<Entry>& e, uint64_t v) { return e->id < v; });
  if (it == tweens_.end() || (*it)->id != id.value) return;
  (*it)->over = true;
  (*it)->onComplete = nullptr;
  if (!advancing_) Sweep();
}

size_t TweenSystem::activeCount() const {
  return static_cast<size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& e) { return !e->over && e->object; }));
}

void TweenSystem::AfterRoutines() {
  if (advancing_) return;
  advancing_ = true;
  const double dt = FrameSeconds();
  const uint64_t frame = Engine::Get().clock.frameCount();
  // Callbacks may append tweens (which wait for the next frame) but nothing is
  // removed before the sweep, so index i keeps naming the same tween.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = *tweens_[i];
    if (e.over) continue;
    Node* object = e.object.get();
    if (!object) {
      e.over = true;  // its object is gone: no callback
      continue;
    }
    if (e.madeInFrame < frame) e.elapsed += dt;
    if (e.elapsed + kSlackSeconds >= e.duration) {
      object->SetPosition(e.to);
      e.over = true;
      auto done = std::move(e.onComplete);
      e.onComplete = nullptr;
      if (done) done();
    } else {
      const float t = static_cast<float>(e.elapsed / e.duration);
      object->SetPosition(e.from + (e.to - e.from) * Ease(t));
    }
  }
  advancing_ = false;
  Sweep();
}

void TweenSystem::BeforeSceneSwap() {
  // The old scene's objects go with it; their tweens end without callbacks.
  // Objects kept alive across the load keep theirs.
  const Scene* old = &Engine::Get().activeScene();
  for (auto& e : tweens_) {
    const Node* object = e->object.get();
    if (!object || object->scene() == old) {
      e->over = true;
      e->onComplete = nullptr;
    }
  }
  if (!advancing_) Sweep();
}

void TweenSystem::Sweep() {
  std::erase_if(tweens_, [](const std::unique_ptr<Entry>& e) { return e->over; });
}

TweenId MoveTo(Node& object, const Vec3& target, float seconds, std::function<void()> onComplete) {
  return Engine::Get().GetSystem<TweenSystem>().Move(object, target, seconds, std::move(onComplete));
}

}  // namespace eng
