// Tweens: the cost of a frame that advances many of them, and of a stream of
// short tweens started from completion callbacks.
#include <benchmark/benchmark.h>

#include <functional>

#include "platform/core/Engine.h"
#include "platform/tween/Tween.h"

namespace {

void BM_TweensInFlight(benchmark::State& state) {
  eng::EngineConfig cfg;
  cfg.echoLog = false;
  eng::Engine engine(cfg);
  std::vector<eng::Node*> objects;
  for (int i = 0; i < state.range(0); ++i) objects.push_back(&eng::NewObject("o"));
  // Long tweens that ping-pong forever: each landing starts the way back.
  std::function<void(eng::Node*, float)> leg = [&](eng::Node* o, float x) {
    eng::MoveTo(*o, eng::Vec3(x, 0, 0), 2.0f, [&leg, o, x] { leg(o, -x); });
  };
  for (auto* o : objects) leg(o, 5.0f);
  for (auto _ : state) engine.RunFrame(1.0 / 60.0);
}
BENCHMARK(BM_TweensInFlight)->Name("Tween/FrameWithTweens")->Arg(10)->Arg(1000);

void BM_TweenChurn(benchmark::State& state) {
  eng::EngineConfig cfg;
  cfg.echoLog = false;
  eng::Engine engine(cfg);
  auto& o = eng::NewObject("o");
  // Frame-long tweens: every frame lands 100 and starts 100 more.
  std::function<void()> again = [&] { eng::MoveTo(o, eng::Vec3(1, 0, 0), 0.0f, again); };
  for (int i = 0; i < 100; ++i) again();
  for (auto _ : state) engine.RunFrame(1.0 / 60.0);
}
BENCHMARK(BM_TweenChurn)->Name("Tween/Land100StartAgain");

}  // namespace
