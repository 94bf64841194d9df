/*
 * Runs the cosmetics shop from one table of categories: a tap handler passes its row to Tap, which
 * buys or wears the item, writes the profile and then dresses the models through PutOn or TakeOff.
 * A card's position in its button list is also its index into the row's prices, item ids and
 * stored worn index, so those lists must keep the same order. Prices and marks are filled in once
 * from the profile; after that the isBuy and isUse flags on the cards decide what a tap does.
 */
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

// Null stands both for an empty reference and for a button without a ButtonShop, so callers need a
// single check.
ButtonShop* StateOf(const eng::Ref<eng::Button>& b) { return b ? b->node().GetComponent<ButtonShop>() : nullptr; }

void Show(const eng::Ref<eng::Node>& o, bool shown) {
  if (o && o->isOn() != shown) o->SetOn(shown);
}

// Guards every list lookup by index here; −1, the index stored for an empty slot, is refused
// before the cast to unsigned.
template <class List>
bool Inside(const List& list, int i) {
  return i >= 0 && static_cast<size_t>(i) < list.size();
}

}  // namespace

// In tab order. Clothes, glasses, faces and hats may be taken off; a colour
// and a celebration are always worn.
const ShopController::Category ShopController::kCategories[6] = {
    {"clothes", "clothes", "c", 9, "TabClothes", "ShopItemsClothes", &ShopController::listBtnClothes,
     &ShopController::listPriceClothes, &ShopController::ClickBuyClothes, &GameData::listItemClothes,
     &GameData::GetClothes, &GameData::SetClothes, &SkinController::SetClothes, true, true, false, true},
    {"glass", "glasses", "g", 6, "TabGlass", "ShopItemsGlass", &ShopController::listBtnGlass,
     &ShopController::listPriceGlass, &ShopController::ClickBuyGlass, &GameData::listItemGlass, &GameData::GetGlass,
     &GameData::SetGlass, &SkinController::SetGlass, true, false, false, false},
    {"face", "faces", "f", 6, "TabFace", "ShopItemsFace", &ShopController::listBtnFace, &ShopController::listPriceFace,
     &ShopController::ClickBuyFace, &GameData::listItemFace, &GameData::GetFace, &GameData::SetFace,
     &SkinController::SetFace, true, false, false, false},
    {"hat", "hats", "h", 6, "TabHat", "ShopItemsHat", &ShopController::listBtnHat, &ShopController::listPriceHat,
     &ShopController::ClickBuyHat, &GameData::listItemHat, &GameData::GetHat, &GameData::SetHat,
     &SkinController::SetHat, true, false, false, false},
    {"color", "colors", "cl", 9, "TabColor", "ShopItemsColor", &ShopController::listBtnColor,
     &ShopController::listPriceColor, &ShopController::ClickBuyColor, &GameData::listItemColor, &GameData::GetColor,
     &GameData::SetColor, &SkinController::SetColor, false, false, true, true},
    {"winCeleb", "celebrations", "w", 5, "TabWinCeleb", "ShopItemsWinCeleb", &ShopController::listWinCeleb,
     &ShopController::listPriceWinCeleb, &ShopController::ClickBuyWinCeleb, &GameData::listItemCelebration,
     &GameData::GetCelebration, &GameData::SetCelebration, nullptr, false, false, false, false},
};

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
  // The tab is found by address, so a button that is not in listBtnChoose changes nothing.
  for (size_t k = 0; k < listBtnChoose.size(); ++k)
    if (listBtnChoose[k].get() == &tab) return Select(static_cast<int>(k));
}

void ShopController::Select(int k) {
  if (!Inside(listBtnChoose, k)) return;
  // Closing every tab and panel first means the old selection need not be known, which also covers
  // the first call, when selectedTab_ is still −1.
  for (size_t i = 0; i < listBtnChoose.size(); ++i) {
    if (auto& tab = listBtnChoose[i]) {
      if (tab->faceImage) tab->faceImage->swapSprite = unSelect;
      tab->acceptsInput = true;
    }
    // There may be fewer panels than tabs; a tab without a panel still gets its sprite and input
    // reset.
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
  // Stops at the shorter list: nine buttons with six prices fill six labels and leave three as
  // they were.
  for (size_t i = 0; i < buttons.size() && i < prices.size(); ++i)
    if (ButtonShop* s = StateOf(buttons[i]); s && s->txtPrice) s->txtPrice->text = std::to_string(prices[i]);
}

void ShopController::LoadShop() {
  for (const Category& row : kCategories) {
    LoadPrice(this->*row.buttons, this->*row.prices);
    MarkFromProfile(row);
  }
}

// Where the slot may be empty an index outside the list marks nothing;
// otherwise it marks the first item, which is what the model shows.
void ShopController::MarkFromProfile(const Category& row) {
  GameData* data = GameData::Instance.get();
  if (!data) return;
  const auto& buttons = this->*row.buttons;
  const auto& ids = data->*row.itemIds;
  int e = (data->*row.worn)();
  for (size_t i = 0; i < buttons.size() && i < ids.size(); ++i) {
    ButtonShop* s = StateOf(buttons[i]);
    // Marks are only added in this loop; the card of an item that is not owned keeps the flags and
    // price it has.
    if (!s || !data->IsOwned(ids[i])) continue;
    s->isBuy = true;
    Show(s->objPrice, false);
  }
  // With nine colour buttons a stored 12 becomes 0 and marks the first colour, while a hat index
  // of −1 returns here with no tick. Only the mark is corrected; the profile keeps its stored
  // index.
  if (!Inside(buttons, e)) {
    if (row.mayTakeOff || buttons.empty()) return;
    e = 0;
  }
  if (ButtonShop* s = StateOf(buttons[static_cast<size_t>(e)])) MarkWorn(*s, true);
}

// The flag and the tick change together, since Tap trusts isUse and the player sees tickUse.
void ShopController::MarkWorn(ButtonShop& s, bool worn) {
  s.isUse = worn;
  Show(s.tickUse, worn);
}

// Clears the whole category instead of looking for the worn card, so at most one stays marked once
// the caller has marked its own.
void ShopController::ClearWorn(const Category& row) {
  for (auto& b : this->*row.buttons)
    if (ButtonShop* s = StateOf(b)) MarkWorn(*s, false);
}

void ShopController::ShowCoins() {
  if (txtCoin) txtCoin->text = std::to_string(nowCoin);
}

// A worn card is taken off or left alone, an owned one is put on, and any other is bought and put
// on. The card's own flags choose the branch, and its position in the row's buttons supplies the
// index.
void ShopController::Tap(const Category& row, eng::Button& b) {
  GameData* data = GameData::Instance.get();
  if (!data) return;
  // Reread on each tap because the video reward adds coins to the profile without updating
  // nowCoin.
  nowCoin = data->GetCoin();
  if (row.buttons == &ShopController::listBtnClothes) eng::Log("buy clothes");
  const auto& buttons = this->*row.buttons;
  const auto at = std::find_if(buttons.begin(), buttons.end(), [&b](const auto& r) { return r.get() == &b; });
  ButtonShop* s = b.node().GetComponent<ButtonShop>();
  const auto& prices = this->*row.prices;
  const auto& ids = data->*row.itemIds;
  if (at == buttons.end() || !s) return;
  const int i = static_cast<int>(at - buttons.begin());
  if (SoundController::instance) SoundController::instance->PlayAudioClick();
  // One check covers the lookups below: an item without both a price and an id can be neither
  // bought nor worn, though it still clicks.
  if (!Inside(prices, i) || !Inside(ids, i)) return;

  if (s->isBuy && s->isUse) {
    if (row.mayTakeOff) TakeOff(row, *s);
    return;
  }
  {
    // A purchase is saved as one unit: the coins paid, the item owned and
    // worn, or none of them.
    eng::WriteGroup tap = data->GroupWrites();
    if (!s->isBuy) {
      const int price = prices[static_cast<size_t>(i)];
      // An exact match is enough: 300 coins buy an item priced 300 and leave 0. The refusal
      // returns before anything is written or marked.
      if (nowCoin < price) {
        if (ScreenAsks* gm = RaceDirector::ForScreen()) gm->ShowNotEnoughCoins();
        return;
      }
      nowCoin -= price;
      ShowCoins();
      data->SetCoin(nowCoin);
      // The old tick must go before the new one is set, as ClearWorn also clears this card.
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
  // Comes after the new index is stored, because SetAnim and the bots' redress read the profile
  // instead of taking the index from here.
  PutOn(row, i);
}

// These handlers pick their rows by number, so a change to the order of kCategories must be made
// here too.
void ShopController::ClickBuyClothes(eng::Button& b) { Tap(kCategories[0], b); }
void ShopController::ClickBuyGlass(eng::Button& b) { Tap(kCategories[1], b); }
void ShopController::ClickBuyFace(eng::Button& b) { Tap(kCategories[2], b); }
void ShopController::ClickBuyHat(eng::Button& b) { Tap(kCategories[3], b); }
void ShopController::ClickBuyColor(eng::Button& b) { Tap(kCategories[4], b); }
void ShopController::ClickBuyWinCeleb(eng::Button& b) { Tap(kCategories[5], b); }

namespace {
void SkinBot() {
  if (ScreenAsks* gm = RaceDirector::ForScreen()) gm->SkinBot();
}
}  // namespace

// The setter arrives as a member pointer, so one function serves each slot; a model that is not
// set is skipped.
void ShopController::Dress(void (SkinController::*dress)(int), int i) {
  if (skinCharacter) ((*skinCharacter).*dress)(i);
  if (skinShop) ((*skinShop).*dress)(i);
}

// Uses the profile unchecked, so it may be called only after a check such as the one in Tap.
void ShopController::TakeOff(const Category& row, ButtonShop& s) {
  MarkWorn(s, false);
  GameData& data = *GameData::Instance;
  (data.*row.wear)(-1);
  // SetClothes ignores −1 and would leave the old clothes on the body, so the stored colour is set
  // over them instead. The other slots that can be emptied accept −1 themselves.
  if (row.coversColour)
    Dress(&SkinController::SetColor, data.GetColor());
  else if (row.dress)
    Dress(row.dress, -1);
  if (row.redressBots) SkinBot();
}

void ShopController::PutOn(const Category& row, int i) {
  if (row.underClothes) {
    // While clothes are worn the colour is kept for later: the body shows the
    // clothes. A stored clothes index outside the list is no clothes the body
    // can show (it shows the colour, as the skins do at start), so the colour
    // goes on at once.
    const int clothes = GameData::Instance->GetClothes();
    // With nine clothes buttons a stored 3 keeps the new colour waiting in the profile, while −1
    // or 12 shows it now.
    if (clothes < 0 || static_cast<size_t>(clothes) >= listBtnClothes.size()) Dress(row.dress, i);
  } else if (row.dress) {
    Dress(row.dress, i);
  } else {
    // A celebration is shown on the preview model.
    SetAnimNormal();
    SetAnim();
  }
  // Last, because the bots choose their look from the clothes and colour already stored.
  if (row.redressBots) SkinBot();
}

namespace {
eng::AnimPlayer* PreviewAnimator(const eng::Ref<SkinController>& preview) {
  return preview ? preview->node().GetComponentBelow<eng::AnimPlayer>() : nullptr;
}
}  // namespace

// Called before SetAnim so that a celebration still playing is sent back to idle before the next
// starts; a model already in IDLE needs no trigger.
void ShopController::SetAnimNormal() {
  eng::AnimPlayer* animator = PreviewAnimator(skinShop);
  if (animator && animator->StateName() != "IDLE") animator->FireTrigger("backIdle");
}

void ShopController::SetAnim() {
  eng::AnimPlayer* animator = PreviewAnimator(skinShop);
  if (!animator) return;
  animator->FireTrigger("idleTorun");
  const int w = GameData::Instance->GetCelebration();
  // The stored index picks the trigger: 0 fires "win" and 2 fires "winCl2". An index outside the
  // list leaves just the trigger above.
  if (Inside(listWinTrigger, w)) animator->FireTrigger(listWinTrigger[static_cast<size_t>(w)]);
}

void ShopController::WatchVideoAds() {
  if (!AdService::Instance) return;
  // The callback holds its own reference to the label and does not capture this, so it does not
  // depend on the shop screen when the video ends.
  eng::Ref<eng::Text> label = txtCoin;
  AdService::Instance->ShowVideoAds([label] {
    GameData* data = GameData::Instance.get();
    if (!data) return;
    // Adds to the balance read at reward time, not at the moment the video was asked for, so coins
    // spent or earned in between still count.
    data->SetCoin(profile::SaturatingAdd(data->GetCoin(), 300));
    if (label) label->text = std::to_string(data->GetCoin());
  });
}
