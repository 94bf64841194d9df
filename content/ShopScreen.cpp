#include "content/ShopScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "content/Layout.h"
#include "content/RunnerModel.h"
#include "content/ShopCatalogue.h"
#include "content/TrackLibrary.h"
#include "content/UiKit.h"
#include "menus/ButtonShop.h"
#include "menus/ShopController.h"
#include "menus/SkinController.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIRect.h"
#include "race/GameManager.h"

namespace content {

using eng::Vec2;

namespace {

// Keeps the preview model standing in the open part of the shop screen, in
// front of the race camera and facing it, turning slowly; hidden while the
// shop is closed.
class ShopPreviewStage : public eng::ComponentT<ShopPreviewStage> {
 public:
  eng::Ref<eng::Node> shop;
  eng::Ref<eng::Node> model;
  eng::Ref<eng::Node> camera;
  // Camera space: ahead, and up so that the model stands in the open band
  // between the top bar and the tabs.
  eng::Vec3 standAt{0.0f, 0.8f, 4.4f};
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

// A rounded shape of an icon; it takes no presses.
void Blob(const std::string& name, eng::Node& parent, Vec2 at, Vec2 size, eng::Color color, float radius,
          std::string icon = {}, eng::Color iconColor = {1, 1, 1, 1}) {
  auto& o = eng::NewObject(name, &parent);
  o.AddComponent<eng::UIRect>().Place({0.5f, 0.5f}, at, size);
  auto sprite = std::make_shared<eng::Sprite>();
  sprite->color = color;
  sprite->cornerRadius = radius;
  sprite->icon = std::move(icon);
  sprite->iconColor = iconColor;
  auto& image = o.AddComponent<eng::Image>();
  image.sprite = std::move(sprite);
  image.catchesPointer = false;
}

const eng::Color kSkin = eng::Color::Hex(0xF7D2B0);
const eng::Color kDark = eng::Color::Hex(0x1F2226);

// The icon of an item, drawn from its look: a little figure in the outfit,
// a colour swatch, a face, a hat, a pair of glasses, a star.
void ItemIcon(eng::Node& icon, const std::string& category, const CosmeticItem& item) {
  auto sw = [&item](size_t k) {
    return item.swatches.empty() ? eng::Color{1, 1, 1, 1} : Swatch(item.swatches[std::min(k, item.swatches.size() - 1)]);
  };
  // A plate behind, so that white and pale looks stand out on the card.
  Blob("Plate", icon, {0, 0}, {150, 150}, eng::Color::Hex(0xC9D6E3), 75);
  if (category == "clothes") {
    Blob("SleeveL", icon, {-58, 30}, {34, 70}, sw(2), 12);
    Blob("SleeveR", icon, {58, 30}, {34, 70}, sw(2), 12);
    Blob("Shirt", icon, {0, 26}, {84, 84}, sw(0), 14);
    if (item.swatches.size() > 3) Blob("Pattern", icon, {0, 4}, {84, 18}, sw(3), 6);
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
    // A star on a colour of its own for each celebration.
    static const uint32_t kStage[] = {0x7FD3FF, 0xFF8FA3, 0x9BE36B, 0xB69CFF, 0xFFB65C};
    const size_t k = static_cast<size_t>(std::max(0, std::atoi(item.id.c_str() + 1) - 1)) % std::size(kStage);
    Blob("Star", icon, {0, 0}, {130, 130}, eng::Color::Hex(kStage[k]), 65, "star", eng::Color::Hex(0xFFC928));
  }
}

using Tab = ShopController::Category;

// Makes a painted panel of the layout press like a button.
eng::Button& AsButton(eng::Node& o) {
  auto& button = o.AddComponent<eng::Button>();
  button.faceImage = o.GetComponent<eng::Image>();
  return button;
}

const ControlLayout& LaidOut(const Screens& ui, const std::string& name, const std::string& why) {
  ui.Get(name, why);  // refuses a missing or doubled template by name
  const auto& all = Layout::Shared().controls;
  const auto it = std::find_if(all.begin(), all.end(), [&name](const ControlLayout& c) { return c.name == name; });
  if (it == all.end()) Screens::Refuse(name, why, "is not in the shipped layout");
  return *it;
}

// The card template and its parts.
struct CardLayout {
  const ControlLayout &card, &name, &icon, &price, &coin, &priceText, &tick;
};

// One item card, a copy of the template at its place in the grid.
eng::Button& ItemCard(eng::Node& panel, const CardLayout& t, const Tab& tab, const CosmeticItem& item, size_t index,
                      eng::Ref<ShopController> shop) {
  eng::Node& card = MakeControl(t.card, &panel);
  card.SetName("Shop_" + item.id);
  const int columns = t.card.columns;
  const int column = static_cast<int>(index) % columns, row = static_cast<int>(index) / columns;
  card.GetComponent<eng::UIRect>()->offset =
      t.card.offset + Vec2((t.card.extent.x + t.card.gap.x) * column, -(t.card.extent.y + t.card.gap.y) * row);
  eng::Button& button = AsButton(card);

  eng::Node& name = MakeControl(t.name, &card);
  name.SetName("Name");
  name.GetComponent<eng::Text>()->text = item.name;
  eng::Node& icon = MakeControl(t.icon, &card);
  icon.SetName("Icon");
  ItemIcon(icon, tab.catalogueKey, item);
  eng::Node& badge = MakeControl(t.price, &card);
  badge.SetName("Price");
  MakeControl(t.coin, &badge).SetName("Coin");
  eng::Node& price = MakeControl(t.priceText, &badge);
  price.SetName("TxtPrice");
  eng::Node& tick = MakeControl(t.tick, &card);
  tick.SetName("Tick");
  tick.SetOn(false);

  auto& state = card.AddComponent<ButtonShop>();
  state.tickUse = &tick;
  state.txtPrice = price.GetComponent<eng::Text>();
  state.objPrice = &badge;
  eng::Ref<eng::Button> self(&button);
  button.whenClicked.push_back([shop, self, tap = tab.tap] {
    if (shop && self) ((*shop).*tap)(*self);
  });
  return button;
}

}  // namespace

void WireShop(const Screens& ui, GameManager& gm, SkinController& player, const ShopCatalogue& catalogue) {
  eng::Node& panel = ui.Get("PanelShop", "the shop");
  auto& shop = panel.AddComponent<ShopController>();
  eng::Ref<ShopController> shopRef(&shop);
  shop.txtCoin = &ui.Get<eng::Text>("TxtShopCoin", "the shop's coin balance");

  eng::Ref<eng::Node> panelRef(&panel);
  eng::Ref<eng::Node> menuRef(&ui.Get("PanelStartGame", "the menu"));
  ui.Get<eng::Button>("BtnShop", "the menu's shop button").whenClicked.push_back([panelRef, menuRef] {
    if (menuRef) menuRef->SetOn(false);
    if (panelRef) panelRef->SetOn(true);
  });
  ui.Get<eng::Button>("BtnCloseShop", "the shop's close button").whenClicked.push_back([panelRef, menuRef] {
    if (panelRef) panelRef->SetOn(false);
    if (menuRef) menuRef->SetOn(true);
  });
  ui.Get<eng::Button>("BtnShopVideo", "the shop's video button").whenClicked.push_back([shopRef] {
    if (shopRef) shopRef->WatchVideoAds();
  });

  shop.seclect = ui.Get<eng::Image>("ShopTabSelected", "the open tab's look").sprite;
  shop.unSelect = ui.Get<eng::Image>("ShopTabUnselected", "the other tabs' look").sprite;
  const CardLayout card{LaidOut(ui, "ShopCard", "an item card"),        LaidOut(ui, "ShopCardName", "a card's name"),
                        LaidOut(ui, "ShopCardIcon", "a card's icon"),   LaidOut(ui, "ShopCardPrice", "a card's price badge"),
                        LaidOut(ui, "ShopCardCoin", "a card's coin"),   LaidOut(ui, "ShopCardPriceText", "a card's price"),
                        LaidOut(ui, "ShopCardTick", "a card's tick")};
  // The hidden template is a card like its copies, standing where the first
  // card of every tab stands.
  AsButton(ui.Get("ShopCard", "an item card"));
  for (const Tab& tab : ShopController::kCategories) {
    eng::Button& button = AsButton(ui.Get(tab.tab, "a shop tab"));
    eng::Ref<eng::Button> self(&button);
    button.whenClicked.push_back([shopRef, self] {
      if (shopRef && self) shopRef->ClickChoosePanel(*self);
    });
    shop.listBtnChoose.emplace_back(&button);
    eng::Node& items = ui.Get(tab.panel, "a shop tab's items");
    shop.listPanelItem.emplace_back(&items);
    const auto& list = catalogue.Items(tab.catalogueKey);
    for (size_t i = 0; i < list.size(); ++i) {
      (shop.*tab.buttons).emplace_back(&ItemCard(items, card, tab, list[i], i, shopRef));
      (shop.*tab.prices).push_back(list[i].price);
    }
  }

  // Authored with its first tab open, as it shows every time it opens.
  if (!shop.listBtnChoose.empty()) shop.ClickChoosePanel(*shop.listBtnChoose.front());

  SkinController& preview = MakeShopPreview("ShopPreview", nullptr, catalogue);
  auto& stage = preview.node().AddComponent<ShopPreviewStage>();
  stage.shop = &panel;
  stage.model = preview.node().FindDescendant("Model");
  stage.camera = gm.raceCamera;
  if (stage.model) stage.model->SetOn(false);
  shop.skinShop = &preview;
  shop.skinCharacter = &player;
}

}  // namespace content
