#include "content/FireworkShow.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Particles.h"
#include "platform/core/Time.h"
#include "platform/core/Visual.h"
#include "race/GameManager.h"

namespace {
// The finish grows a firework from its small authored scale to a large one.
constexpr float kSetOffScale = 0.8f;
// How far in front of the camera the shells open: the camera looks down on
// the race, so further out they would open under the ground. Their sparks
// spread about 2 units, a third of the picture's height there.
constexpr float kDistance = 5.5f;
constexpr float kRocketSeconds = 0.6f;
}  // namespace

void FireworkShow::OnBeforeFirstFrame() {
  for (eng::Visual* v : node().GetComponents<eng::Visual>()) {
    colours_.push_back(v->color);
    v->SetEnabled(false);
  }
  if (colours_.empty()) colours_.push_back({1.0f, 0.85f, 0.4f, 1.0f});
  // Fireworks of a finish are set off one after another: the delay orders them.
  index_ = static_cast<int>(std::lround(delaySeconds / 0.35f));
}

eng::Vec3 FireworkShow::BurstPoint(const eng::Vec3& eye, const eng::Quat& look, int index) {
  const eng::Vec3 forward = look * eng::Vec3(0, 0, 1);
  const eng::Vec3 right = look * eng::Vec3(1, 0, 0);
  const eng::Vec3 up = look * eng::Vec3(0, 1, 0);
  // Across a portrait picture's middle (the narrowest there is), a little
  // above its centre: under the HUD's top bar, over the runners.
  static const float kAcross[] = {-0.6f, 0.6f, -0.25f, 0.3f, 0.0f};
  static const float kUp[] = {0.75f, 0.85f, 1.15f, 1.05f, 0.6f};
  const int k = index % 5;
  return eye + forward * kDistance + right * kAcross[k] + up * kUp[k];
}

void FireworkShow::Launch() {
  const GameManager* gm = GameManager::instance.get();
  const eng::Node* eye = gm ? gm->raceCamera.get() : nullptr;
  if (!eye) return;
  auto& fx = eng::Engine::Get().GetSystem<eng::ParticleSystem>();
  auto& shell = fx.Start("fireworks", eng::SparkLook::Streak);
  // Blended, not added: over the pale finish pavement added light would
  // wash out to nothing.
  shell.glow = false;
  // Real time: the finish slows nothing, but the show goes on while the
  // result screen waits, paused or not.
  shell.realTime = true;
  shell.gravity = {0, -2.6f, 0};
  shell.drag = 1.1f;
  shell.stretch = 0.07f;
  shell.fadeFrom = 0.45f;
  shell.burstColors = colours_;
  const eng::Vec3 burst = BurstPoint(eye->position(), eye->rotation(), index_ + launched_);
  const eng::Vec3 up = eye->rotation() * eng::Vec3(0, 1, 0);
  eng::Particle rocket;
  rocket.at = burst - up * rise;
  // Drag and gravity hold it back over its climb: start fast enough to arrive.
  rocket.velocity = up * (1.35f * rise / kRocketSeconds) + eng::Vec3(0, 2.6f * kRocketSeconds * 0.5f, 0);
  rocket.color = {1.0f, 0.95f, 0.8f, 1.0f};
  rocket.size = 0.06f;
  rocket.life = kRocketSeconds;
  rocket.burstInto = sparks;
  rocket.burstSpeed = 2.2f;
  rocket.burstLife = 1.3f;
  fx.Add(shell, rocket);
  ++launched_;
}

void FireworkShow::OnFrame() {
  if (!setOff_) {
    if (node().scaleInParent().x < kSetOffScale) return;
    setOff_ = true;
    clock_ = -delaySeconds;
    launched_ = 0;
  }
  clock_ += eng::RealFrameSeconds();
  if (clock_ >= static_cast<float>(launched_) * shellSeconds) Launch();
}
