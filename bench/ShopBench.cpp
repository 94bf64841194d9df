// The shop: a tap that buys and puts on an outfit (the bots re-roll), the
// frame in which the shop first opens in a scene (its marks rebuilt from
// the profile), and a race frame with five runners in their dearest looks.
#include <benchmark/benchmark.h>

#include "content/RaceScene.h"
#include "content/Settings.h"
#include "content/TrackLibrary.h"
#include "menus/ButtonShop.h"
#include "menus/ShopController.h"
#include "menus/SoundController.h"
#include "platform/audio/SoundEmitter.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "profile/TimePlay.h"
#include "race/GameManager.h"

#include "BenchGame.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The race scene of the longest level with the most bots, a returning
// player's profile.
std::unique_ptr<eng::Engine> ShopEngine(const std::vector<std::pair<std::string, int>>& keys = {}) {
  const auto& levels = content::TrackLibrary::Shared().levels;
  int level = 0;
  for (size_t i = 0; i < levels.size(); ++i)
    if (std::pair(levels[i].numBot, levels[i].listRoad.size()) >
        std::pair(levels[static_cast<size_t>(level)].numBot, levels[static_cast<size_t>(level)].listRoad.size()))
      level = static_cast<int>(i);
  std::vector<std::pair<std::string, int>> profile = {{"clothes", -1}, {"glass", -1}, {"face", -1},
                                                      {"hat", -1},     {"cl1", 1},    {"w1", 1}};
  profile.insert(profile.end(), keys.begin(), keys.end());
  auto engine = bench::BenchGame(level, profile);
  engine->RunFrame(kFrame);
  return engine;
}

void OpenShop(eng::Engine& engine) {
  GameManager::instance->panelStartGame->SetOn(false);
  engine.Find("PanelShop")->SetOn(true);
  engine.RunFrame(kFrame);
}

void BM_Shop_TapBuyAndPutOn(benchmark::State& state) {
  auto engine = ShopEngine();
  OpenShop(*engine);
  auto& shop = *engine->Find("PanelShop")->GetComponent<ShopController>();
  size_t k = 0;
  for (auto _ : state) {
    // A fresh sale each time: the item unowned again, coins to pay for it.
    state.PauseTiming();
    eng::Button& button = *shop.listBtnClothes[k % shop.listBtnClothes.size()];
    auto& mark = *button.node().GetComponent<ButtonShop>();
    mark.isBuy = mark.isUse = false;
    engine->store().WriteInt("c" + std::to_string(k % shop.listBtnClothes.size() + 1), 0);
    engine->store().WriteInt("coin", 100000);
    // The last tap's click has long ended by the next tap (time stands still here).
    if (auto* sound = SoundController::instance.get()) sound->audioSound->Stop();
    ++k;
    state.ResumeTiming();
    shop.ClickBuyClothes(button);
  }
  state.counters["bots"] = static_cast<double>(GameManager::instance->listPlayer.size() - 1);
}
BENCHMARK(BM_Shop_TapBuyAndPutOn)->Name("Shop/TapBuyAndPutOn");

void BM_Shop_OpenFirstTime(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = ShopEngine(
        {{"coin", 5000}, {"c3", 1}, {"clothes", 2}, {"h2", 1}, {"hat", 1}, {"f4", 1}, {"face", 3}});
    state.ResumeTiming();
    OpenShop(*engine);
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Shop_OpenFirstTime)->Name("Shop/OpenFirstTime")->Unit(benchmark::kMicrosecond);

// The dearest outfit, hat, glasses and face on the player; the bots in outfits.
void BM_Shop_RaceFrameDressed(benchmark::State& state) {
  auto engine = ShopEngine(
      {{"c9", 1}, {"clothes", 8}, {"h6", 1}, {"hat", 5}, {"g5", 1}, {"glass", 4}, {"f6", 1}, {"face", 5}});
  GameManager::instance->LoadNext();
  for (int i = 0; i < 60 * 12; ++i) engine->RunFrame(kFrame);
  for (auto _ : state) engine->RunFrame(kFrame);
  state.counters["racers"] = static_cast<double>(GameManager::instance->listPlayer.size());
}
BENCHMARK(BM_Shop_RaceFrameDressed)->Name("Shop/RaceFrameDressed");

}  // namespace
