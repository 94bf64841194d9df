#include "content/StateDump.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"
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

}  // namespace

std::string StateDump::Next(eng::Engine& engine) {
  nlohmann::json j;
  nlohmann::json profile = nlohmann::json::object();
  for (const auto& [key, value] : engine.store().Entries())
    std::visit([&, &k = key](const auto& v) { profile[k] = v; }, value);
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
    }
  }
  j["racers"] = racers;
  nlohmann::json log = nlohmann::json::array();
  for (const auto& line : engine.log.LinesSince(logSeen_)) log.push_back(line);
  logSeen_ = engine.log.Count();
  j["log"] = log;
  return j.dump();
}

}  // namespace content
