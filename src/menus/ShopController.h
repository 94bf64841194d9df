// The shop screen: six categories of cosmetic items behind six tabs. Tapping
// an item that is not owned buys it when the coins suffice and puts it on;
// tapping an owned item puts it on; tapping the worn item takes it off where
// the slot may stay empty (clothes, glasses, face, hat). Every change shows
// at once on the player's runner and on the preview model, and a change of
// clothes or colour has every bot draw a new look.
//
// The six categories run through one table (Row): the handlers differ only
// in their lists, their profile value and their put-on and take-off actions.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "menus/SkinController.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

class ButtonShop;
class GameData;

class ShopController : public eng::ComponentT<ShopController> {
 public:
  eng::Ref<eng::Text> txtCoin;
  std::vector<eng::Ref<eng::Button>> listBtnChoose;
  std::vector<eng::Ref<eng::Node>> listPanelItem;
  std::shared_ptr<const eng::Sprite> seclect;
  std::shared_ptr<const eng::Sprite> unSelect;
  eng::Ref<SkinController> skinCharacter;
  eng::Ref<SkinController> skinShop;
  std::vector<eng::Ref<eng::Button>> listBtnClothes;
  std::vector<eng::Ref<eng::Button>> listBtnGlass;
  std::vector<eng::Ref<eng::Button>> listBtnFace;
  std::vector<eng::Ref<eng::Button>> listBtnHat;
  std::vector<eng::Ref<eng::Button>> listBtnColor;
  std::vector<eng::Ref<eng::Button>> listWinCeleb;
  std::vector<int> listPriceClothes;
  std::vector<int> listPriceGlass;
  std::vector<int> listPriceFace;
  std::vector<int> listPriceHat;
  std::vector<int> listPriceColor;
  std::vector<int> listPriceWinCeleb;
  std::vector<std::string> listWinTrigger{"win", "winCl1", "winCl2", "winCl3", "winCl4"};
  int nowCoin = 0;

  void OnSwitchOn() override;
  void OnBeforeFirstFrame() override;

  void ClickChoosePanel(eng::Button& tab);
  void LoadShop();
  void LoadPrice(const std::vector<eng::Ref<eng::Button>>& buttons, const std::vector<int>& prices);
  void ClickBuyClothes(eng::Button& b);
  void ClickBuyGlass(eng::Button& b);
  void ClickBuyFace(eng::Button& b);
  void ClickBuyHat(eng::Button& b);
  void ClickBuyColor(eng::Button& b);
  void ClickBuyWinCeleb(eng::Button& b);
  void SetAnimNormal();
  void SetAnim();
  void WatchVideoAds();

  // The tab shown now: its position in listBtnChoose, or −1 before any.
  int selectedTab() const { return selectedTab_; }

 private:
  struct Row {
    std::vector<eng::Ref<eng::Button>> ShopController::*buttons;
    std::vector<int> ShopController::*prices;
    std::vector<std::string> GameData::*itemIds;
    int (GameData::*worn)() const;
    void (GameData::*wear)(int);
    bool mayTakeOff;
    void (ShopController::*takeOff)(ButtonShop& s);
    void (ShopController::*putOn)(int i);
  };
  static const Row kClothes, kGlass, kFace, kHat, kColor, kWinCeleb;

  void Tap(const Row& row, eng::Button& b);
  void Select(int k);
  void ClearWorn(const Row& row);
  static void MarkWorn(ButtonShop& s, bool worn);
  void MarkFromProfile(const Row& row, bool markNone);
  void ShowCoins();

  void TakeOffClothes(ButtonShop& s);
  void TakeOffGlass(ButtonShop& s);
  void TakeOffFace(ButtonShop& s);
  void TakeOffHat(ButtonShop& s);
  void PutOnClothes(int i);
  void PutOnGlass(int i);
  void PutOnFace(int i);
  void PutOnHat(int i);
  void PutOnColor(int i);
  void PutOnWinCeleb(int i);

  int selectedTab_ = -1;
};
