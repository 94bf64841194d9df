/*
 * Writes a snapshot of the running game as JSON text. StateDump::Next gathers it section by
 * section, from the stored profile and the race to sound, shop, screen layout and log, with the
 * helpers above it each building one section. It reads through singletons and scene lookups that
 * may find nothing; the section is then left out or filled with neutral values. Played sounds and
 * log lines are reported since the previous call, with the positions kept in playedSeen_ and
 * logSeen_, so a call uses them up for the next one.
 */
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

using track::Json;

namespace {

Json Vec(const eng::Vec3& v) { return Json::List({v.x, v.y, v.z}); }

// A volume as a slider shows it: 0.2, not 0.200000003.
double Volume(float v) { return std::round(static_cast<double>(v) * 1e4) / 1e4; }

// Panels and popups are the director's screens whose names say so.
void CollectScreens(const eng::Node& o, std::vector<std::string>& out) {
  // Walks the tree depth first, so a panel is listed before the popups inside it.
  for (const auto& child : o.children()) {
    // Skipping a node skips its whole subtree, so nothing below a hidden parent is listed.
    if (!child->isLive()) continue;
    const std::string& n = child->name();
    // rfind with position 0 can match only at the start, so this is a prefix test: "PanelShop"
    // passes, "TopPanel" would not.
    if (n.rfind("Panel", 0) == 0 || n.rfind("PopUp", 0) == 0) out.push_back(n);
    CollectScreens(*child, out);
  }
}

// The level screen once it has built its pages.
Json LevelScreen(eng::Engine& engine) {
  // Takes the first level screen found among the scene's roots.
  const LevelScreenShow* screen = nullptr;
  for (const auto& root : engine.activeScene().roots())
    if ((screen = root->GetComponentBelow<LevelScreenShow>())) break;
  // The null result is a signal to Next, which then leaves out the "levels" key.
  if (!screen || !screen->built()) return nullptr;
  // Only the page points switched on are counted. Both numbers stay 0 when their container is
  // missing.
  int points = 0, page = 0;
  if (const eng::Node* container = screen->pagePointContain.get())
    for (const auto& p : container->children()) points += p->isOn() ? 1 : 0;
  if (const eng::Node* content = screen->listLVContain.get())
    if (const auto* view = content->GetComponentAbove<eng::PagedScrollView>()) page = view->currentPage();
  Json buttons = Json::List();
  for (const auto& b : screen->listBtnLV) {
    // A reference in the list may be empty; such a button gets no entry, so positions in the
    // output can differ from those in listBtnLV. The id identifies the button.
    if (!b) continue;
    // "locked" is the button's own answer and "padlock" is whether its icon is switched on, so a
    // mismatch between the two shows up in the dump.
    buttons.push(Json::Object({{"id", b->idLV},
                               {"caption", b->txtLv ? b->txtLv->text : std::string()},
                               {"locked", b->locked()},
                               {"padlock", b->iconLock && b->iconLock->isOn()},
                               {"best", b->best},
                               {"stars", b->stars}}));
  }
  return Json::Object({{"pages", screen->pageCount()}, {"points", points}, {"page", page}, {"buttons", buttons}});
}

// Works without an ad service or a simulated network: the state is then none, the flags are false
// and the countdown is 0.
Json Ad(eng::Engine& engine) {
  const AdService* ads = AdService::Instance.get();
  const auto* network = engine.FindSystem<eng::ads::SimulatedAdNetwork>();
  const auto state = ads ? ads->videoState() : AdService::VideoState::none;
  return Json::Object({{"state", AdService::VideoStateName(state)},
                       {"reward", ads && ads->rewardStored()},
                       {"overlay", network && network->showing()},
                       {"countdown", network ? network->secondsLeft() : 0.0}});
}

// The indices a model shows, read from what is drawn.
Json Skin(const SkinController& skin) {
  const SkinController::Shown s = skin.shown();
  return Json::Object(
      {{"clothes", s.clothes}, {"color", s.color}, {"face", s.face}, {"hat", s.hat}, {"glass", s.glass}});
}

// Every item the shop offers, by profile id, with its button's marks.
Json Shop(const ShopController& shop, const GameData& data) {
  Json items = Json::Object();
  for (const ShopController::Category& row : ShopController::kCategories) {
    // The category row holds pointers to members, so one loop serves all the lists. Button, price
    // and id belong together by index alone: WireShop adds buttons and prices in catalogue order,
    // and the profile's ids must stand in the same order.
    const auto& buttons = shop.*row.buttons;
    const auto& prices = shop.*row.prices;
    const auto& ids = data.*row.itemIds;
    // Stops at the shorter list, since an entry needs both a button and an id to be its key.
    for (size_t i = 0; i < buttons.size() && i < ids.size(); ++i) {
      // ItemCard puts the ButtonShop on the same node as the Button, so it is looked up there and
      // not below.
      const ButtonShop* b = buttons[i] ? buttons[i]->node().GetComponent<ButtonShop>() : nullptr;
      if (!b) continue;
      items.set(ids[i], Json::Object({{"isBuy", b->isBuy},
                                      {"isUse", b->isUse},
                                      {"tick", b->tickUse && b->tickUse->isOn()},
                                      {"badge", b->objPrice && b->objPrice->isOn()},
                                      {"price", i < prices.size() ? prices[i] : 0},
                                      {"priceText", b->txtPrice ? b->txtPrice->text : std::string()}}));
    }
  }
  // An index outside 0 to 5 gives an empty tab name and never reaches the table.
  const int tab = shop.selectedTab();
  return Json::Object({{"tab", tab >= 0 && tab < 6 ? ShopController::kCategories[tab].name : ""},
                       {"coinText", shop.txtCoin ? shop.txtCoin->text : std::string()},
                       {"items", items}});
}

// Every visible control as [x, y, w, h] in canvas units, and the ones whose
// text does not fit.
Json Layout(eng::Engine& engine) {
  const LayoutSurvey survey = SurveyLayout(engine);
  // Rounds to tenths, so 12.34 becomes 12.3. The step to double comes first, because a rounded
  // float would print with stray digits.
  auto round = [](float v) { return std::round(static_cast<double>(v) * 10.0) / 10.0; };
  Json out = Json::Object();
  for (const LaidControl& c : survey.controls) {
    const eng::Vec2 size = c.rect.size();
    out.set(c.name, Json::List({round(c.rect.min.x), round(c.rect.min.y), round(size.x), round(size.y)}));
  }
  // Stands in the same object as the control names, next to their rectangles.
  out.set("clipped", survey.clipped);
  return out;
}

}  // namespace

// The roots only have to be live; their own names are not tested, so a panel is listed only when
// it sits below a root.
std::vector<std::string> OpenScreens(eng::Engine& engine) {
  std::vector<std::string> screens;
  for (const auto& root : engine.activeScene().roots())
    if (root->isLive()) CollectScreens(*root, screens);
  return screens;
}

// Builds the next snapshot and moves the two positions on. Two calls in a row therefore differ in
// "played" and "log" even if the game stood still between them.
std::string StateDump::Next(eng::Engine& engine) {
  Json j;
  Json profile = Json::Object();
  // The visitor stores a value under its own type, so a number in the store stays a number in the
  // JSON.
  for (const auto& [key, value] : engine.store().Entries())
    std::visit([&, &key = key](const auto& v) { profile.set(key, v); }, value);  // clang 14 cannot capture a binding
  j.set("profile", profile);
  // Without a TimePlay both keys are absent, which a reader can tell apart from a time of 0.
  if (TimePlay* t = TimePlay::instance.get()) {
    j.set("time", t->time);
    j.set("isClickLevel", t->isClickLevel);
  }
  j.set("gameTimeScale", engine.clock.gameTimeScale());
  j.set("screens", OpenScreens(engine));
  if (eng::Node* camera = engine.FirstTagged("RaceCamera")) {
    j.set("camera", Vec(camera->position()));
    if (const auto* sight = camera->GetComponent<eng::SightKeeper>())
      j.set("playerVisible", std::round(static_cast<double>(sight->visibleFraction()) * 1e3) / 1e3);
  }
  Json effects = Json::List();
  if (const auto* particles = engine.FindSystem<eng::ParticleSystem>())
    for (const auto& burst : particles->bursts()) {
      // A burst with a halo yields two equal entries: 30 particles with a halo appear as 30 and
      // 30. Adding up the counts therefore counts those particles twice.
      effects.push(Json::Object({{"kind", burst->kind}, {"particles", burst->particles.size()}}));
      // A halo is a cloud of its own to the eye, one glow a particle.
      if (burst->halo.on) effects.push(Json::Object({{"kind", burst->kind}, {"particles", burst->particles.size()}}));
    }
  j.set("effects", effects);
  Json racers = Json::List();
  if (GameManager* gm = GameManager::instance.get()) {
    for (const auto& r : gm->listPlayer) {
      if (!r) continue;
      // Whatever is not Human is written as "Bot".
      racers.push(Json::Object({{"name", r->name},
                                {"typeChar", r->typeChar == TypeCharacter::Human ? "Human" : "Bot"},
                                {"charState", CharStateName(r->charState)},
                                {"position", Vec(r->node().position())},
                                {"distanceTravelled", r->distanceTravelled},
                                {"distanceToDestination", r->distanceToDestination},
                                {"disWin", r->disWin},
                                {"isActiveAI", r->isActiveAI},
                                {"inRaft", r->inRaft},
                                {"speed", r->speed},
                                {"knockDowns", r->timesDown()}}));
      // last() is the racer pushed just above, so this has to follow the push directly. A racer
      // without a SkinController has no "skin" key.
      if (auto* skin = r->node().GetComponent<SkinController>()) racers.last().set("skin", Skin(*skin));
    }
  }
  // The ghost of the best run shows beside the racers, though it is none.
  for (const auto& root : engine.activeScene().roots())
    if (const GhostRunner* ghost = root->GetComponentBelow<GhostRunner>(); ghost && ghost->shown()) {
      // The ghost's entry is shorter than a racer's: it has a tick but no distances, speed or
      // skin. Finished is tested before moving, so a ghost that is both reads "FINISH".
      racers.push(Json::Object({{"name", "Ghost"},
                                {"typeChar", "Ghost"},
                                {"charState", ghost->finished() ? "FINISH"
                                              : ghost->moving() ? "MOVE"
                                                                : "STOP"},
                                {"position", Vec(ghost->node().position())},
                                {"tick", ghost->tick()}}));
      // One ghost at most is written, the first shown one.
      break;
    }
  j.set("racers", racers);
  if (GameManager* gm = GameManager::instance.get(); gm && gm->txtCountDown) j.set("countDown", gm->txtCountDown->text);
  // Once the race is settled: its time, the stars the player earned, a new best.
  if (GameManager* gm = GameManager::instance.get(); gm && gm->bestTimes && gm->bestTimes->result().settled) {
    const BestTimes::Result& r = gm->bestTimes->result();
    j.set("result", Json::Object({{"time", r.time}, {"stars", r.stars}, {"newBest", r.newBest}}));
  }
  // Every live light, segment by segment along the track, so scripts can follow the cycle.
  Json lights = Json::List();
  if (GameManager* gm = GameManager::instance.get()) {
    for (const auto& road : gm->listRoadMap) {
      // Roads that are not live drop out with their lights. The output is one flat list without
      // segment borders, so a light's index counts live lights only.
      if (!road || !road->node().isLive()) continue;
      std::vector<LightTrafficController*> found;
      road->node().GetComponentsBelow(found);
      // A lamp that is not set reads as off.
      auto on = [](const eng::Ref<eng::Node>& lamp) { return lamp && lamp->isOn(); };
      for (const LightTrafficController* l : found)
        if (l->node().isLive())
          lights.push(Json::Object({{"green", on(l->green)}, {"yellow", on(l->yellow)}, {"red", on(l->red)}}));
    }
  }
  j.set("lights", lights);
  // Null means there is no level screen or its pages are not built yet.
  if (Json levels = LevelScreen(engine); !levels.isNull()) j.set("levels", levels);
  j.set("ad", Ad(engine));
  Json audio = Json::Object();
  if (const SoundController* sound = SoundController::instance.get()) {
    // The emitter and its clip can each be missing; the name is then empty, and without an emitter
    // the volume is 0.
    const eng::SoundEmitter* music = sound->audioMusic.get();
    audio.set("musicClip", music && music->clip ? music->clip->name : std::string());
    audio.set("musicVolume", Volume(music ? music->volume() : 0.0f));
    audio.set("effectsVolume", Volume(sound->audioSound ? sound->audioSound->volume() : 0.0f));
  }
  auto& speakers = engine.GetSystem<eng::AudioSystem>();
  // Must be read before playedSeen_ moves on; the other way round, the sounds since the last dump
  // would be lost.
  audio.set("played", speakers.OneShotsSince(playedSeen_));
  playedSeen_ = speakers.oneShotCount();
  j.set("audio", audio);
  // Needs the panel, its controller and the profile data together, because Shop matches buttons to
  // the profile's ids.
  if (eng::Node* panel = engine.Find("PanelShop"))
    if (auto* shop = panel->GetComponent<ShopController>(); shop && GameData::Instance)
      j.set("shop", Shop(*shop, *GameData::Instance));
  if (eng::Node* preview = engine.Find("ShopPreview"))
    if (auto* skin = preview->GetComponent<SkinController>()) {
      // The same five indices as a racer's skin, so the preview can be compared with the player.
      j.set("preview", Json::Object({{"skin", Skin(*skin)}}));
      if (auto* animator = preview->GetComponentBelow<eng::AnimPlayer>()) j.set("previewState", animator->StateName());
    }
  // These come through the getters and ChosenLanguage, while "profile" above shows the raw stored
  // entries.
  if (const GameData* data = GameData::Instance.get())
    j.set("settings", Json::Object({{"ghost", data->GetGhost()},
                                    {"haptics", data->GetHaptics()},
                                    {"leftHanded", data->GetLeftHanded()},
                                    {"reducedMotion", data->GetReducedMotion()},
                                    {"language", ChosenLanguage(*data, engine.app)}}));
  j.set("haptics", engine.app.TakePulses());
  j.set("layout", Layout(engine));
  Json log = Json::List();
  // Comes after the other sections, so lines logged while they were gathered are already included.
  // As with the sounds, the lines are read before the position moves.
  for (const auto& line : engine.log.LinesSince(logSeen_)) log.push(line);
  logSeen_ = engine.log.Count();
  j.set("log", log);
  // A text that is not UTF-8 (a log line quoting a path) shows replaced, never stops the dump.
  return j.write();
}

}  // namespace content
