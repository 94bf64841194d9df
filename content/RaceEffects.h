// What plays on top of the race for the eye: a burst of stars and dust when
// a car knocks a runner over (and a short shake of the picture when it is the
// player), a splash when one falls in the river, a blink when a runner is put
// back on its feet, a burst as the countdown says GO, and confetti over the
// winner. It watches the runners' states and starts particle bursts; it never
// changes what the race does.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class CharMovement;

namespace eng {
class Node;
class ParticleSystem;
class Visual;
}  // namespace eng

namespace content {

class RaceEffects : public eng::ComponentT<RaceEffects> {
 public:
  eng::Ref<eng::Node> goSign;  // shown as the countdown ends
  float shakeSeconds = 0.15f;
  float shakeSize = 0.08f;  // world units, at the start of the shake
  float blinkSeconds = 0.6f;

  void OnBeforeFirstFrame() override;
  void OnFrame() override;

 private:
  struct Watched {
    eng::Ref<CharMovement> runner;
    int state = -1;
    float blink = 0.0f;  // seconds of blinking left
    // The figure's shapes, gathered when a blink starts and again whenever
    // the figure gains a child or a component or loses one to another parent
    // (the puffs of dust a runner leaves are its children for a moment): a
    // runner carries every outfit's shapes, too many to look up again each
    // frame of a blink. The cars coming and going elsewhere leave it be.
    // Held rather than watched, which is cheaper to read: a shape destroyed
    // since is marked so before it goes, and only its fade is ever written.
    std::vector<std::shared_ptr<eng::Visual>> shapes;
    uint64_t shapesVersion = 0;
  };
  void Hit(eng::ParticleSystem& fx, const eng::Vec3& at);
  void Splash(eng::ParticleSystem& fx, const eng::Vec3& at);
  void Go(eng::ParticleSystem& fx);
  void Confetti(eng::ParticleSystem& fx, const eng::Vec3& at);
  void Blink(Watched& w, float dt);

  std::vector<Watched> watched_;
  // The search for a blinking figure's shapes runs again whenever the tree
  // changed, which in a race is most frames: its list is kept between them.
  std::vector<eng::Visual*> found_;
  float shake_ = 0.0f;  // seconds of shake left
  bool goShown_ = false;
  bool confetti_ = false;
};

}  // namespace content
