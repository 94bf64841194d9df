#include "content/StateDump.h"

#include <cmath>

#include "ads/AdService.h"
#include "content/Languages.h"
#include "content/LayoutSurvey.h"
#include "content/track/Json.h"
#include "menus/LevelScreenShow.h"
#include "menus/SoundController.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/audio/SoundEmitter.h"
#include "menus/ButtonShop.h"
#include "menus/ShopController.h"
#include "menus/SkinController.h"
#include "platform/anim/AnimPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Particles.h"
#include "platform/core/SightKeeper.h"
#include "platform/ui/PagedScrollView.h"
#include "platform/store/KeyValueStore.h"
#include "profile/GameData.h"
#include "profile/TimePlay.h"
#include "race/BestTimes.h"
#include "race/GameManager.h"
#include "race/GhostRunner.h"
#include "track/LightTrafficController.h"
#include "track/RoadController.h"

namespace content {

namespace {

nlohmann::json Vec(const eng::Vec3& v) { return {v.x, v.y, v.z}; }

// A volume as a slider shows it: 0.2, not 0.200000003.
double Volume(float v) { return std::round(static_cast<double>(v) * 1e4) / 1e4; }

// Panels and popups are the director's screens whose names say so.
void CollectScreens(const eng::Node& o, std::vector<std::string>& out) {
  for (const auto& child : o.children()) {
    if (!child->isLive()) continue;
    const std::string& n = child->name();
    if (n.rfind("Panel", 0) == 0 || n.rfind("PopUp", 0) == 0) out.push_back(n);
    CollectScreens(*child, out);
  }
}

// The level screen once it has built its pages.
nlohmann::json LevelScreen(eng::Engine& engine) {
  const LevelScreenShow* screen = nullptr;
  for (const auto& root : engine.activeScene().roots())
    if ((screen = root->GetComponentBelow<LevelScreenShow>())) break;
  if (!screen || !screen->built()) return nullptr;
  int points = 0, page = 0;
  if (const eng::Node* container = screen->pagePointContain.get())
    for (const auto& p : container->children()) points += p->isOn() ? 1 : 0;
  if (const eng::Node* content = screen->listLVContain.get())
    if (const auto* view = content->GetComponentAbove<eng::PagedScrollView>()) page = view->currentPage();
  nlohmann::json buttons = nlohmann::json::array();
  for (const auto& b : screen->listBtnLV) {
    if (!b) continue;
    buttons.push_back({{"id", b->idLV},
                       {"caption", b->txtLv ? b->txtLv->text : std::string()},
                       {"locked", b->locked()},
                       {"padlock", b->iconLock && b->iconLock->isOn()},
                       {"best", b->best},
                       {"stars", b->stars}});
  }
  return {{"pages", screen->pageCount()}, {"points", points}, {"page", page}, {"buttons", buttons}};
}

nlohmann::json Ad(eng::Engine& engine) {
  const AdService* ads = AdService::Instance.get();
  const auto* network = engine.FindSystem<eng::ads::SimulatedAdNetwork>();
  const auto state = ads ? ads->videoState() : AdService::VideoState::none;
  return {{"state", AdService::VideoStateName(state)},
          {"reward", ads && ads->rewardStored()},
          {"overlay", network && network->showing()},
          {"countdown", network ? network->secondsLeft() : 0.0}};
}

// The indices a model shows, read from what is drawn.
nlohmann::json Skin(const SkinController& skin) {
  const SkinController::Shown s = skin.shown();
  return {{"clothes", s.clothes}, {"color", s.color}, {"face", s.face}, {"hat", s.hat}, {"glass", s.glass}};
}

// Every item the shop offers, by profile id, with its button's marks.
nlohmann::json Shop(const ShopController& shop, const GameData& data) {
  nlohmann::json items = nlohmann::json::object();
  for (const ShopController::Category& row : ShopController::kCategories) {
    const auto& buttons = shop.*row.buttons;
    const auto& prices = shop.*row.prices;
    const auto& ids = data.*row.itemIds;
    for (size_t i = 0; i < buttons.size() && i < ids.size(); ++i) {
      const ButtonShop* b = buttons[i] ? buttons[i]->node().GetComponent<ButtonShop>() : nullptr;
      if (!b) continue;
      items[ids[i]] = {{"isBuy", b->isBuy},
                       {"isUse", b->isUse},
                       {"tick", b->tickUse && b->tickUse->isOn()},
                       {"badge", b->objPrice && b->objPrice->isOn()},
                       {"price", i < prices.size() ? prices[i] : 0},
                       {"priceText", b->txtPrice ? b->txtPrice->text : std::string()}};
    }
  }
  const int tab = shop.selectedTab();
  return {{"tab", tab >= 0 && tab < 6 ? ShopController::kCategories[tab].name : ""},
          {"coinText", shop.txtCoin ? shop.txtCoin->text : std::string()},
          {"items", items}};
}

// Every visible control as [x, y, w, h] in canvas units, and the ones whose
// text does not fit.
nlohmann::json Layout(eng::Engine& engine) {
  const LayoutSurvey survey = SurveyLayout(engine);
  auto round = [](float v) { return std::round(static_cast<double>(v) * 10.0) / 10.0; };
  nlohmann::json out = nlohmann::json::object();
  for (const LaidControl& c : survey.controls) {
    const eng::Vec2 size = c.rect.size();
    out[c.name] = {round(c.rect.min.x), round(c.rect.min.y), round(size.x), round(size.y)};
  }
  out["clipped"] = survey.clipped;
  return out;
}

}  // namespace

std::vector<std::string> OpenScreens(eng::Engine& engine) {
  std::vector<std::string> screens;
  for (const auto& root : engine.activeScene().roots())
    if (root->isLive()) CollectScreens(*root, screens);
  return screens;
}

std::string StateDump::Next(eng::Engine& engine) {
  nlohmann::json j;
  nlohmann::json profile = nlohmann::json::object();
  for (const auto& [key, value] : engine.store().Entries())
    std::visit([&, &key = key](const auto& v) { profile[key] = v; }, value);  // clang 14 cannot capture a binding
  j["profile"] = profile;
  if (TimePlay* t = TimePlay::instance.get()) {
    j["time"] = t->time;
    j["isClickLevel"] = t->isClickLevel;
  }
  j["gameTimeScale"] = engine.clock.gameTimeScale();
  j["screens"] = OpenScreens(engine);
  if (eng::Node* camera = engine.FirstTagged("RaceCamera")) {
    j["camera"] = Vec(camera->position());
    if (const auto* sight = camera->GetComponent<eng::SightKeeper>())
      j["playerVisible"] = std::round(static_cast<double>(sight->visibleFraction()) * 1e3) / 1e3;
  }
  nlohmann::json effects = nlohmann::json::array();
  if (const auto* particles = engine.FindSystem<eng::ParticleSystem>())
    for (const auto& burst : particles->bursts()) {
      effects.push_back({{"kind", burst->kind}, {"particles", burst->particles.size()}});
      // A halo is a cloud of its own to the eye, one glow a particle.
      if (burst->halo.on) effects.push_back({{"kind", burst->kind}, {"particles", burst->particles.size()}});
    }
  j["effects"] = effects;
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
                        {"speed", r->speed},
                        {"knockDowns", r->timesDown()}});
      if (auto* skin = r->node().GetComponent<SkinController>()) racers.back()["skin"] = Skin(*skin);
    }
  }
  // The ghost of the best run shows beside the racers, though it is none.
  for (const auto& root : engine.activeScene().roots())
    if (const GhostRunner* ghost = root->GetComponentBelow<GhostRunner>(); ghost && ghost->shown()) {
      racers.push_back({{"name", "Ghost"},
                        {"typeChar", "Ghost"},
                        {"charState", ghost->finished() ? "FINISH"
                                      : ghost->moving() ? "MOVE"
                                                        : "STOP"},
                        {"position", Vec(ghost->node().position())},
                        {"tick", ghost->tick()}});
      break;
    }
  j["racers"] = racers;
  if (GameManager* gm = GameManager::instance.get(); gm && gm->txtCountDown) j["countDown"] = gm->txtCountDown->text;
  // Once the race is settled: its time, the stars the player earned, a new best.
  if (GameManager* gm = GameManager::instance.get(); gm && gm->bestTimes && gm->bestTimes->result().settled) {
    const BestTimes::Result& r = gm->bestTimes->result();
    j["result"] = {{"time", r.time}, {"stars", r.stars}, {"newBest", r.newBest}};
  }
  // Every live light, segment by segment along the track, so scripts can follow the cycle.
  nlohmann::json lights = nlohmann::json::array();
  if (GameManager* gm = GameManager::instance.get()) {
    for (const auto& road : gm->listRoadMap) {
      if (!road || !road->node().isLive()) continue;
      std::vector<LightTrafficController*> found;
      road->node().GetComponentsBelow(found);
      auto on = [](const eng::Ref<eng::Node>& lamp) { return lamp && lamp->isOn(); };
      for (const LightTrafficController* l : found)
        if (l->node().isLive())
          lights.push_back({{"green", on(l->green)}, {"yellow", on(l->yellow)}, {"red", on(l->red)}});
    }
  }
  j["lights"] = lights;
  if (nlohmann::json levels = LevelScreen(engine); !levels.is_null()) j["levels"] = levels;
  j["ad"] = Ad(engine);
  nlohmann::json audio = nlohmann::json::object();
  if (const SoundController* sound = SoundController::instance.get()) {
    const eng::SoundEmitter* music = sound->audioMusic.get();
    audio["musicClip"] = music && music->clip ? music->clip->name : std::string();
    audio["musicVolume"] = Volume(music ? music->volume() : 0.0f);
    audio["effectsVolume"] = Volume(sound->audioSound ? sound->audioSound->volume() : 0.0f);
  }
  auto& speakers = engine.GetSystem<eng::AudioSystem>();
  audio["played"] = speakers.OneShotsSince(playedSeen_);
  playedSeen_ = speakers.oneShotCount();
  j["audio"] = audio;
  if (eng::Node* panel = engine.Find("PanelShop"))
    if (auto* shop = panel->GetComponent<ShopController>(); shop && GameData::Instance)
      j["shop"] = Shop(*shop, *GameData::Instance);
  if (eng::Node* preview = engine.Find("ShopPreview"))
    if (auto* skin = preview->GetComponent<SkinController>()) {
      j["preview"] = {{"skin", Skin(*skin)}};
      if (auto* animator = preview->GetComponentBelow<eng::AnimPlayer>()) j["previewState"] = animator->StateName();
    }
  if (const GameData* data = GameData::Instance.get())
    j["settings"] = {{"ghost", data->GetGhost()},
                     {"haptics", data->GetHaptics()},
                     {"leftHanded", data->GetLeftHanded()},
                     {"reducedMotion", data->GetReducedMotion()},
                     {"language", ChosenLanguage(*data, engine.app)}};
  j["haptics"] = engine.app.TakePulses();
  j["layout"] = Layout(engine);
  nlohmann::json log = nlohmann::json::array();
  for (const auto& line : engine.log.LinesSince(logSeen_)) log.push_back(line);
  logSeen_ = engine.log.Count();
  j["log"] = log;
  // A text that is not UTF-8 (a log line quoting a path) shows replaced, never stops the dump.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace content
