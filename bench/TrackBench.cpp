// The track: laying the longest shipped level with its field, reloading the
// race scene on it, and the per-frame cost of its traffic.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "content/RaceScene.h"
#include "content/RunnerModel.h"
#include "content/Settings.h"
#include "content/TrackLibrary.h"
#include "content/TrackScene.h"
#include "platform/core/Engine.h"
#include "platform/path/PathHolder.h"
#include "platform/store/KeyValueStore.h"
#include "race/GameManager.h"
#include "runners/CharMovement.h"
#include "runners/WaypointPathBuilder.h"
#include "track/CarController.h"
#include "track/LaneFollower.h"
#include "track/LevelController.h"
#include "track/RoadController.h"

namespace {

// The level with the most segments, and among those the most cars.
int LongestLevel(const content::TrackLibrary& lib) {
  auto cars = [&](const LevelDetail& l) {
    size_t n = 0;
    for (RoadType kind : l.listRoad)
      for (const auto& lane : lib.Road(kind)->listIDCar) n += lane.listIDCarPerLand.size();
    return n;
  };
  size_t best = 0;
  for (size_t i = 1; i < lib.levels.size(); ++i) {
    const auto& a = lib.levels[i];
    const auto& b = lib.levels[best];
    if (a.listRoad.size() > b.listRoad.size() || (a.listRoad.size() == b.listRoad.size() && cars(a) > cars(b)))
      best = i;
  }
  return static_cast<int>(best);
}

eng::EngineConfig Quiet() {
  eng::EngineConfig cfg;
  cfg.echoLog = false;
  return cfg;
}

// The director, a player and four bots with their path objects, and the catalogue.
LevelController& Field(const content::TrackLibrary& lib) {
  auto& gm = eng::NewObject("GameManager").AddComponent<GameManager>();
  LevelController& catalogue = content::AddTrack(lib);
  auto& playerPath = eng::NewObject("PathPlayer");
  auto& creator = playerPath.AddComponent<eng::PathHolder>();
  playerPath.AddComponent<WaypointPathBuilder>().closedLoop = false;
  auto& pathTemplate = eng::NewObject("PathTemplate");
  pathTemplate.AddComponent<eng::PathHolder>();
  pathTemplate.AddComponent<WaypointPathBuilder>().closedLoop = false;
  gm.pathMoveTemp = &pathTemplate;
  gm.listNameBot = content::RunnerTables::Shared().listNameBot;
  auto& smoke = eng::NewObject("Smoke");
  smoke.SetOn(false);
  auto& runners = eng::NewObject("Runners");
  CharMovement& player = content::MakeRunner("Player", runners, gm, false, {}, smoke);
  player.path = &creator;
  gm.character = &player;
  for (int k = 1; k <= 4; ++k) gm.listBot.emplace_back(&content::MakeRunner("Bot", runners, gm, true, {}, smoke));
  return catalogue;
}

// LoadLevel of the longest level: the segments laid, the player's route and
// path, the racers, and each bot's copied route and path.
void BM_Level_LoadLongestWithField(benchmark::State& state) {
  const auto& lib = content::TrackLibrary::Shared();
  const int id = LongestLevel(lib);
  for (auto _ : state) {
    eng::Engine engine(Quiet());
    LevelController& catalogue = Field(lib);
    catalogue.nowLevel = id;
    const auto t0 = std::chrono::steady_clock::now();
    catalogue.LoadLevel(id);
    const auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    benchmark::DoNotOptimize(GameManager::instance->listRoadMap.size());
  }
  state.counters["segments"] = static_cast<double>(lib.levels[static_cast<size_t>(id)].listRoad.size());
}
BENCHMARK(BM_Level_LoadLongestWithField)
    ->Name("Level/LoadLongestWithField")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Loading the race scene on the longest level and running its first frame,
// in which every start step runs: the catalogue lays the track and the field,
// the segments make their cars.
// One reload and its first frame, kept out of line so that an instruction
// count can take the reloads alone: valgrind --tool=callgrind
// --toggle-collect='*ReloadRaceScene*'.
[[gnu::noinline]] void ReloadRaceScene(eng::Engine& engine) {
  engine.LoadScene(content::kRaceScene);
  engine.RunFrame(1.0 / 60.0);
}

void BM_Level_SceneReload(benchmark::State& state) {
  const auto& lib = content::TrackLibrary::Shared();
  eng::Engine engine(Quiet());
  engine.store().WriteInt("_FirstTime", 0);
  engine.store().WriteInt("level", LongestLevel(lib));
  engine.store().WriteInt("showTut", 1);
  const content::Settings settings = content::Settings::Load(content::DataDir() + "/settings.json");
  content::RegisterScenes(engine, settings, content::ShippedTrack());
  engine.LoadScene(content::kRaceScene);
  engine.RunFrame(1.0 / 60.0);
  for (auto _ : state) ReloadRaceScene(engine);
  state.counters["objects"] = static_cast<double>(engine.activeScene().CountObjects());
}
BENCHMARK(BM_Level_SceneReload)->Name("Level/SceneReload")->Unit(benchmark::kMillisecond);

// The longest level laid with one racer far behind (every segment stays),
// run until every car is on its lane.
struct Traffic {
  eng::Engine engine{Quiet()};
  GameManager* gm = nullptr;
  std::vector<LaneFollower*> cars;

  Traffic() {
    const auto& lib = content::TrackLibrary::Shared();
    gm = &eng::NewObject("GameManager").AddComponent<GameManager>();
    auto& racer = eng::NewObject("Racer").AddComponent<CharMovement>();
    racer.node().SetPosition({0, 0, -100});
    racer.charState = CharState::STOP;
    gm->listPlayer = {&racer};
    content::AddTrack(lib).nowLevel = LongestLevel(lib);
    for (int i = 0; i < 60 * 20; ++i) engine.RunFrame(1.0 / 60.0);
    for (const auto& road : gm->listRoadMap)
      for (const auto& lane : road->cars())
        for (const auto& car : lane.listCarPerLand)
          if (car && car->node().isLive()) cars.push_back(car->node().GetComponent<LaneFollower>());
  }
  void Report(benchmark::State& state) const {
    state.counters["cars"] = static_cast<double>(cars.size());
    state.counters["perCar"] = benchmark::Counter(static_cast<double>(state.iterations()) *
                                                      static_cast<double>(cars.size()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  }
};

// The traffic's own per-frame work: every car's path step and every
// segment's pass check, per live car.
void BM_Traffic_StepPerCar(benchmark::State& state) {
  Traffic t;
  for (auto _ : state) {
    for (LaneFollower* car : t.cars) car->OnFrame();
    for (const auto& road : t.gm->listRoadMap) benchmark::DoNotOptimize(road->CheckPassRoad());
  }
  t.Report(state);
}
BENCHMARK(BM_Traffic_StepPerCar)->Name("Traffic/StepPerCar")->Unit(benchmark::kMicrosecond);

// A whole frame of that scene (the engine's walk over every component,
// meshes included, the physics step over the cars' bodies), per live car.
void BM_Traffic_FramePerCar(benchmark::State& state) {
  Traffic t;
  for (auto _ : state) t.engine.RunFrame(1.0 / 60.0);
  t.Report(state);
}
BENCHMARK(BM_Traffic_FramePerCar)->Name("Traffic/FramePerCar")->Unit(benchmark::kMicrosecond);

}  // namespace
