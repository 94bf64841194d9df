#include "content/ShopScreen.h"

#include <cmath>

#include "content/RunnerModel.h"
#include "content/ShopCatalogue.h"
#include "content/UiKit.h"
#include "menus/ButtonShop.h"
#include "menus/ShopController.h"
#include "menus/SkinController.h"
#include "platform/core/Engine.h"
#include "race/GameManager.h"

namespace content {

using eng::Vec2;
using namespace ui;
namespace pal = ui::palette;

namespace {

// Keeps the preview model standing in the open part of the shop screen, in
// front of the race camera and facing it, turning slowly; hidden while the
// shop is closed.
class ShopPreviewStage : public eng::ComponentT<ShopPreviewStage> {
 public:
  eng::Ref<eng::Node> shop;
  eng::Ref<eng::Node> model;
  eng::Ref<eng::Node> camera;
  // Camera space: ahead, and up so that the model fills the open band.
  eng::Vec3 standAt{0.0f, 0.62f, 4.0f};
  float degreesPerSecond = 45.0f;

  void OnAfterFrame() override {
    const bool shown = shop && shop->isLive();
    if (model && model->isOn() != shown) model->SetOn(shown);
    if (!shown || !camera) return;
    angle_ = std::fmod(angle_ + degreesPerSecond * eng::Engine::Get().clock.realFrameSeconds(), 360.0f);
    const eng::Quat facing = camera->rotation() * eng::YawQuat((180.0f + angle_) * eng::kDeg2Rad);
    node().SetPlacement(camera->position() + camera->rotation() * standAt, facing);
  }

 private:
  float angle_ = 0.0f;
};

eng::Color Swatch(const eng::Vec4& c) { return {c.r, c.g, c.b, c.a}; }

eng::Node& Blob(const std::string& name, eng::Node& parent, Vec2 at, Vec2 size, eng::Color color, float radius) {
  auto& o = Rect(name, parent, {0.5f, 0.5f}, at, size);
  Paint(o, RoundRect(color, radius), false);
  return o;
}

const eng::Color kSkin = eng::Color::Hex(0xF7D2B0);
const eng::Color kDark = eng::Color::Hex(0x1F2226);

// The icon of an item, drawn from its look with a few rounded shapes.
void ItemIcon(eng::Node& card, const std::string& category, const CosmeticItem& item) {
  auto& icon = Rect("ItemIcon", card, {0.5f, 0.5f}, {0, 8}, {180, 150});
  auto sw = [&item](size_t k) {
    return item.swatches.empty() ? pal::kWhite : Swatch(item.swatches[std::min(k, item.swatches.size() - 1)]);
  };
  if (category == "clothes") {
    Blob("SleeveL", icon, {-58, 30}, {34, 70}, sw(2), 12);
    Blob("SleeveR", icon, {58, 30}, {34, 70}, sw(2), 12);
    Blob("Shirt", icon, {0, 26}, {84, 84}, sw(0), 14);
    Blob("LegL", icon, {-20, -44}, {36, 64}, sw(1), 10);
    Blob("LegR", icon, {20, -44}, {36, 64}, sw(1), 10);
  } else if (category == "colors") {
    Blob("Swatch", icon, {0, 0}, {130, 130}, sw(0), 65);
  } else if (category == "faces") {
    Blob("Head", icon, {0, 0}, {130, 130}, kSkin, 65);
    Blob("EyeL", icon, {-24, 14}, {16, 16}, kDark, 8);
    Blob("EyeR", icon, {24, 14}, {16, 16}, kDark, 8);
    if (!item.shapes.empty()) {
      Blob("Feature", icon, {0, -28}, {60, 16}, sw(0), 8);
      Blob("Accent", icon, {0, 40}, {70, 12}, sw(1), 6);
    }
  } else if (category == "hats") {
    Blob("Crown", icon, {0, 12}, {96, 84}, sw(1), 24);
    Blob("Brim", icon, {0, -30}, {160, 24}, sw(0), 12);
  } else if (category == "glasses") {
    Blob("LensL", icon, {-40, 0}, {68, 54}, sw(0), 22);
    Blob("LensR", icon, {40, 0}, {68, 54}, sw(0), 22);
    Blob("Bridge", icon, {0, 8}, {30, 10}, sw(0), 5);
  } else {
    auto& star = Rect("Star", icon, {0.5f, 0.5f}, {0, 0}, {130, 130});
    Paint(star, RoundRect(pal::kSky, 65, "star", pal::kGold), false);
  }
}

// The six tabs' icons.
void TabIcon(eng::Node& tab, int k) {
  auto& icon = Rect("TabIcon", tab, {0.5f, 0.5f}, {0, 0}, {110, 100});
  switch (k) {
    case 0:  // a shirt
      Blob("Body", icon, {0, -6}, {56, 62}, pal::kWhite, 10);
      Blob("SleeveL", icon, {-36, 10}, {26, 34}, pal::kWhite, 8);
      Blob("SleeveR", icon, {36, 10}, {26, 34}, pal::kWhite, 8);
      break;
    case 1:  // glasses
      Blob("LensL", icon, {-24, 0}, {40, 32}, pal::kWhite, 14);
      Blob("LensR", icon, {24, 0}, {40, 32}, pal::kWhite, 14);
      break;
    case 2:  // a face
      Blob("Head", icon, {0, 0}, {84, 84}, pal::kWhite, 42);
      Blob("EyeL", icon, {-16, 10}, {12, 12}, pal::kInk, 6);
      Blob("EyeR", icon, {16, 10}, {12, 12}, pal::kInk, 6);
      Blob("Mouth", icon, {0, -18}, {36, 10}, pal::kInk, 5);
      break;
    case 3:  // a hat
      Blob("Crown", icon, {0, 10}, {56, 50}, pal::kWhite, 12);
      Blob("Brim", icon, {0, -22}, {96, 16}, pal::kWhite, 8);
      break;
    case 4:  // paint dots
      Blob("Red", icon, {-26, 12}, {34, 34}, eng::Color::Hex(0xE5484D), 17);
      Blob("Yellow", icon, {22, 18}, {34, 34}, pal::kGold, 17);
      Blob("Green", icon, {0, -22}, {34, 34}, pal::kPrimary, 17);
      break;
    default: {  // a trophy star
      auto& star = Rect("Star", icon, {0.5f, 0.5f}, {0, 0}, {90, 90});
      Paint(star, RoundRect(eng::Color{0, 0, 0, 0}, 0, "star", pal::kWhite), false);
    }
  }
}

struct Tab {
  const char* control;
  const char* title;
  const char* category;
  const std::vector<CosmeticItem> ShopCatalogue::*items;
  std::vector<eng::Ref<eng::Button>> ShopController::*buttons;
  std::vector<int> ShopController::*prices;
  void (ShopController::*tap)(eng::Button&);
};
// In tab order: clothes, glasses, face, hat, colour, win celebration.
const Tab kTabs[] = {
    {"TabClothes", "Clothes", "clothes", &ShopCatalogue::clothes, &ShopController::listBtnClothes,
     &ShopController::listPriceClothes, &ShopController::ClickBuyClothes},
    {"TabGlass", "Glasses", "glasses", &ShopCatalogue::glasses, &ShopController::listBtnGlass,
     &ShopController::listPriceGlass, &ShopController::ClickBuyGlass},
    {"TabFace", "Faces", "faces", &ShopCatalogue::faces, &ShopController::listBtnFace, &ShopController::listPriceFace,
     &ShopController::ClickBuyFace},
    {"TabHat", "Hats", "hats", &ShopCatalogue::hats, &ShopController::listBtnHat, &ShopController::listPriceHat,
     &ShopController::ClickBuyHat},
    {"TabColor", "Colours", "colors", &ShopCatalogue::colors, &ShopController::listBtnColor,
     &ShopController::listPriceColor, &ShopController::ClickBuyColor},
    {"TabWinCeleb", "Celebrations", "celebrations", &ShopCatalogue::celebrations, &ShopController::listWinCeleb,
     &ShopController::listPriceWinCeleb, &ShopController::ClickBuyWinCeleb},
};

// One item card: a button with the item's icon and name, a price badge and
// a tick.
eng::Button& ItemCard(eng::Node& grid, const Tab& tab, const CosmeticItem& item, size_t index,
                      eng::Ref<ShopController> shop) {
  const int column = static_cast<int>(index % 3), row = static_cast<int>(index / 3);
  const Vec2 at{-340.0f + 340.0f * column, -170.0f - 300.0f * row};
  auto& card = MakeButton("Shop_" + item.id, grid, {0.5f, 1.0f}, at, {310, 280}, "", eng::Color::Hex(0xEEF3F8), {});
  Label("Name", card.node(), {0.5f, 1.0f}, {0, -30}, {290, 50}, item.name, 40, pal::kInk);
  ItemIcon(card.node(), tab.category, item);
  auto& badge = Rect("Price", card.node(), {0.5f, 0.0f}, {0, 34}, {200, 56});
  Paint(badge, RoundRect(pal::kInk, 28), false);
  Paint(Rect("Coin", badge, {0.0f, 0.5f}, {30, 0}, {40, 40}), RoundRect(eng::Color{0, 0, 0, 0}, 0, "coin", pal::kGold),
        false);
  auto& price = Label("TxtPrice", badge, {0.5f, 0.5f}, {18, 0}, {140, 50}, "", 40, pal::kWhite);
  auto& tick = Rect("Tick", card.node(), {1.0f, 1.0f}, {-34, -34}, {60, 60});
  Paint(tick, RoundRect(pal::kPrimary, 30, "check", pal::kWhite), false);
  tick.SetOn(false);
  auto& state = card.node().AddComponent<ButtonShop>();
  state.tickUse = &tick;
  state.txtPrice = &price;
  state.objPrice = &badge;
  eng::Ref<eng::Button> self(&card);
  card.whenClicked.push_back([shop, self, tap = tab.tap] {
    if (shop && self) ((*shop).*tap)(*self);
  });
  return card;
}

}  // namespace

void BuildShop(eng::Node& canvas, GameManager& gm, SkinController& player, const ShopCatalogue& catalogue) {
  auto& panel = Fill("PanelShop", canvas);
  // Transparent over the preview, so the race view shows behind the model,
  // but it keeps presses from the screens below.
  Paint(Fill("Blocker", panel), RoundRect(eng::Color{0, 0, 0, 0}, 0));
  auto& shop = panel.AddComponent<ShopController>();
  eng::Ref<ShopController> shopRef(&shop);

  auto& top = Rect("TopBar", panel, {0.5f, 1.0f}, {0, -110}, {1040, 150});
  Paint(top, RoundRect(eng::Color::Hex(0x1B2433, 0.72f), 60), false);
  Label("Title", top, {0.5f, 0.5f}, {0, 0}, {400, 110}, "SHOP", 84, pal::kGold);
  eng::Ref<eng::Node> panelRef(&panel);
  eng::Ref<eng::Node> menuRef = gm.panelStartGame;
  MakeButton("BtnCloseShop", top, {0.0f, 0.5f}, {90, 0}, {120, 120}, "", pal::kDanger,
             [panelRef, menuRef] {
               if (panelRef) panelRef->SetOn(false);
               if (menuRef) menuRef->SetOn(true);
             },
             "close");
  auto& coins = Rect("CoinBadge", top, {1.0f, 0.5f}, {-170, 0}, {300, 110});
  Paint(coins, RoundRect(eng::Color::Hex(0x0B1A33, 0.6f), 55), false);
  Paint(Rect("CoinIcon", coins, {0.0f, 0.5f}, {55, 0}, {70, 70}), RoundRect(eng::Color{0, 0, 0, 0}, 0, "coin", pal::kGold),
        false);
  shop.txtCoin = &Label("TxtShopCoin", coins, {0.5f, 0.5f}, {35, 0}, {200, 100}, "0", 60, pal::kWhite);
  MakeButton("BtnShopVideo", panel, {1.0f, 0.0f}, {-150, 1230}, {240, 120}, "+300", pal::kSecondary,
             [shopRef] {
               if (shopRef) shopRef->WatchVideoAds();
             },
             "video", 52);

  // Tabs over the item grid.
  shop.seclect = RoundRect(pal::kGold, 36);
  shop.unSelect = RoundRect(pal::kSecondary, 36);
  auto& board = Rect("ItemBoard", panel, {0.5f, 0.0f}, {0, 560}, {1050, 1040});
  Paint(board, RoundRect(pal::kPanel, 48));
  for (size_t k = 0; k < std::size(kTabs); ++k) {
    const Tab& tab = kTabs[k];
    auto& button = MakeButton(tab.control, panel, {0.5f, 0.0f}, {-437.5f + 175.0f * k, 1150}, {160, 130}, "",
                              pal::kSecondary, {});
    TabIcon(button.node(), static_cast<int>(k));
    eng::Ref<eng::Button> self(&button);
    button.whenClicked.push_back([shopRef, self] {
      if (shopRef && self) shopRef->ClickChoosePanel(*self);
    });
    shop.listBtnChoose.emplace_back(&button);

    auto& items = Fill(std::string("Panel") + tab.title, board);
    for (size_t i = 0; i < (catalogue.*tab.items).size(); ++i) {
      const CosmeticItem& item = (catalogue.*tab.items)[i];
      (shop.*tab.buttons).emplace_back(&ItemCard(items, tab, item, i, shopRef));
      (shop.*tab.prices).push_back(item.price);
    }
    items.SetOn(false);
    shop.listPanelItem.emplace_back(&items);
  }

  // The preview stands in the open band between the top bar and the tabs.
  SkinController& preview = MakeShopPreview("ShopPreview", nullptr, catalogue);
  auto& stage = preview.node().AddComponent<ShopPreviewStage>();
  stage.shop = &panel;
  stage.model = preview.node().FindDescendant("Model");
  stage.camera = gm.mainCamera;
  if (stage.model) stage.model->SetOn(false);
  shop.skinShop = &preview;
  shop.skinCharacter = &player;

  panel.SetOn(false);
  if (gm.panelStartGame) {
    eng::Ref<eng::Node> shopPanel(&panel);
    MakeButton("BtnShop", *gm.panelStartGame, {0.5f, 0.09f}, {0, 0}, {560, 140}, "SHOP", pal::kWarning,
               [shopPanel, menuRef] {
                 if (menuRef) menuRef->SetOn(false);
                 if (shopPanel) shopPanel->SetOn(true);
               },
               "coin");
  }
}

}  // namespace content
