/*
 * Attaches motion to authored screens and runs it through the engine's UIMotion system.
 * WireScreenMotion looks up screens, cards, rows and labels by name and gives them components; the
 * fade and pop-in components then act when their object is switched on or off. CounterWatch
 * instead compares each label's text with the last number it read, once a frame, and starts a
 * count and a coin flight when they differ. LeaderBoardRows likewise lays out its rows anew each
 * frame.
 */
#include "content/ScreenMotion.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "content/UiKit.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIMotion.h"
#include "platform/ui/UIRect.h"
#include "profile/GameData.h"

namespace content {

namespace {

eng::UIMotion& Motion() { return eng::Engine::Get().GetSystem<eng::UIMotion>(); }

// True only when the whole string is one number that fits: "1,200", "12 " and an overflowing value
// all fail. from_chars takes a leading minus but no plus.
bool Number(const std::string& s, long long& out) {
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
  return error == std::errc() && end == s.data() + s.size() && !s.empty();
}

}  // namespace

void PopInOnShow::OnSwitchOn() { Motion().PopIn(node(), delay); }

void CrossFade::OnSwitchOn() { Motion().FadeIn(node()); }

void CrossFade::OnSwitchOff() {
  // Also called as the scene is torn down, when the motion may be gone.
  if (auto* motion = eng::Engine::Get().FindSystem<eng::UIMotion>()) motion->FadeOut(node());
}

// The reference points into the vector, so a later Watch may leave it dangling. Fill in payers and
// purse before adding another counter.
CounterWatch::Counter& CounterWatch::Watch(eng::Text& text, bool fromCoins) {
  Counter c{eng::Ref<eng::Text>(&text)};
  c.fromCoins = fromCoins;
  counters.push_back(c);
  return counters.back();
}

// Look(false) records the starting numbers without motion. It has to come first, or it would
// overwrite the coin balance set below.
void CounterWatch::OnBeforeFirstFrame() {
  Look(false);
  // The result's counter is written only at the end: it counts from what the
  // player had when the scene began.
  if (const GameData* data = GameData::Instance.get())
    for (Counter& c : counters)
      if (c.fromCoins) {
        c.value = data->GetCoin();
        // Set even if the label held no number yet; otherwise the first one written would merely
        // become the baseline and not be counted to.
        c.known = true;
      }
}

void CounterWatch::OnAfterFrame() { Look(true); }

namespace {

// The sum a payer shows, "+300" on a button's caption or a label.
bool Pays(const eng::Node& payer, long long& sum) {
  const eng::Text* text = payer.GetComponent<eng::Text>();
  if (!text) text = payer.GetComponentBelow<eng::Text>();
  if (!text) return false;
  std::string_view shown = text->text;
  // The plus has to go, since Number would reject it: "+300" is read as 300.
  if (!shown.empty() && shown.front() == '+') shown.remove_prefix(1);
  return Number(std::string(shown), sum);
}

}  // namespace

void CounterWatch::FlyCoins(const Counter& c, long long paid) {
  const eng::Node* purse = c.purse.get();
  if (!purse || !purse->isLive()) return;
  const eng::Node* from = nullptr;
  for (const auto& payer : c.payers) {
    if (!payer || !payer->isLive()) continue;
    long long sum = 0;
    if (Pays(*payer, sum) && sum == paid) {
      from = payer.get();
      break;
    }
    // Remembers the first live payer but keeps searching for an exact match. With 100 paid and
    // payers showing "+300" and "+100", the coins leave the second.
    if (!from) from = payer.get();
  }
  const eng::UIRect* fromRect = from ? from->GetComponent<eng::UIRect>() : nullptr;
  const eng::UIRect* toRect = purse->GetComponent<eng::UIRect>();
  if (!fromRect || !toRect) return;
  const eng::Rect target = toRect->CanvasRect();
  Motion().Fly("coin", eng::Color::Hex(0xFFC928), fromRect->CanvasRect(), target,
               std::min(target.size().x, target.size().y));
}

void CounterWatch::Look(bool count) {
  for (Counter& c : counters) {
    eng::Text* text = c.text.get();
    long long now = 0;
    // A label without a plain number keeps its old value, so the next number is counted from the
    // last one read.
    if (!text || !Number(text->text, now)) continue;
    if (c.known && count && now != c.value) {
      Motion().CountUp(*text, c.value, now);
      // Only a gain sends coins; spending just counts down.
      if (now > c.value) FlyCoins(c, now - c.value);
    }
    c.value = now;
    c.known = true;
  }
}

void LeaderBoardRows::OnAfterFrame() {
  const eng::UIRect* board = node().GetComponent<eng::UIRect>();
  if (!board) return;
  std::vector<eng::UIRect*> shown;
  for (const auto& row : rows)
    if (row && row->isOn())
      if (auto* r = row->GetComponent<eng::UIRect>()) shown.push_back(r);
  if (shown.empty()) return;
  const float height = board->extent.y;
  // For example, height 548, margin 24 and five shown rows give cells of 100, with offsets from
  // -74 to -474. Hidden rows take no cell.
  const float cell = (height - 2.0f * margin) / static_cast<float>(shown.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    eng::UIRect& r = *shown[i];
    r.anchorFrom = r.anchorTo = eng::Vec2(0.5f, 1.0f);
    r.offset.y = -(margin + cell * (static_cast<float>(i) + 0.5f));
  }
}

void WireScreenMotion(const Screens& ui, eng::Node& watcher) {
  // Screens cross-fade; their cards, and the popups, pop in over them.
  for (const char* screen : {"PanelStartGame", "PanelHowToPlay", "PanelName", "PanelEnd", "PanelSetting", "PanelLevel",
                             "PanelShop", "PanelPopUp"})
    ui.Get(screen, "a screen that cross-fades").AddComponent<CrossFade>();
  for (const char* card : {"CardHowToPlay", "CardName", "CardSetting", "CardLevel", "PopUpQuit", "PopUpFinish",
                           "PopUpRate", "PopUpNotCoin", "PopUpError", "LeaderBoard"})
    ui.Get(card, "a card that pops in").AddComponent<PopInOnShow>();
  // The result's rows one after another, after the board.
  auto& board = ui.Get("LeaderBoard", "the leaderboard");
  auto& spread = board.AddComponent<LeaderBoardRows>();
  for (int k = 0; k < 5; ++k) {
    eng::Node& row = ui.Get("Rank" + std::to_string(k), "a leaderboard row");
    // The delays run from 0.12 to 0.36 seconds, and are read when the row is switched on.
    row.AddComponent<PopInOnShow>().delay = 0.12f + 0.06f * static_cast<float>(k);
    spread.rows.emplace_back(&row);
  }
  auto& counters = watcher.AddComponent<CounterWatch>();
  // A win's pay and the rewarded video's fly to the coin beside the counter.
  auto& result = counters.Watch(ui.Get<eng::Text>("TxtCoin", "the result's coin counter"), true);
  result.payers = {eng::Ref<eng::Node>(&ui.Get("TxtBonusCoin", "the win's pay")),
                   eng::Ref<eng::Node>(&ui.Get("BtnWatchAdd", "the result's video button"))};
  result.purse = eng::Ref<eng::Node>(&ui.Below("CoinRow", "CoinIcon", "the result's coin"));
  // With no purse set, this counter counts but FlyCoins returns at once.
  counters.Watch(ui.Get<eng::Text>("TxtMenuCoin", "a coin counter"));
  auto& shop = counters.Watch(ui.Get<eng::Text>("TxtShopCoin", "a coin counter"));
  shop.payers = {eng::Ref<eng::Node>(&ui.Get("BtnShopVideo", "the shop's video button"))};
  shop.purse = eng::Ref<eng::Node>(&ui.Get("ShopCoinIcon", "the shop's coin"));
}

}  // namespace content
