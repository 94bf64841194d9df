// Runners: building a runner's path through 120 waypoints, and the per-frame
// step of five runners on their paths.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/path/PathHolder.h"
#include "runners/CharMovement.h"
#include "runners/WaypointPathBuilder.h"

namespace {

struct Field {
  std::vector<eng::Node*> points;
  std::vector<CharMovement*> runners;
};

// A winding route of `n` waypoints along +z and `runners` runners on it.
Field MakeField(int n, int runners) {
  Field f;
  for (int i = 0; i < n; ++i) {
    auto& w = eng::NewObject("w");
    w.SetPosition({std::sin(i * 0.4f) * 2.0f, (i % 10 == 5) ? 0.6f : 0.0f, i * 2.0f});
    f.points.push_back(&w);
  }
  for (int r = 0; r < runners; ++r) {
    auto& path = eng::NewObject("path");
    path.AddComponent<eng::PathHolder>();
    auto& builder = path.AddComponent<WaypointPathBuilder>();
    builder.closedLoop = false;
    path.SetPosition({0.3f * r, 0, 0});
    auto& o = eng::NewObject("runner");
    auto& m = o.AddComponent<CharMovement>();
    m.path = path.GetComponent<eng::PathHolder>();
    m.endOfPath = 2;
    for (auto* p : f.points) m.listWayPoint.emplace_back(p);
    m.CreatPathFollow();
    f.runners.push_back(&m);
  }
  return f;
}

void BM_Runner_BuildPath120(benchmark::State& state) {
  eng::EngineConfig cfg;
  cfg.echoLog = false;
  eng::Engine engine(cfg);
  Field f = MakeField(120, 1);
  for (auto _ : state) f.runners[0]->CreatPathFollow();
}
BENCHMARK(BM_Runner_BuildPath120)->Name("Runner/BuildPath120Waypoints")->Unit(benchmark::kMicrosecond);

void BM_Runner_StepFive(benchmark::State& state) {
  eng::EngineConfig cfg;
  cfg.echoLog = false;
  eng::Engine engine(cfg);
  Field f = MakeField(120, 5);
  engine.RunFrame(1.0 / 60.0);
  for (auto* r : f.runners) r->charState = CharState::MOVE;
  for (auto _ : state) {
    for (auto* r : f.runners) r->OnFrame();
    // Keep them on the path, far from its end.
    if (f.runners[0]->distanceTravelled > 200)
      for (auto* r : f.runners) r->distanceTravelled = 0;
  }
}
BENCHMARK(BM_Runner_StepFive)->Name("Runner/StepFiveRunners");

}  // namespace
