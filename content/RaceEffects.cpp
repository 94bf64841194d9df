/*
 * Turns changes in the race into particle bursts, a camera jolt and a blinking figure. Once a
 * frame the code compares each runner's state with the one it remembered and starts an effect only
 * where the two differ; the start sign and the winner are watched the same way, through a
 * remembered flag. The bursts are handed to the engine's particle system and need no more care
 * here, while the blink and the jolt are countdowns that must be worked off frame by frame.
 */
#include "content/RaceEffects.h"

#include <cmath>

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Particles.h"
#include "platform/core/Time.h"
#include "platform/core/Visual.h"
#include "profile/GameData.h"
#include "race/GameManager.h"
#include "runners/CharMovement.h"

namespace content {

namespace {

// Takes red, green and blue from the high to the low byte: 0xffb703 gives 1.0, 183/255 = 0.72 and
// 3/255 = 0.01. Alpha is not part of the number.
eng::Vec4 Rgb(uint32_t hex, float alpha = 1.0f) {
  return {((hex >> 16) & 0xFF) / 255.0f, ((hex >> 8) & 0xFF) / 255.0f, (hex & 0xFF) / 255.0f, alpha};
}

eng::Camera* RaceCameraOf(const GameManager& gm) {
  return gm.raceCamera ? gm.raceCamera->GetComponent<eng::Camera>() : nullptr;
}

}  // namespace

void RaceEffects::OnBeforeFirstFrame() {
  // A scene of its own: nothing left over from the last one.
  eng::Engine::Get().GetSystem<eng::ParticleSystem>().Clear();
}

void RaceEffects::Hit(eng::ParticleSystem& fx, const eng::Vec3& at) {
  auto& stars = fx.Start("hit", eng::SparkLook::Star);
  stars.gravity = {0, -6.0f, 0};
  stars.drag = 1.5f;
  stars.fadeFrom = 0.55f;
  const eng::Vec4 colours[] = {Rgb(0xffe066), Rgb(0xfff4c2), Rgb(0xffb703)};
  for (int k = 0; k < 10; ++k) {
    eng::Particle p;
    p.at = at + eng::Vec3(0, 0.7f, 0);
    eng::Vec3 d = fx.Direction();
    // Folds downward directions up and lifts them, so that y is at least 0.4: every star starts
    // upward, and the vector normalised next can't have zero length.
    d.y = std::abs(d.y) * 0.8f + 0.4f;
    p.velocity = glm::normalize(d) * fx.Between(2.0f, 3.6f);
    p.color = colours[k % 3];
    p.size = fx.Between(0.09f, 0.15f);
    p.life = fx.Between(0.45f, 0.7f);
    p.spin = fx.Between(0.0f, 6.28f);
    p.spinRate = fx.Between(-8.0f, 8.0f);
    fx.Add(stars, p);
  }
  auto& dust = fx.Start("dust", eng::SparkLook::Soft);
  dust.drag = 3.0f;
  dust.grow = 2.2f;
  dust.gravity = {0, 0.4f, 0};
  for (int k = 0; k < 8; ++k) {
    eng::Particle p;
    // Eight puffs 45 degrees apart, so the dust leaves as an even ring; only the speed is drawn at
    // random.
    const float a = 6.2832f * static_cast<float>(k) / 8.0f;
    p.at = at + eng::Vec3(0, 0.15f, 0);
    p.velocity = eng::Vec3(std::cos(a), 0.3f, std::sin(a)) * fx.Between(1.5f, 2.5f);
    p.color = Rgb(0xd9cbb0, 0.55f);
    p.size = fx.Between(0.14f, 0.22f);
    p.life = fx.Between(0.45f, 0.6f);
    fx.Add(dust, p);
  }
}

void RaceEffects::Splash(eng::ParticleSystem& fx, const eng::Vec3& at) {
  auto& drops = fx.Start("splash", eng::SparkLook::Soft);
  drops.gravity = {0, -9.0f, 0};
  drops.fadeFrom = 0.6f;
  for (int k = 0; k < 22; ++k) {
    eng::Particle p;
    const float a = fx.Between(0.0f, 6.2832f);
    p.at = at + eng::Vec3(0, 0.1f, 0);
    // Sideways speed is drawn separately for x and z, which scatters the drops instead of laying
    // them on a circle.
    p.velocity = eng::Vec3(std::cos(a) * fx.Between(0.6f, 1.6f), fx.Between(2.8f, 4.5f),
                           std::sin(a) * fx.Between(0.6f, 1.6f));
    // Every third drop is white: 8 of the 22.
    p.color = k % 3 ? Rgb(0xbfe6ff, 0.9f) : Rgb(0xffffff, 0.95f);
    p.size = fx.Between(0.06f, 0.11f);
    p.life = fx.Between(0.55f, 0.8f);
    fx.Add(drops, p);
  }
  // The ring: foam spreading flat on the water.
  for (int k = 0; k < 16; ++k) {
    eng::Particle p;
    const float a = 6.2832f * static_cast<float>(k) / 16.0f;
    p.at = at + eng::Vec3(std::cos(a) * 0.25f, 0.05f, std::sin(a) * 0.25f);
    p.velocity = eng::Vec3(std::cos(a), 0, std::sin(a)) * 1.2f;
    p.color = Rgb(0xffffff, 0.7f);
    p.size = 0.12f;
    p.life = 0.6f;
    fx.Add(drops, p);
  }
}

void RaceEffects::Go(eng::ParticleSystem& fx) {
  const GameManager* gm = GameManager::instance.get();
  const eng::Node* eye = gm && gm->raceCamera ? gm->raceCamera.get() : nullptr;
  if (!eye) return;
  // In front of the camera, where the digits stood: a ring of sparks.
  const eng::Vec3 forward = eye->forward();
  const eng::Vec3 right = eye->rotation() * eng::Vec3(1, 0, 0);
  const eng::Vec3 up = eye->rotation() * eng::Vec3(0, 1, 0);
  const eng::Vec3 centre = eye->position() + forward * 4.0f + up * 0.45f;
  auto& burst = fx.Start("countdown", eng::SparkLook::Streak);
  burst.glow = true;
  burst.realTime = true;
  burst.drag = 2.5f;
  burst.stretch = 0.08f;
  burst.fadeFrom = 0.4f;
  const eng::Vec4 colours[] = {Rgb(0x7dff8a), Rgb(0xffe066), Rgb(0xffffff)};
  for (int k = 0; k < 48; ++k) {
    eng::Particle p;
    const float a = 6.2832f * static_cast<float>(k) / 48.0f;
    // Built from the camera's own right and up, the ring faces the screen however the camera is
    // tilted. At k = 12 the angle is a quarter turn and the spark flies straight up the picture.
    const eng::Vec3 out = right * std::cos(a) + up * std::sin(a);
    p.at = centre + out * 0.3f;
    p.velocity = out * fx.Between(4.0f, 6.5f);
    p.color = colours[k % 3];
    p.size = 0.05f;
    p.life = fx.Between(0.5f, 0.75f);
    fx.Add(burst, p);
  }
}

void RaceEffects::Confetti(eng::ParticleSystem& fx, const eng::Vec3& at) {
  auto& flakes = fx.Start("confetti", eng::SparkLook::Flake);
  flakes.realTime = true;
  flakes.gravity = {0, -2.2f, 0};
  flakes.drag = 1.8f;
  flakes.fadeFrom = 0.75f;
  const uint32_t colours[] = {0xff4d6d, 0xffd166, 0x4dd2ff, 0x7dff8a, 0xc77dff, 0xff9f1c};
  for (int k = 0; k < 64; ++k) {
    eng::Particle p;
    // Thrown up from over the winner's head and drifting down round it,
    // not over the whole picture.
    p.at = at + eng::Vec3(fx.Between(-0.4f, 0.4f), fx.Between(1.7f, 2.1f), fx.Between(-0.4f, 0.4f));
    p.velocity = eng::Vec3(fx.Between(-1.3f, 1.3f), fx.Between(1.0f, 2.6f), fx.Between(-1.3f, 1.3f));
    p.color = Rgb(colours[k % 6]);
    p.size = fx.Between(0.035f, 0.055f);
    p.life = fx.Between(1.7f, 2.3f);
    p.spin = fx.Between(0.0f, 6.28f);
    p.spinRate = fx.Between(-9.0f, 9.0f);
    fx.Add(flakes, p);
  }
}

// Put back on its feet: the figure blinks for a moment, like a game's respawn.
void RaceEffects::Blink(Watched& w, float dt) {
  // The countdown is clamped to zero, and the call that reaches zero still runs to the end: it
  // writes the full fade, so the figure isn't left dim.
  if (w.blink <= 0.0f || !w.runner) return;
  w.blink = std::max(0.0f, w.blink - dt);
  // Dim and full phases last a twelfth of a second each: 0.5 s left gives 6, even, so dim; 0.45 s
  // gives 5, so full. Zero is even too, hence the separate test for time left.
  const bool dim = w.blink > 0.0f && static_cast<int>(w.blink * 12.0f) % 2 == 0;
  // Every frame of the blink sets every shape, so that a fade the sight
  // keeper put back in between is overwritten as before.
  const uint64_t version = w.runner->node().subtreeChanges();
  // The list of shapes is kept between frames and gathered again only when it is empty or the
  // change count of the runner's subtree has moved on.
  if (w.shapes.empty() || w.shapesVersion != version) {
    found_.clear();
    w.runner->node().GetComponentsBelow(found_);
    w.shapes.clear();
    // Shared ownership keeps a listed shape's memory valid after it is destroyed, so the loop
    // below can still ask it.
    for (eng::Visual* v : found_) w.shapes.push_back(std::static_pointer_cast<eng::Visual>(v->shared_from_this()));
    w.shapesVersion = version;
  }
  const float fade = dim ? 0.3f : 1.0f;
  for (const std::shared_ptr<eng::Visual>& shape : w.shapes)
    if (!shape->destroyed()) shape->fade = fade;
}

void RaceEffects::OnFrame() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  auto& fx = eng::Engine::Get().GetSystem<eng::ParticleSystem>();
  const float dt = eng::FrameSeconds();

  // A fresh list takes each runner's present state as its starting point, so a state already
  // entered sets off nothing. An empty entry gets -1 and is skipped below.
  if (watched_.size() != gm->listPlayer.size()) {
    watched_.clear();
    for (const auto& r : gm->listPlayer) watched_.push_back({r, r ? static_cast<int>(r->charState) : -1, 0.0f, {}, 0});
  }
  for (Watched& w : watched_) {
    CharMovement* r = w.runner.get();
    if (!r) continue;
    const int now = static_cast<int>(r->charState);
    if (now != w.state) {
      const eng::Vec3 at = r->node().position();
      if (r->charState == CharState::HURT) {
        Hit(fx, at);
        // A player who asked for reduced motion gets no shake.
        const bool still = GameData::Instance && GameData::Instance->GetReducedMotion();
        // Only the player's own runner jolts the camera. Without game data the shake stays on, and
        // a new hit during a shake starts it again at full length.
        if (r == gm->character.get() && !still) shake_ = shakeSeconds;
      } else if (r->charState == CharState::DRIP) {
        // This order means that going from HURT straight to DRIP splashes without a blink; the
        // blink waits until the runner has left both states.
        Splash(fx, at);
      } else if (w.state == static_cast<int>(CharState::HURT) || w.state == static_cast<int>(CharState::DRIP)) {
        w.blink = blinkSeconds;
        // Emptying the list makes Blink, called further down in this same frame, gather the shapes
        // anew.
        w.shapes.clear();
      }
      w.state = now;
    }
    Blink(w, dt);
  }

  if (eng::Camera* camera = RaceCameraOf(*gm)) {
    if (shake_ > 0.0f) {
      shake_ = std::max(0.0f, shake_ - eng::RealFrameSeconds());
      // Decaying, and quick: a jolt, not a sway.
      const float size = shakeSize * shake_ / shakeSeconds;
      const float t = static_cast<float>(eng::Engine::Get().clock.unscaledTime()) * 60.0f;
      // The two axes swing at different rates, about 16 and 22 times a second, so the jolt doesn't
      // run back and forth along one line.
      camera->shake = eng::Vec3(std::sin(t * 1.7f), std::sin(t * 2.3f + 1.0f), 0.0f) * size;
    } else {
      camera->shake = eng::Vec3(0.0f);
    }
  }

  const bool go = goSign && goSign->isLive();
  // Fires on the frame the sign goes live, not while it stays up; once it has gone, the next
  // showing fires again.
  if (go && !goShown_) Go(fx);
  goShown_ = go;

  if (gm->winner && !confetti_) Confetti(fx, gm->winner->node().position());
  // Remembers only that there is a winner, so the confetti is thrown once and is ready again after
  // the winner has been cleared.
  confetti_ = static_cast<bool>(gm->winner);
}

}  // namespace content
