#include "content/SettingSwitches.h"

#include <functional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIMotion.h"
#include "profile/GameData.h"
#include "race/GameManager.h"

namespace content {

namespace {

// One switch of the panel: its profile value, read and written.
struct Switch {
  const char* control;
  bool (GameData::*get)() const;
  void (GameData::*set)(bool);
};
constexpr Switch kSwitches[] = {
    {"ToggleGhost", &GameData::GetGhost, &GameData::SetGhost},
    {"ToggleHaptics", &GameData::GetHaptics, &GameData::SetHaptics},
    {"ToggleLeftHanded", &GameData::GetLeftHanded, &GameData::SetLeftHanded},
    {"ToggleReducedMotion", &GameData::GetReducedMotion, &GameData::SetReducedMotion},
};

size_t LanguageIndex(const std::string& code) {
  for (size_t k = 0; k < std::size(kLanguages); ++k)
    if (code == kLanguages[k].code) return k;
  return 0;
}

// Keeps the switches' captions, the language button's name and the screens'
// reduced motion in step with the profile, whatever changed it.
class SwitchCaptions : public eng::ComponentT<SwitchCaptions> {
 public:
  struct Shown {
    eng::Ref<eng::Text> caption;
    bool (GameData::*get)() const;
  };
  std::vector<Shown> switches;
  eng::Ref<eng::Text> language;
  std::vector<eng::Ref<eng::Node>> hapticsRow;

  void OnBeforeFirstFrame() override {
    // A device that cannot buzz has no vibration to switch.
    const bool buzzes = eng::Engine::Get().app.canVibrate();
    for (const auto& o : hapticsRow)
      if (o) o->SetOn(buzzes);
    OnAfterFrame();
  }
  void OnAfterFrame() override {
    const GameData* data = GameData::Instance.get();
    if (!data) return;
    // Each switch is a read of the profile by its key: reduced motion is
    // read once for its caption and the screens both.
    const bool reduced = data->GetReducedMotion();
    for (const Shown& s : switches)
      if (s.caption)
        s.caption->text = (s.get == &GameData::GetReducedMotion ? reduced : (data->*s.get)()) ? "ON" : "OFF";
    if (language) language->text = kLanguages[LanguageIndex(ChosenLanguage(*data, eng::Engine::Get().app))].name;
    eng::Engine::Get().GetSystem<eng::UIMotion>().SetReduced(reduced);
  }
};

}  // namespace

std::string ChosenLanguage(const GameData& data, const eng::AppServices& app) {
  const std::string chosen = data.GetLanguage();
  for (const Language& l : kLanguages)
    if (chosen == l.code) return chosen;
  const std::string system = app.systemLanguage().substr(0, 2);
  for (const Language& l : kLanguages)
    if (system == l.code) return system;
  return kLanguages[0].code;
}

void HoldPlacement::OnBeforeFirstFrame() {
  if (auto* rect = node().GetComponent<eng::UIRect>()) {
    anchor_ = rect->anchorFrom;
    offset_ = rect->offset;
    read_ = true;
  }
  OnAfterFrame();
}

void HoldPlacement::OnAfterFrame() {
  auto* rect = node().GetComponent<eng::UIRect>();
  const GameData* data = GameData::Instance.get();
  if (!rect || !data || !read_) return;
  // The bottom-left corner, as far in from the edge as a thumb reaches.
  if (data->GetLeftHanded()) {
    rect->anchorFrom = rect->anchorTo = eng::Vec2(0.0f, anchor_.y);
    rect->offset = eng::Vec2(rect->extent.x * 0.5f + 60.0f, offset_.y);
  } else {
    rect->anchorFrom = rect->anchorTo = anchor_;
    rect->offset = offset_;
  }
}

void HapticPulses::OnAfterFrame() {
  GameData* data = GameData::Instance.get();
  GameManager* gm = GameManager::instance.get();
  auto& app = eng::Engine::Get().app;
  if (!data) return;
  const bool on = data->GetHaptics();
  const CharMovement* player = gm ? gm->character.get() : nullptr;
  const int downs = player ? player->timesDown() : 0;
  if (downs_ >= 0 && downs > downs_ && on) app.Vibrate("hit", 40);
  downs_ = downs;
  const bool won = objWin && objWin->isLive();
  if (won && !won_ && on) app.Vibrate("win", 120);
  won_ = won;
  // Coins are only ever spent in the shop, on an item.
  const int coins = data->GetCoin();
  if (coins_ >= 0 && coins < coins_ && panelShop && panelShop->isLive() && on) app.Vibrate("purchase", 60);
  coins_ = coins;
}

void WireSettingSwitches(const Screens& ui) {
  // On the canvas, which is always there: the panel starts hidden.
  auto& captions = ui.Get("UI", "the screens' canvas").AddComponent<SwitchCaptions>();
  for (const Switch& s : kSwitches) {
    auto& button = ui.Get<eng::Button>(s.control, "a settings switch");
    captions.switches.push_back({&ui.Below<eng::Text>(s.control, "Label", "a settings switch's caption"), s.get});
    button.whenClicked.push_back([s] {
      if (GameData* data = GameData::Instance.get()) (data->*s.set)(!(data->*s.get)());
    });
  }
  captions.hapticsRow = {&ui.Get("ToggleHaptics", "the vibration switch"), &ui.Get("LabelHaptics", "its label")};
  captions.language = &ui.Below<eng::Text>("BtnLanguage", "Label", "the language button's caption");
  ui.Get<eng::Button>("BtnLanguage", "the language button").whenClicked.push_back([] {
    GameData* data = GameData::Instance.get();
    if (!data) return;
    const size_t next = (LanguageIndex(ChosenLanguage(*data, eng::Engine::Get().app)) + 1) % std::size(kLanguages);
    data->SetLanguage(kLanguages[next].code);
  });
  ui.Get("BtnControll", "the hold-to-run button").AddComponent<HoldPlacement>();
  auto& pulses = ui.Get("UI", "the screens' canvas").AddComponent<HapticPulses>();
  pulses.objWin = &ui.Get("ObjWin", "the win title");
  pulses.panelShop = &ui.Get("PanelShop", "the shop");
}

}  // namespace content
