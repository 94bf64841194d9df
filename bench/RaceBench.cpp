// A whole race: one frame of the longest shipped level with five runners and
// all its traffic, and a pilot race of it from the menu to the result.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "Baseline.h"
#include "BenchGame.h"
#include "BenchTracks.h"

#include "content/CountdownPunch.h"
#include "content/DustPuff.h"
#include "content/FireworkShow.h"
#include "content/Pilot.h"
#include "content/PlayerRing.h"
#include "content/RaceEffects.h"
#include "content/RaceScene.h"
#include "content/Settings.h"
#include "content/TrackLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/SightKeeper.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/KeyValueStore.h"
#include "profile/TimePlay.h"
#include "race/GameManager.h"

namespace {

using bench::LongestLevel;

std::unique_ptr<eng::Engine> RaceEngine(int level) { return bench::BenchGame(level); }

// The game's own frame: the player stands at the start, so every segment of
// the track is alive with all its cars, and the four bots race. The frames
// timed are always the same stretch of the race (from 12 s to 62 s of game
// time, before the first bot is home at about 70 s): left to the library's
// own count, a faster build would run further into the race, where the bots
// have finished and a frame costs a quarter less, and so flatter itself.
void TimeRaceFrames(benchmark::State& state, std::unique_ptr<eng::Engine> engine,
                    const std::function<void(eng::Engine&)>& prepare = {}) {
  if (prepare) prepare(*engine);
  engine->RunFrame(1.0 / 60.0);
  GameManager::instance->LoadNext();
  if (prepare) prepare(*engine);
  for (int i = 0; i < 60 * 12; ++i) engine->RunFrame(1.0 / 60.0);
  // The yardstick is timed before and after, and its median taken, so the
  // ratio holds even when the machine's load changes during the run.
  bench::BaselineWork yardstick;
  const double before = yardstick.SecondsPerRun();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) engine->RunFrame(1.0 / 60.0);
  const double frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                       static_cast<double>(state.iterations());
  const double after = yardstick.SecondsPerRun();
  state.counters["perBaseline"] = frame / std::min(before, after);
  state.counters["cars"] = static_cast<double>(engine->AllTagged("Car").size());
  state.counters["racers"] = static_cast<double>(GameManager::instance->listPlayer.size());
  state.counters["colliders"] = static_cast<double>(engine->GetSystem<eng::PhysicsWorld>().colliderCount());
}

void BM_Race_FrameLongestLevel(benchmark::State& state) { TimeRaceFrames(state, RaceEngine(LongestLevel())); }
BENCHMARK(BM_Race_FrameLongestLevel)->Name("Race/FrameLongestLevel")->Iterations(60 * 50);

// Switches off every component of type T in the scene, templates included
// (a copy keeps the original's switch).
template <class T>
void SwitchOff(eng::Engine& engine) {
  std::vector<T*> found;
  for (const auto& root : engine.activeScene().roots()) root->GetComponentsBelow<T>(found);
  for (T* c : found) c->SetEnabled(false);
}

// The same frame without what keeps the player in sight and without what
// plays on top of the race for the eye (the bursts, the shake and the blink,
// the fireworks and the footsteps' dust, the countdown's punch and the ring
// kept under the body): the yardstick those are held to. The leader's cone
// following the head stays on: it is how the race shows its leader, no
// effect. The level's track is built by LoadNext, so this runs again after it.
void SwitchOffSightAndEffects(eng::Engine& engine) {
  SwitchOff<eng::SightKeeper>(engine);
  SwitchOff<content::RaceEffects>(engine);
  SwitchOff<FireworkShow>(engine);
  SwitchOff<content::DustPuff>(engine);
  SwitchOff<content::CountdownPunch>(engine);
  SwitchOff<content::RingUnderBody>(engine);
}

void BM_Race_FrameLongestLevelPlain(benchmark::State& state) {
  TimeRaceFrames(state, RaceEngine(LongestLevel()), SwitchOffSightAndEffects);
}
BENCHMARK(BM_Race_FrameLongestLevelPlain)->Name("Race/FrameLongestLevelPlain")->Iterations(60 * 50);

// The same stretch of racing on the longest level with the dense lanes of
// before the traffic was thinned: what the frame costs as the cars add up.
void BM_Race_FrameHeavyTraffic(benchmark::State& state) {
  TimeRaceFrames(state, bench::BenchGame(0, {}, bench::BenchTrack("heavy")));
}
BENCHMARK(BM_Race_FrameHeavyTraffic)->Name("Race/FrameHeavyTraffic")->Iterations(60 * 50);

// Menu to result screen with the pilot playing; a race's real time per
// iteration, and how many times faster than real time it ran.
void TimePilotRaces(benchmark::State& state, const std::function<std::unique_ptr<eng::Engine>()>& make) {
  // The shipped files are read once per process: whichever race came first
  // in a run would otherwise pay for reading them.
  content::TrackLibrary::Shared();
  double gameSeconds = 0, realSeconds = 0;
  for (auto _ : state) {
    auto engine = make();
    content::Pilot pilot;
    const auto start = std::chrono::steady_clock::now();
    long frames = 0;
    while (pilot.racesFinished() == 0 && frames < 60L * 3600) {
      pilot.Tick(*engine);
      engine->RunFrame(1.0 / 60.0);
      ++frames;
    }
    realSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gameSeconds += static_cast<double>(frames) / 60.0;
  }
  state.counters["timesRealTime"] = gameSeconds / realSeconds;
  state.counters["gameSeconds"] = gameSeconds / static_cast<double>(state.iterations());
}

void BM_Race_PilotRaceLongestLevel(benchmark::State& state) {
  TimePilotRaces(state, [] { return RaceEngine(LongestLevel()); });
}
BENCHMARK(BM_Race_PilotRaceLongestLevel)
    ->Name("Race/PilotRaceLongestLevel")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A level four times the longest shipped one: a race should cost about four
// times as much, not more (what grows with the track, not with the field).
void BM_Race_PilotRaceLevelTimesFour(benchmark::State& state) {
  TimePilotRaces(state, [] { return bench::BenchGame(LongestLevel(), {}, bench::LongestLevelFourTimes()); });
}
BENCHMARK(BM_Race_PilotRaceLevelTimesFour)
    ->Name("Race/PilotRaceLevelTimesFour")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
