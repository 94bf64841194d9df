#include "content/StateDump.h"

#include <nlohmann/json.hpp>

#include "menus/ButtonShop.h"
#include "menus/ShopController.h"
#include "menus/SkinController.h"
#include "platform/anim/AnimPlayer.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "profile/GameData.h"
#include "profile/TimePlay.h"
#include "race/GameManager.h"

namespace content {

namespace {

nlohmann::json Vec(const eng::Vec3& v) { return {v.x, v.y, v.z}; }

// Panels and popups are the director's screens whose names say so.
void OpenScreens(const eng::Node& o, nlohmann::json& out) {
  for (const auto& child : o.children()) {
    if (!child->isLive()) continue;
    const std::string& n = child->name();
    if (n.rfind("Panel", 0) == 0 || n.rfind("PopUp", 0) == 0) out.push_back(n);
    OpenScreens(*child, out);
  }
}

// The indices a model shows, read from what is drawn.
nlohmann::json Skin(const SkinController& skin) {
  const SkinController::Shown s = skin.shown();
  return {{"clothes", s.clothes}, {"color", s.color}, {"face", s.face}, {"hat", s.hat}, {"glass", s.glass}};
}

// Every item the shop offers, by profile id, with its button's marks.
nlohmann::json Shop(const ShopController& shop, const GameData& data) {
  static const char* const kTabs[] = {"clothes", "glass", "face", "hat", "color", "winCeleb"};
  struct Row {
    const std::vector<eng::Ref<eng::Button>>& buttons;
    const std::vector<int>& prices;
    const std::vector<std::string>& ids;
  };
  const Row rows[] = {{shop.listBtnClothes, shop.listPriceClothes, data.listItemClothes},
                      {shop.listBtnGlass, shop.listPriceGlass, data.listItemGlass},
                      {shop.listBtnFace, shop.listPriceFace, data.listItemFace},
                      {shop.listBtnHat, shop.listPriceHat, data.listItemHat},
                      {shop.listBtnColor, shop.listPriceColor, data.listItemColor},
                      {shop.listWinCeleb, shop.listPriceWinCeleb, data.listItemCelebration}};
  nlohmann::json items = nlohmann::json::object();
  for (const Row& row : rows) {
    for (size_t i = 0; i < row.buttons.size() && i < row.ids.size(); ++i) {
      const ButtonShop* b = row.buttons[i] ? row.buttons[i]->node().GetComponent<ButtonShop>() : nullptr;
      if (!b) continue;
      items[row.ids[i]] = {{"isBuy", b->isBuy},
                           {"isUse", b->isUse},
                           {"tick", b->tickUse && b->tickUse->isOn()},
                           {"badge", b->objPrice && b->objPrice->isOn()},
                           {"price", i < row.prices.size() ? row.prices[i] : 0},
                           {"priceText", b->txtPrice ? b->txtPrice->text : std::string()}};
    }
  }
  const int tab = shop.selectedTab();
  return {{"tab", tab >= 0 && tab < 6 ? kTabs[tab] : ""},
          {"coinText", shop.txtCoin ? shop.txtCoin->text : std::string()},
          {"items", items}};
}

}  // namespace

std::string StateDump::Next(eng::Engine& engine) {
  nlohmann::json j;
  nlohmann::json profile = nlohmann::json::object();
  for (const auto& [key, value] : engine.store().Entries())
    std::visit([&](const auto& v) { profile[key] = v; }, value);
  j["profile"] = profile;
  if (TimePlay* t = TimePlay::instance.get()) {
    j["time"] = t->time;
    j["isClickLevel"] = t->isClickLevel;
  }
  j["gameTimeScale"] = engine.clock.gameTimeScale();
  nlohmann::json screens = nlohmann::json::array();
  for (const auto& root : engine.activeScene().roots())
    if (root->isLive()) OpenScreens(*root, screens);
  j["screens"] = screens;
  if (eng::Node* camera = engine.FirstTagged("RaceCamera")) j["camera"] = Vec(camera->position());
  nlohmann::json racers = nlohmann::json::array();
  if (GameManager* gm = GameManager::instance.get()) {
    for (const auto& r : gm->listPlayer) {
      if (!r) continue;
      racers.push_back({{"name", r->name},
                        {"typeChar", r->typeChar == TypeCharacter::Human ? "Human" : "Bot"},
                        {"charState", CharStateName(r->charState)},
                        {"position", Vec(r->node().position())},
                        {"distanceTravelled", r->distanceTravelled},
                        {"distanceToDestination", r->distanceToDestination},
                        {"disWin", r->disWin},
                        {"isActiveAI", r->isActiveAI},
                        {"inRaft", r->inRaft},
                        {"speed", r->speed}});
      if (auto* skin = r->node().GetComponent<SkinController>()) racers.back()["skin"] = Skin(*skin);
    }
  }
  j["racers"] = racers;
  if (eng::Node* panel = engine.Find("PanelShop"))
    if (auto* shop = panel->GetComponent<ShopController>(); shop && GameData::Instance)
      j["shop"] = Shop(*shop, *GameData::Instance);
  if (eng::Node* preview = engine.Find("ShopPreview"))
    if (auto* skin = preview->GetComponent<SkinController>()) {
      j["preview"] = {{"skin", Skin(*skin)}};
      if (auto* animator = preview->GetComponentBelow<eng::AnimPlayer>()) j["previewState"] = animator->StateName();
    }
  nlohmann::json log = nlohmann::json::array();
  for (const auto& line : engine.log.LinesSince(logSeen_)) log.push_back(line);
  logSeen_ = engine.log.Count();
  j["log"] = log;
  return j.dump();
}

}  // namespace content
