// UI: the cost of finding what a pointer hits in a menu-sized tree, and of a
// frame that delivers a click.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISystem.h"

namespace {

// 12 panels of 40 buttons, each with an image and a caption (about 1,000
// objects); `shownPanels` of them active, as on the race scene's screens.
void BuildScreens(int shownPanels, int& clicks) {
  auto& canvas = eng::NewObject("Canvas");
  canvas.AddComponent<eng::UIRect>();
  canvas.AddComponent<eng::Canvas>();
  for (int p = 0; p < 12; ++p) {
    auto& panel = eng::NewObject("Panel" + std::to_string(p), &canvas);
    panel.AddComponent<eng::UIRect>().Stretch(20);
    for (int b = 0; b < 40; ++b) {
      auto& o = eng::NewObject("Btn", &panel);
      const float x = 100.0f + static_cast<float>(b % 5) * 200.0f;
      const float y = 200.0f + static_cast<float>(b / 5) * 200.0f;
      o.AddComponent<eng::UIRect>().Place(eng::Vec2(0.0f), eng::Vec2(x, y), eng::Vec2(150, 150));
      o.AddComponent<eng::Image>();
      o.AddComponent<eng::Button>().whenClicked.push_back([&clicks] { ++clicks; });
      eng::NewObject("Caption", &o).AddComponent<eng::Text>();
    }
    panel.SetOn(p < shownPanels);
  }
}

void BM_UI_HitTestMiss(benchmark::State& state) {
  eng::EngineConfig cfg;
  cfg.echoLog = false;
  eng::Engine engine(cfg);
  int clicks = 0;
  BuildScreens(static_cast<int>(state.range(0)), clicks);
  engine.RunFrame(1.0 / 60.0);
  auto& ui = engine.GetSystem<eng::UISystem>();
  // Between the buttons: every shown element is looked at.
  for (auto _ : state) benchmark::DoNotOptimize(ui.HitTest(eng::Vec2(5, 5)));
}
BENCHMARK(BM_UI_HitTestMiss)->Name("UI/HitTestMiss/shownPanels")->Arg(1)->Arg(3)->Arg(12);

void BM_UI_FrameWithClick(benchmark::State& state) {
  eng::EngineConfig cfg;
  cfg.echoLog = false;
  eng::Engine engine(cfg);
  int clicks = 0;
  BuildScreens(3, clicks);
  engine.RunFrame(1.0 / 60.0);
  const eng::Vec2 at = eng::Canvas::CanvasToScreen(eng::Vec2(120, 220), engine.input.screenSize);
  for (auto _ : state) {
    engine.input.QueuePointer({eng::PointerPhase::Down, 0, at});
    engine.input.QueuePointer({eng::PointerPhase::Up, 0, at});
    engine.RunFrame(1.0 / 60.0);
  }
  state.counters["clicks"] = static_cast<double>(clicks) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UI_FrameWithClick)->Name("UI/FrameWithClick");

}  // namespace
