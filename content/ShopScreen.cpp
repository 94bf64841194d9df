#include "content/ShopScreen.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "content/Layout.h"
#include "content/RunnerModel.h"
#include "content/ScreenMotion.h"
#include "content/ShopCatalogue.h"
#include "content/TrackLibrary.h"
#include "content/UiKit.h"
#include "content/track/JsonFields.h"
#include "menus/ButtonShop.h"
#include "menus/ShopController.h"
#include "menus/SkinController.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/StableOrder.h"
#include "platform/ui/Canvas.h"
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
  // On a screen wider than tall the shop has two panes: the model stands in
  // the left one, its feet at these fractions of the screen, as far ahead.
  Vec2 wideFeet{0.3f, 0.3f};
  float degreesPerSecond = 45.0f;

  void OnAfterFrame() override {
    const bool shown = shop && shop->isLive();
    if (model && model->isOn() != shown) model->SetOn(shown);
    if (!shown || !camera) return;
    angle_ = std::fmod(angle_ + degreesPerSecond * eng::Engine::Get().clock.realFrameSeconds(), 360.0f);
    const eng::Quat facing = camera->rotation() * eng::YawQuat((180.0f + angle_) * eng::kDeg2Rad);
    node().SetPlacement(camera->position() + camera->rotation() * StandAt(), facing);
  }

 private:
  eng::Vec3 StandAt() const {
    const eng::Camera* lens = camera ? camera->GetComponent<eng::Camera>() : nullptr;
    if (!lens || !eng::UIRect::WideScreen()) return standAt;
    const Vec2 screen = eng::Canvas::CurrentSize();
    const float aspect = screen.x / screen.y;
    const float tanUp = std::tan(0.5f * lens->VerticalViewFor(aspect)), tanSide = tanUp * aspect;
    return {(2.0f * wideFeet.x - 1.0f) * standAt.z * tanSide, (2.0f * wideFeet.y - 1.0f) * standAt.z * tanUp,
            standAt.z};
  }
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

// An item worn on the head (a face, a hat, glasses) seen from the front:
// its shapes flattened onto the card, back to front, round where a ball or
// a disc faces the viewer, over the head they sit on, all of it scaled to fit
// the icon's `room`. The head ball is 0.26 across at the shapes' origin.
void HeadIcon(eng::Node& icon, const CosmeticItem& item, Vec2 room) {
  struct Flat {
    Vec2 at, size;
    float depth;
    bool round;
    eng::Color color;
  };
  constexpr float kHead = 0.26f;
  std::vector<Flat> flats;
  flats.push_back({Vec2(0.0f), Vec2(kHead), -1.0f, true, kSkin});
  for (const CosmeticShape& shape : item.shapes) {
    // The shape's box turned as worn, measured along the card's axes.
    const glm::mat3 turn = glm::mat3_cast(shape.rotation);
    eng::Vec3 half(0.0f);
    for (int axis = 0; axis < 3; ++axis) half += glm::abs(turn[axis] * (shape.size[axis] * 0.5f));
    const eng::Vec3 facing = glm::abs(turn[1]);  // a cylinder's or cone's axis
    const bool round = shape.shape == eng::Shape::Sphere ||
                       ((shape.shape == eng::Shape::Cylinder || shape.shape == eng::Shape::Cone) && facing.z > 0.7f);
    flats.push_back(
        {Vec2(shape.at.x, shape.at.y), 2.0f * Vec2(half.x, half.y), shape.at.z + half.z, round, Swatch(shape.swatch)});
  }
  Vec2 lo(1e9f), hi(-1e9f);
  for (const Flat& f : flats) {
    lo = glm::min(lo, f.at - f.size * 0.5f);
    hi = glm::max(hi, f.at + f.size * 0.5f);
  }
  const Vec2 span = glm::max(hi - lo, Vec2(1e-3f));
  const float scale = std::min(room.x / span.x, room.y / span.y);
  const Vec2 middle = (lo + hi) * 0.5f;
  eng::StableSort(flats.begin(), flats.end(), [](const Flat& a, const Flat& b) { return a.depth < b.depth; });
  int n = 0;
  for (const Flat& f : flats) {
    const Vec2 size = glm::max(f.size * scale, Vec2(3.0f));
    const float radius = f.round ? std::min(size.x, size.y) * 0.5f : std::min(size.x, size.y) * 0.2f;
    Blob("Part" + std::to_string(n++), icon, (f.at - middle) * scale, size, f.color, radius);
  }
}

// The item's number in its list, from its id: 2 for "w2" (0 when it has none).
size_t ItemNumber(const std::string& id) {
  size_t at = id.size();
  while (at > 0 && std::isdigit(static_cast<unsigned char>(id[at - 1]))) --at;
  return at == id.size() ? 0 : static_cast<size_t>(std::atoi(id.c_str() + at));
}

void DrawParts(eng::Node& icon, const std::vector<IconPart>& parts, const CosmeticItem& item) {
  for (const IconPart& part : parts) {
    eng::Color color = part.look.color;
    if (!part.colorsByItem.empty()) {
      const size_t n = ItemNumber(item.id);
      color = part.colorsByItem[(n > 0 ? n - 1 : 0) % part.colorsByItem.size()];
    } else if (part.swatch > 0) {
      const size_t k = static_cast<size_t>(part.swatch - 1);
      if (part.optional && item.swatches.size() <= k) continue;
      color = item.swatches.empty() ? eng::Color{1, 1, 1, 1}
                                    : Swatch(item.swatches[std::min(k, item.swatches.size() - 1)]);
    }
    Blob(part.name, icon, part.offset, part.extent, color, part.look.radius, part.look.icon, part.look.iconColor);
  }
}

// The icon of an item, drawn from its look as the layout's "itemIcons" say:
// on the plate, a little figure in the outfit, a colour swatch, the head with
// the face, hat or glasses on, a star.
void ItemIcon(eng::Node& icon, const ItemIconLayout* plate, const ItemIconLayout& look, const CosmeticItem& item) {
  // A plate behind, so that white and pale looks stand out on the card.
  if (plate) DrawParts(icon, plate->parts, item);
  if (look.head.x > 0.0f)
    HeadIcon(icon, item, look.head);
  else
    DrawParts(icon, look.parts, item);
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
  const ItemIconLayout* plate;
};

const ItemIconLayout& IconOf(const std::string& list) {
  const auto& icons = Layout::Shared().itemIcons;
  const auto it = icons.find(list);
  if (it == icons.end())
    track::Fail("layout", "\"itemIcons\" has no " + track::Quoted(list) + " (the icons of that list's shop cards)");
  return it->second;
}

// One item card, a copy of the template at its place in the grid.
eng::Button& ItemCard(eng::Node& panel, const CardLayout& t, const Tab& tab, const CosmeticItem& item, size_t index,
                      eng::Ref<ShopController> shop) {
  eng::Node& card = MakeControl(t.card, &panel);
  card.SetName("Shop_" + item.id);
  const int columns = t.card.columns;
  const int column = static_cast<int>(index) % columns, row = static_cast<int>(index) / columns;
  card.GetComponent<eng::UIRect>()->offset = t.card.offset + Vec2((t.card.extent.x + t.card.gap.x) * column,
                                                                  -(t.card.extent.y + t.card.gap.y) * row);
  eng::Button& button = AsButton(card);
  // The cards of a tab ripple in as it opens.
  card.AddComponent<PopInOnShow>().delay = 0.025f * static_cast<float>(index);

  eng::Node& name = MakeControl(t.name, &card);
  name.SetName("Name");
  name.GetComponent<eng::Text>()->text = item.name;
  eng::Node& icon = MakeControl(t.icon, &card);
  icon.SetName("Icon");
  ItemIcon(icon, t.plate, IconOf(tab.catalogueKey), item);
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
  CardLayout card{LaidOut(ui, "ShopCard", "an item card"),      LaidOut(ui, "ShopCardName", "a card's name"),
                  LaidOut(ui, "ShopCardIcon", "a card's icon"), LaidOut(ui, "ShopCardPrice", "a card's price badge"),
                  LaidOut(ui, "ShopCardCoin", "a card's coin"), LaidOut(ui, "ShopCardPriceText", "a card's price"),
                  LaidOut(ui, "ShopCardTick", "a card's tick"), nullptr};
  const auto& icons = Layout::Shared().itemIcons;
  if (const auto plate = icons.find("plate"); plate != icons.end()) card.plate = &plate->second;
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
