// The shop screen: six categories of cosmetic items behind six tabs. Tapping
// an item that is not owned buys it when the coins suffice and puts it on;
// tapping an owned item puts it on; tapping the worn item takes it off where
// the slot may stay empty (clothes, glasses, face, hat). Every change shows
// at once on the player's runner and on the preview model, and a change of
// clothes or colour has every bot draw a new look.
//
// The six categories run through one table (Category), in tab order: the
// shop's functions, its screen, its catalogue and its state differ only in
// what a row holds.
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

  // What one of the six categories is, in every place the shop touches.
  struct Category {
    const char* name;          // in the state line: "clothes", "glass", …
    const char* catalogueKey;  // its list in shop.json: "clothes", "glasses", …
    const char* idPrefix;      // its profile ids: "c" for c1, c2, …
    size_t most;               // how many ids the profile keeps
    const char* tab;           // its tab control
    const char* panel;         // the panel its cards stand on
    std::vector<eng::Ref<eng::Button>> ShopController::*buttons;
    std::vector<int> ShopController::*prices;
    void (ShopController::*tap)(eng::Button&);
    std::vector<std::string> GameData::*itemIds;
    int (GameData::*worn)() const;
    void (GameData::*wear)(int);
    // Puts an item on a model (−1: none); celebrations put nothing on.
    void (SkinController::*dress)(int);
    // The slot may stay empty: tapping the worn item takes it off.
    bool mayTakeOff;
    // Clothes cover the body's colour: off, the colour shows again.
    bool coversColour;
    // A colour goes on only while no clothes cover it.
    bool underClothes;
    // A change has every bot draw a new look.
    bool redressBots;
  };
  static const Category kCategories[6];

 private:
  void Tap(const Category& row, eng::Button& b);
  void Select(int k);
  void ClearWorn(const Category& row);
  static void MarkWorn(ButtonShop& s, bool worn);
  void MarkFromProfile(const Category& row);
  void ShowCoins();
  void TakeOff(const Category& row, ButtonShop& s);
  void PutOn(const Category& row, int i);
  // Both models, the runner's and the preview's.
  void Dress(void (SkinController::*dress)(int), int i);

  int selectedTab_ = -1;
};
