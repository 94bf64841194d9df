// Menus: opening the level screen of the 40 shipped levels (the frame of the
// LEVELS click, in which the screen makes its 3 pages, 3 points and 40
// buttons and the paged view lines them up), and a frame of the race scene's
// menu while a finger swipes the level pages.
#include <benchmark/benchmark.h>

#include "content/RaceScene.h"
#include "content/Settings.h"
#include "menus/LevelScreenShow.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PagedScrollView.h"
#include "platform/ui/UISystem.h"
#include "profile/TimePlay.h"

#include "BenchGame.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

std::unique_ptr<eng::Engine> MenuEngine() {
  auto engine = bench::BenchGame(12);  // some levels locked, some not
  engine->RunFrame(kFrame);
  return engine;
}

void Click(eng::Engine& engine, const char* control) {
  eng::Node* o = engine.Find(control);
  eng::UISystem::QueueAt(engine.input, *o, eng::PointerPhase::Down);
  eng::UISystem::QueueAt(engine.input, *o, eng::PointerPhase::Up);
}

void BM_Menus_OpenLevelScreen40(benchmark::State& state) {
  auto engine = MenuEngine();
  size_t buttons = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine->LoadScene(content::kRaceScene);  // a screen builds once per scene
    engine->RunFrame(kFrame);
    Click(*engine, "BtnLevels");
    state.ResumeTiming();
    engine->RunFrame(kFrame);
    state.PauseTiming();
    buttons = engine->Find("PanelLevel")->GetComponent<LevelScreenShow>()->listBtnLV.size();
    state.ResumeTiming();
  }
  state.counters["buttons"] = static_cast<double>(buttons);
}
BENCHMARK(BM_Menus_OpenLevelScreen40)->Name("Menus/OpenLevelScreen40")->Unit(benchmark::kMicrosecond);

void BM_Menus_SwipeFrame(benchmark::State& state) {
  auto engine = MenuEngine();
  Click(*engine, "BtnLevels");
  engine->RunFrame(kFrame);
  const eng::Vec2 from = eng::UISystem::ScreenCenter(*engine->Find("LevelPage"));
  const float page = 900.0f * eng::Canvas::Scale(engine->input.screenSize);
  engine->input.QueuePointer({eng::PointerPhase::Down, 0, from});
  engine->RunFrame(kFrame);
  long step = 0;
  for (auto _ : state) {
    // The finger goes back and forth over most of a page.
    const float t = static_cast<float>(step++ % 20) / 19.0f;
    engine->input.QueuePointer({eng::PointerPhase::Move, 0, from - eng::Vec2(page * 0.8f * t, 0.0f)});
    engine->RunFrame(kFrame);
  }
  const auto* view = engine->Find("LevelPage")->GetComponent<eng::PagedScrollView>();
  state.counters["dragging"] = view && view->dragging() ? 1 : 0;
}
BENCHMARK(BM_Menus_SwipeFrame)->Name("Menus/SwipeFrame")->Unit(benchmark::kMicrosecond);

}  // namespace
