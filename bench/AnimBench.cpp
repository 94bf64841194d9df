// AnimPlayers: the cost of advancing many of them in a frame, with clip events
// calling operations by name and triggers taken every frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/anim/AnimPlayer.h"
#include "platform/core/Engine.h"

namespace {

class StepCounter : public eng::ComponentT<StepCounter> {
 public:
  int steps = 0;
  void Step() { ++steps; }
  static void RegisterOperations(eng::OperationTable<StepCounter>& ops) { ops.Add("Step", &StepCounter::Step); }
};

std::shared_ptr<eng::AnimGraph> Controller() {
  auto c = std::make_shared<eng::AnimGraph>();
  // A short run cycle with two footsteps, so events fire every few frames.
  c->states = {{"IDLE", 1.0f, true, {}, {}}, {"RUN", 0.4f, true, {{0.25f, "Step"}, {0.75f, "Step"}}, {}}};
  c->transitions = {{"IDLE", "idleTorun", "RUN"}, {"RUN", "runToidle", "IDLE"}};
  return c;
}

// n animators running with footstep events; every animator also takes one
// trigger a frame (alternating run and stand) to cost the transition path.
void BM_AnimPlayers(benchmark::State& state) {
  eng::EngineConfig cfg;
  cfg.echoLog = false;
  eng::Engine engine(cfg);
  auto controller = Controller();
  std::vector<eng::AnimPlayer*> animators;
  for (int i = 0; i < state.range(0); ++i) {
    auto& o = eng::NewObject("runner");
    o.AddComponent<StepCounter>();
    auto& a = o.AddComponent<eng::AnimPlayer>();
    a.controller = controller;
    animators.push_back(&a);
  }
  engine.RunFrame(1.0 / 60.0);
  bool run = true;
  for (auto _ : state) {
    for (auto* a : animators) {
      a->FireTrigger(run ? "idleTorun" : "runToidle");
      a->ClearFiredTriggers();
    }
    run = !run;
    engine.RunFrame(1.0 / 60.0);
  }
}
BENCHMARK(BM_AnimPlayers)->Name("Anim/FrameWithAnimPlayers")->Arg(25)->Arg(500);

}  // namespace
