#include "content/RunnerModel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "content/CrownOnHead.h"
#include "content/RunnerPose.h"
#include "content/Settings.h"
#include "content/TrackLibrary.h"
#include "content/Shapes.h"
#include "platform/anim/AnimPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Visual.h"
#include "platform/physics/HitBox.h"
#include "platform/physics/PhysicsBody.h"
#include "race/GameManager.h"
#include "runners/AIController.h"
#include "runners/AnimationController.h"
#include "runners/AnimationFinish.h"
#include "runners/ButtonControll.h"
#include "runners/CharController.h"
#include "runners/CharMovement.h"
#include "runners/Character.h"

namespace content {

namespace {

using json = nlohmann::json;

constexpr const char* kFile = "runners.json";

[[noreturn]] void Fail(const std::string& what) { throw ContentError(std::string(kFile) + ": " + what); }

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

void CheckKeys(const json& j, std::initializer_list<const char*> allowed, const std::string& what) {
  if (!j.is_object()) Fail(what + " must be an object");
  for (const auto& [key, value] : j.items()) {
    (void)value;
    if (std::none_of(allowed.begin(), allowed.end(), [&k = key](const char* a) { return k == a; }))
      Fail(what + ": unknown key " + Quoted(key));
  }
}

const json& Required(const json& j, const char* key, const std::string& what) {
  if (!j.contains(key)) Fail(what + " " + Quoted(key) + " is missing");
  return j[key];
}

std::string Text(const json& j, const char* key, const std::string& what) {
  const json& v = Required(j, key, what);
  if (!v.is_string() || v.get<std::string>().empty()) Fail(what + " " + Quoted(key) + " must be a non-empty string");
  return v.get<std::string>();
}

// "#rrggbb" as picked in a colour chooser (sRGB), to the renderer's linear values.
eng::Vec4 Colour(const json& j, const char* key, const std::string& what) {
  const json& v = Required(j, key, what);
  const std::string s = v.is_string() ? v.get<std::string>() : std::string();
  const bool ok = s.size() == 7 && s[0] == '#' &&
                  std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
  if (!ok) Fail(what + " " + Quoted(key) + " must be \"#rrggbb\"");
  auto channel = [&](size_t at) { return std::pow(std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f, 2.2f); };
  return {channel(1), channel(3), channel(5), 1.0f};
}

// The hooks a state may carry, by name.
std::shared_ptr<eng::StateHook> Hook(const std::string& name, const std::string& what) {
  if (name == "AnimationFinish") return std::make_shared<AnimationFinish>();
  Fail(what + ": unknown hook " + Quoted(name) + " (AnimationFinish)");
}

std::shared_ptr<const eng::AnimGraph> ReadGraph(const json& root, const char* key) {
  const std::string graphWhat = Quoted(key);
  const json& j = Required(root, key, "");
  CheckKeys(j, {"defaultState", "states", "transitions"}, graphWhat);
  auto graph = std::make_shared<eng::AnimGraph>();
  const json& states = Required(j, "states", graphWhat);
  if (!states.is_array() || states.empty()) Fail(graphWhat + " \"states\" must be a non-empty list");
  for (size_t i = 0; i < states.size(); ++i) {
    const std::string what = graphWhat + " state " + std::to_string(i + 1);
    const json& s = states[i];
    CheckKeys(s, {"name", "length", "loop", "events", "hooks"}, what);
    eng::AnimState state;
    state.name = Text(s, "name", what);
    if (graph->FindState(state.name) >= 0) Fail(what + ": state " + Quoted(state.name) + " is already listed");
    const json& length = Required(s, "length", what);
    if (!length.is_number() || length.get<float>() <= 0) Fail(what + " \"length\" must be a number of seconds above 0");
    state.length = length.get<float>();
    const json& loop = Required(s, "loop", what);
    if (!loop.is_boolean()) Fail(what + " \"loop\" must be true or false");
    state.loop = loop.get<bool>();
    const json& events = s.value("events", json::array());
    if (!events.is_array()) Fail(what + " \"events\" must be a list");
    for (size_t e = 0; e < events.size(); ++e) {
      const std::string eventWhat = what + " event " + std::to_string(e + 1);
      CheckKeys(events[e], {"at", "call"}, eventWhat);
      const json& at = Required(events[e], "at", eventWhat);
      if (!at.is_number() || at.get<float>() < 0 || at.get<float>() > 1)
        Fail(eventWhat + " \"at\" must be a fraction of the clip, 0 … 1");
      state.events.push_back({at.get<float>(), Text(events[e], "call", eventWhat)});
    }
    const json& hooks = s.value("hooks", json::array());
    if (!hooks.is_array()) Fail(what + " \"hooks\" must be a list");
    for (const json& h : hooks) state.hooks.push_back(Hook(h.is_string() ? h.get<std::string>() : h.dump(), what));
    graph->states.push_back(std::move(state));
  }
  graph->defaultState = Text(j, "defaultState", graphWhat);
  if (graph->FindState(graph->defaultState) < 0)
    Fail(graphWhat + " \"defaultState\" " + Quoted(graph->defaultState) + " is not one of its states");
  const json& transitions = Required(j, "transitions", graphWhat);
  if (!transitions.is_array()) Fail(graphWhat + " \"transitions\" must be a list");
  for (size_t i = 0; i < transitions.size(); ++i) {
    const std::string what = graphWhat + " transition " + std::to_string(i + 1);
    const json& t = transitions[i];
    CheckKeys(t, {"from", "trigger", "to"}, what);
    eng::AnimTransition tr;
    if (t.contains("from")) tr.from = Text(t, "from", what);
    tr.trigger = Text(t, "trigger", what);
    tr.to = Text(t, "to", what);
    for (const std::string* state : {&tr.from, &tr.to})
      if (!state->empty() && graph->FindState(*state) < 0) Fail(what + ": " + Quoted(*state) + " is not one of its states");
    graph->transitions.push_back(std::move(tr));
  }
  return graph;
}

}  // namespace

RunnerTables RunnerTables::Load(const std::string& dataDir) {
  std::ifstream in(std::filesystem::path(dataDir) / kFile);
  if (!in) Fail("cannot be opened");
  json j;
  try {
    j = json::parse(in);
  } catch (const json::parse_error& e) {
    Fail(std::string("is not valid JSON (") + e.what() + ")");
  }
  CheckKeys(j, {"looks", "details", "crown", "listNameBot", "runnerAnimGraph", "bystanderAnimGraph"}, "the file");
  RunnerTables tables;
  const json& looks = Required(j, "looks", "");
  // The player and the four bots each need a look.
  if (!looks.is_array() || looks.size() != 5) Fail("\"looks\" must list 5 looks: the player's, then the 4 bots'");
  for (size_t i = 0; i < looks.size(); ++i) {
    const std::string what = "look " + std::to_string(i + 1);
    CheckKeys(looks[i], {"shirt", "shorts", "skin"}, what);
    tables.looks.push_back({Colour(looks[i], "shirt", what), Colour(looks[i], "shorts", what), Colour(looks[i], "skin", what)});
  }
  tables.details = Colour(j, "details", "");
  tables.crown = Colour(j, "crown", "");
  const json& names = Required(j, "listNameBot", "");
  if (!names.is_array() || names.empty()) Fail("\"listNameBot\" must be a non-empty list of names");
  // Kept as written: a name may stand twice, and then is drawn twice as often.
  for (size_t i = 0; i < names.size(); ++i) {
    if (!names[i].is_string() || names[i].get<std::string>().empty())
      Fail("\"listNameBot\" entry " + std::to_string(i + 1) + " must be a non-empty string");
    tables.listNameBot.push_back(names[i].get<std::string>());
  }
  tables.runnerAnimGraph = ReadGraph(j, "runnerAnimGraph");
  tables.bystanderAnimGraph = ReadGraph(j, "bystanderAnimGraph");
  return tables;
}

const RunnerTables& RunnerTables::Shared() {
  static const RunnerTables tables = Load(DataDir());
  return tables;
}

std::shared_ptr<const eng::AnimGraph> RunnerAnimGraph() { return RunnerTables::Shared().runnerAnimGraph; }

std::shared_ptr<const eng::AnimGraph> BystanderAnimGraph() { return RunnerTables::Shared().bystanderAnimGraph; }

void BuildFigure(eng::Node& model, const RunnerLook& look, float s) {
  const eng::Vec4 dark = RunnerTables::Shared().details;
  auto& body = eng::NewObject("Body", &model);
  body.SetPositionInParent({0, 0.62f * s, 0});
  AddShape(body, eng::Shape::Box, {0, 0, 0}, eng::Vec3(0.34f, 0.36f, 0.2f) * s, look.shirt).castShadow = true;
  AddShape(body, eng::Shape::Box, {0, -0.2f * s, 0}, eng::Vec3(0.32f, 0.1f, 0.19f) * s, look.shorts);
  auto& head = eng::NewObject("Head", &model);
  head.SetPositionInParent({0, 0.95f * s, 0});
  AddShape(head, eng::Shape::Sphere, {0, 0, 0}, eng::Vec3(0.26f) * s, look.skin);
  AddShape(head, eng::Shape::Box, {0, 0.09f * s, -0.02f * s}, eng::Vec3(0.27f, 0.09f, 0.24f) * s, dark);
  AddShape(head, eng::Shape::Box, {0.05f * s, 0.02f * s, 0.12f * s}, eng::Vec3(0.04f) * s, dark);
  AddShape(head, eng::Shape::Box, {-0.05f * s, 0.02f * s, 0.12f * s}, eng::Vec3(0.04f) * s, dark);
  for (int side : {-1, 1}) {
    auto& arm = eng::NewObject(side < 0 ? "ArmL" : "ArmR", &model);
    arm.SetPositionInParent({0.22f * s * side, 0.76f * s, 0});
    AddShape(arm, eng::Shape::Box, {0, -0.15f * s, 0}, eng::Vec3(0.09f, 0.32f, 0.09f) * s, look.shirt);
    AddShape(arm, eng::Shape::Sphere, {0, -0.33f * s, 0}, eng::Vec3(0.09f) * s, look.skin);
    auto& leg = eng::NewObject(side < 0 ? "LegL" : "LegR", &model);
    leg.SetPositionInParent({0.09f * s * side, 0.4f * s, 0});
    AddShape(leg, eng::Shape::Box, {0, -0.18f * s, 0}, eng::Vec3(0.11f, 0.36f, 0.11f) * s, look.skin);
    AddShape(leg, eng::Shape::Box, {0, -0.37f * s, 0.03f * s}, eng::Vec3(0.12f, 0.06f, 0.18f) * s, dark);
  }
  model.AddComponent<RunnerPose>();
}

CharMovement& MakeRunner(const std::string& name, eng::Node& parent, GameManager& director, bool bot,
                         const RunnerLook& look, eng::Node& smokeTemplate) {
  auto& o = eng::NewObject(name, &parent);
  auto& runner = o.AddComponent<CharMovement>();
  runner.typeChar = bot ? TypeCharacter::Bot : TypeCharacter::Human;
  // Runners wait for the start standing, and hold on their last point at the end.
  runner.charState = CharState::STOP;
  runner.endOfPath = 2;
  runner.playerTransform = &parent;
  o.AddComponent<Character>();
  o.AddComponent<eng::PhysicsBody>().lockMask = CharMovement::kLockHeld;
  auto& contact = o.AddComponent<eng::HitBox>();
  contact.center = {0, 0.5f, 0};
  contact.size = {0.36f, 1.0f, 0.36f};
  if (bot) {
    auto& ai = o.AddComponent<AIController>();
    ai.gameManager = &director;
    ai.controlledObject = &runner;
    ai.isBot = true;
  } else {
    auto& controller = o.AddComponent<CharController>();
    controller.gameManager = &director;
    controller.controlledObject = &runner;
  }

  auto& model = eng::NewObject("Model", &o);
  auto& animator = model.AddComponent<eng::AnimPlayer>();
  animator.controller = RunnerAnimGraph();
  runner.animator = &animator;
  auto& events = model.AddComponent<AnimationController>();
  events.character = &runner;
  events.smoke = &smokeTemplate;
  BuildFigure(model, look);

  // The leader's crown, shown above whoever is in front.
  auto& crown = eng::NewObject("Leader", &o);
  crown.SetPositionInParent({0, 1.35f, 0});
  AddShape(crown, eng::Shape::Cone, {0, 0, 0}, {0.22f, 0.22f, 0.22f}, RunnerTables::Shared().crown).unlit = true;
  crown.AddComponent<CrownOnHead>().head = model.FindDescendant("Head");
  crown.SetOn(false);
  runner.firstPlaceObj = &crown;
  return runner;
}

}  // namespace content
