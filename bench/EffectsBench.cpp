// The effects' update: a finish at its busiest (five fireworks opening at
// once into their sparks, the confetti, a hit's stars and a field's footstep
// dust), advanced frame by frame, refilled as it burns out so every frame
// moves about as many particles. Reported against Baseline/FixedWork.
#include <benchmark/benchmark.h>

#include <chrono>

#include "Baseline.h"
#include "platform/core/Engine.h"
#include "platform/core/Particles.h"

namespace {

void Fill(eng::ParticleSystem& fx) {
  for (int k = 0; k < 5; ++k) {
    auto& shell = fx.Start("fireworks", eng::SparkLook::Streak);
    shell.gravity = {0, -2.6f, 0};
    shell.drag = 1.1f;
    eng::Particle rocket;
    rocket.velocity = {0, 5, 0};
    rocket.life = 0.1f * static_cast<float>(k);
    rocket.burstInto = 90;
    rocket.burstSpeed = 3.6f;
    rocket.burstLife = 1.3f;
    fx.Add(shell, rocket);
  }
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
