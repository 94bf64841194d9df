#include "menus/ShopController.h"

#include <algorithm>

#include "ads/AdService.h"
#include "menus/ButtonShop.h"
#include "menus/SoundController.h"
#include "platform/anim/AnimPlayer.h"
#include "platform/core/Log.h"
#include "profile/GameData.h"
#include "profile/SafeValues.h"
#include "race/RaceDirector.h"

namespace {

ButtonShop* StateOf(const eng::Ref<eng::Button>& b) { return b ? b->node().GetComponent<ButtonShop>() : nullptr; }

void Show(const eng::Ref<eng::Node>& o, bool shown) {
  if (o && o->isOn() != shown) o->SetOn(shown);
}

template <class List>
bool Inside(const List& list, int i) {
  return i >= 0 && static_cast<size_t>(i) < list.size();
}

}  // namespace

// One row per category: its buttons, prices and profile ids, how the worn
// index is read and stored, whether the worn item comes off, and its take-off
// and put-on actions.
const ShopController::Row ShopController::kClothes{
    &ShopController::listBtnClothes, &ShopController::listPriceClothes, &GameData::listItemClothes,
    &GameData::GetClothes, &GameData::SetClothes, true, &ShopController::TakeOffClothes, &ShopController::PutOnClothes};
const ShopController::Row ShopController::kGlass{
    &ShopController::listBtnGlass, &ShopController::listPriceGlass, &GameData::listItemGlass,
    &GameData::GetGlass, &GameData::SetGlass, true, &ShopController::TakeOffGlass, &ShopController::PutOnGlass};
const ShopController::Row ShopController::kFace{
    &ShopController::listBtnFace, &ShopController::listPriceFace, &GameData::listItemFace,
    &GameData::GetFace, &GameData::SetFace, true, &ShopController::TakeOffFace, &ShopController::PutOnFace};
const ShopController::Row ShopController::kHat{
    &ShopController::listBtnHat, &ShopController::listPriceHat, &GameData::listItemHat,
    &GameData::GetHat, &GameData::SetHat, true, &ShopController::TakeOffHat, &ShopController::PutOnHat};
const ShopController::Row ShopController::kColor{
    &ShopController::listBtnColor, &ShopController::listPriceColor, &GameData::listItemColor,
    &GameData::GetColor, &GameData::SetColor, false, nullptr, &ShopController::PutOnColor};
const ShopController::Row ShopController::kWinCeleb{
    &ShopController::listWinCeleb, &ShopController::listPriceWinCeleb, &GameData::listItemCelebration,
    &GameData::GetCelebration, &GameData::SetCelebration, false, nullptr, &ShopController::PutOnWinCeleb};

// Every time the screen is shown it opens on its first tab.
void ShopController::OnSwitchOn() { Select(0); }

void ShopController::OnBeforeFirstFrame() {
  GameData* data = GameData::Instance.get();
  if (!data) return;
  eng::Log(std::to_string(data->GetCoin()));
  nowCoin = data->GetCoin();
  ShowCoins();
  LoadShop();
}

void ShopController::ClickChoosePanel(eng::Button& tab) {
  for (size_t k = 0; k < listBtnChoose.size(); ++k)
    if (listBtnChoose[k].get() == &tab) return Select(static_cast<int>(k));
}

void ShopController::Select(int k) {
  if (!Inside(listBtnChoose, k)) return;
  for (size_t i = 0; i < listBtnChoose.size(); ++i) {
    if (auto& tab = listBtnChoose[i]) {
      if (tab->faceImage) tab->faceImage->swapSprite = unSelect;
      tab->acceptsInput = true;
    }
    if (i < listPanelItem.size()) Show(listPanelItem[i], false);
  }
  auto& tab = listBtnChoose[static_cast<size_t>(k)];
  if (tab) {
    if (tab->faceImage) tab->faceImage->swapSprite = seclect;
    // The open tab cannot be pressed again, yet keeps its own colour.
    tab->acceptsInput = false;
    tab->greyWhenInert = false;
  }
  if (Inside(listPanelItem, k)) Show(listPanelItem[static_cast<size_t>(k)], true);
  selectedTab_ = k;
}

void ShopController::LoadPrice(const std::vector<eng::Ref<eng::Button>>& buttons, const std::vector<int>& prices) {
  for (size_t i = 0; i < buttons.size() && i < prices.size(); ++i)
    if (ButtonShop* s = StateOf(buttons[i]); s && s->txtPrice) s->txtPrice->text = std::to_string(prices[i]);
}

void ShopController::LoadShop() {
  // Faces are restored like the others: a face bought before a reload must
  // not show as for sale again.
  for (const Row* row : {&kClothes, &kGlass, &kHat, &kColor, &kWinCeleb, &kFace}) LoadPrice(this->*row->buttons, this->*row->prices);
  MarkFromProfile(kClothes, true);
  MarkFromProfile(kHat, true);
  MarkFromProfile(kGlass, true);
  MarkFromProfile(kColor, false);
  MarkFromProfile(kWinCeleb, false);
  MarkFromProfile(kFace, true);
}

// `mayBeNone`: the slot may be empty, so an index outside the list marks
// nothing; otherwise it marks the first item, which is what the model shows.
void ShopController::MarkFromProfile(const Row& row, bool mayBeNone) {
  GameData* data = GameData::Instance.get();
  if (!data) return;
  const auto& buttons = this->*row.buttons;
  const auto& ids = data->*row.itemIds;
  int e = (data->*row.worn)();
  for (size_t i = 0; i < buttons.size() && i < ids.size(); ++i) {
    ButtonShop* s = StateOf(buttons[i]);
    if (!s || !data->IsOwned(ids[i])) continue;
    s->isBuy = true;
    Show(s->objPrice, false);
  }
  if (!Inside(buttons, e)) {
    if (mayBeNone || buttons.empty()) return;
    e = 0;
  }
  if (ButtonShop* s = StateOf(buttons[static_cast<size_t>(e)])) MarkWorn(*s, true);
}

void ShopController::MarkWorn(ButtonShop& s, bool worn) {
  s.isUse = worn;
  Show(s.tickUse, worn);
}

void ShopController::ClearWorn(const Row& row) {
  for (auto& b : this->*row.buttons)
    if (ButtonShop* s = StateOf(b)) MarkWorn(*s, false);
}

void ShopController::ShowCoins() {
  if (txtCoin) txtCoin->text = std::to_string(nowCoin);
}

void ShopController::Tap(const Row& row, eng::Button& b) {
  GameData* data = GameData::Instance.get();
  if (!data) return;
  nowCoin = data->GetCoin();
  if (&row == &kClothes) eng::Log("buy clothes");
  const auto& buttons = this->*row.buttons;
  const auto at = std::find_if(buttons.begin(), buttons.end(), [&b](const auto& r) { return r.get() == &b; });
  ButtonShop* s = b.node().GetComponent<ButtonShop>();
  const auto& prices = this->*row.prices;
  const auto& ids = data->*row.itemIds;
  if (at == buttons.end() || !s) return;
  const int i = static_cast<int>(at - buttons.begin());
  if (SoundController::instance) SoundController::instance->PlayAudioClick();
  if (!Inside(prices, i) || !Inside(ids, i)) return;

  if (s->isBuy && s->isUse) {
    if (row.mayTakeOff) (this->*row.takeOff)(*s);
    return;
  }
  {
    // A purchase is saved as one unit: the coins paid, the item owned and
    // worn, or none of them.
    eng::WriteGroup tap = data->GroupWrites();
    if (!s->isBuy) {
      const int price = prices[static_cast<size_t>(i)];
      if (nowCoin < price) {
        if (ScreenAsks* gm = RaceDirector::ForScreen()) gm->ShowNotEnoughCoins();
        return;
      }
      nowCoin -= price;
      ShowCoins();
      data->SetCoin(nowCoin);
      ClearWorn(row);
      MarkWorn(*s, true);
      s->isBuy = true;
      Show(s->objPrice, false);
      data->SetOwned(ids[static_cast<size_t>(i)]);
    } else {
      ClearWorn(row);
      MarkWorn(*s, true);
    }
    (data->*row.wear)(i);
  }
  (this->*row.putOn)(i);
}

void ShopController::ClickBuyClothes(eng::Button& b) { Tap(kClothes, b); }
void ShopController::ClickBuyGlass(eng::Button& b) { Tap(kGlass, b); }
void ShopController::ClickBuyFace(eng::Button& b) { Tap(kFace, b); }
void ShopController::ClickBuyHat(eng::Button& b) { Tap(kHat, b); }
void ShopController::ClickBuyColor(eng::Button& b) { Tap(kColor, b); }
void ShopController::ClickBuyWinCeleb(eng::Button& b) { Tap(kWinCeleb, b); }

namespace {
void SkinBot() {
  if (ScreenAsks* gm = RaceDirector::ForScreen()) gm->SkinBot();
}
}  // namespace

void ShopController::TakeOffClothes(ButtonShop& s) {
  MarkWorn(s, false);
  GameData& data = *GameData::Instance;
  data.SetClothes(-1);
  if (skinCharacter) skinCharacter->SetColor(data.GetColor());
  if (skinShop) skinShop->SetColor(data.GetColor());
  SkinBot();
}

void ShopController::TakeOffGlass(ButtonShop& s) {
  MarkWorn(s, false);
  GameData::Instance->SetGlass(-1);
  if (skinCharacter) skinCharacter->SetGlass(-1);
  if (skinShop) skinShop->SetGlass(-1);
}

void ShopController::TakeOffFace(ButtonShop& s) {
  MarkWorn(s, false);
  GameData::Instance->SetFace(-1);
  if (skinCharacter) skinCharacter->SetFace(-1);
  if (skinShop) skinShop->SetFace(-1);
}

void ShopController::TakeOffHat(ButtonShop& s) {
  MarkWorn(s, false);
  GameData::Instance->SetHat(-1);
  if (skinCharacter) skinCharacter->SetHat(-1);
  if (skinShop) skinShop->SetHat(-1);
}

void ShopController::PutOnClothes(int i) {
  if (skinShop) skinShop->SetClothes(i);
  if (skinCharacter) skinCharacter->SetClothes(i);
  SkinBot();
}

void ShopController::PutOnGlass(int i) {
  if (skinCharacter) skinCharacter->SetGlass(i);
  if (skinShop) skinShop->SetGlass(i);
}

void ShopController::PutOnFace(int i) {
  if (skinCharacter) skinCharacter->SetFace(i);
  if (skinShop) skinShop->SetFace(i);
}

void ShopController::PutOnHat(int i) {
  if (skinCharacter) skinCharacter->SetHat(i);
  if (skinShop) skinShop->SetHat(i);
}

void ShopController::PutOnColor(int i) {
  // While clothes are worn the colour is kept for later: the body shows the
  // clothes. A stored clothes index outside the list is no clothes the body
  // can show (it shows the colour, as the skins do at start), so the colour
  // goes on at once.
  const int clothes = GameData::Instance->GetClothes();
  if (clothes < 0 || static_cast<size_t>(clothes) >= listBtnClothes.size()) {
    if (skinShop) skinShop->SetColor(i);
    if (skinCharacter) skinCharacter->SetColor(i);
  }
  SkinBot();
}

void ShopController::PutOnWinCeleb(int) {
  SetAnimNormal();
  SetAnim();
}

namespace {
eng::AnimPlayer* PreviewAnimator(const eng::Ref<SkinController>& preview) {
  return preview ? preview->node().GetComponentBelow<eng::AnimPlayer>() : nullptr;
}
}  // namespace

void ShopController::SetAnimNormal() {
  eng::AnimPlayer* animator = PreviewAnimator(skinShop);
  if (animator && animator->StateName() != "IDLE") animator->FireTrigger("backIdle");
}

void ShopController::SetAnim() {
  eng::AnimPlayer* animator = PreviewAnimator(skinShop);
  if (!animator) return;
  animator->FireTrigger("idleTorun");
  const int w = GameData::Instance->GetCelebration();
  if (Inside(listWinTrigger, w)) animator->FireTrigger(listWinTrigger[static_cast<size_t>(w)]);
}

void ShopController::WatchVideoAds() {
  if (!AdService::Instance) return;
  eng::Ref<eng::Text> label = txtCoin;
  AdService::Instance->ShowVideoAds([label] {
    GameData* data = GameData::Instance.get();
    if (!data) return;
    data->SetCoin(profile::SaturatingAdd(data->GetCoin(), 300));
    if (label) label->text = std::to_string(data->GetCoin());
  });
}
