// The effects' update: a finish at its busiest (five fireworks' shells of
// glowing sparks as the show opens them, the next rocket climbing,
// the confetti, a hit's stars and a field's footstep dust), advanced frame
// by frame, refilled as it burns out so every frame moves about as many
// particles. Reported against Baseline/FixedWork.
#include <benchmark/benchmark.h>

#include <chrono>

#include "Baseline.h"
#include "platform/core/Engine.h"
#include "platform/core/Particles.h"

namespace {

// One shell as the finish's show opens it: real time, its sparks on a
// sphere with a few inside, trails and a glow round each.
void OpenShell(eng::ParticleSystem& fx, const eng::Vec3& at) {
  auto& sparks = fx.Start("fireworks", eng::SparkLook::Streak);
  sparks.realTime = true;
  sparks.gravity = {0, -1.6f, 0};
  sparks.drag = 1.6f;
  sparks.fadeFrom = 0.45f;
  sparks.stretch = 0.07f;
  sparks.halo = {true, 1.8f, 0.3f, 1.3f};
  for (int k = 0; k < 90; ++k) {
    eng::Particle p;
    p.at = at;
    p.velocity = fx.Direction() * (2.2f * fx.Between(k % 5 == 0 ? 0.4f : 0.8f, 1.0f));
    p.color = {1.0f, 0.8f, 0.3f, 1.0f};
    p.size = 0.06f * fx.Between(0.7f, 1.0f);
    p.life = 1.3f * fx.Between(0.7f, 1.0f);
    fx.Add(sparks, p);
  }
}

void Launch(eng::ParticleSystem& fx, float life) {
  auto& trail = fx.Start("fireworks", eng::SparkLook::Streak);
  trail.realTime = true;
  trail.gravity = {0, -1.6f, 0};
  trail.drag = 1.6f;
  trail.stretch = 0.12f;
  eng::Particle rocket;
  rocket.velocity = {0, 3, 0};
  rocket.life = life;
  fx.Add(trail, rocket);
}

void Fill(eng::ParticleSystem& fx) {
  // Five shells open, the next rocket on its way up.
  for (int k = 0; k < 5; ++k) OpenShell(fx, {static_cast<float>(k) - 2.0f, 4.0f, 0.0f});
  Launch(fx, 0.6f);
  auto& confetti = fx.Start("confetti", eng::SparkLook::Flake);
  auto& stars = fx.Start("hit", eng::SparkLook::Star);
  auto& dust = fx.Join("dust", eng::SparkLook::Soft);
  for (int k = 0; k < 64; ++k) fx.Add(confetti, {fx.Direction(), fx.Direction(), {1, 1, 1, 1}, 0.06f, 0, 2.0f, 0, 8});
  for (int k = 0; k < 10; ++k) fx.Add(stars, {fx.Direction(), fx.Direction(), {1, 1, 0, 1}, 0.1f, 0, 0.6f});
  for (int k = 0; k < 30; ++k) fx.Add(dust, {fx.Direction(), fx.Direction(), {1, 1, 1, 0.5f}, 0.08f, 0, 0.4f});
}

void BM_Effects_FinishShow(benchmark::State& state) {
  eng::EngineConfig cfg;
  cfg.echoLog = false;
  eng::Engine engine(cfg);
  auto& fx = engine.GetSystem<eng::ParticleSystem>();
  Fill(fx);
  bench::BaselineWork yardstick;
  const double before = yardstick.SecondsPerRun();
  const auto start = std::chrono::steady_clock::now();
  size_t particles = 0;
  for (auto _ : state) {
    if (fx.liveParticles() < 300) Fill(fx);
    fx.Advance(1.0f / 60.0f, 1.0f / 60.0f);
    particles += fx.liveParticles();
  }
  const double step = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                      static_cast<double>(state.iterations());
  const double after = yardstick.SecondsPerRun();
  state.counters["perBaseline"] = step / std::min(before, after);
  state.counters["particles"] = static_cast<double>(particles) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Effects_FinishShow)->Name("Effects/FinishShow")->Iterations(6000);

}  // namespace
