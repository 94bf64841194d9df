#include "content/RunnerModel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "content/CrownOnHead.h"
#include "content/RunnerPose.h"
#include "content/RunnerTint.h"
#include "content/Settings.h"
#include "content/track/Json.h"
#include "content/track/JsonFields.h"
#include "content/TrackLibrary.h"
#include "content/ShopCatalogue.h"
#include "menus/SkinController.h"
#include "menus/SkinRenderer.h"
#include "content/Shapes.h"
#include "platform/anim/AnimPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/FileBytes.h"
#include "platform/core/FolderLook.h"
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
#include "track/Bystander.h"

namespace content {

namespace {

using track::Json;

constexpr const char* kFile = "runners.json";

[[noreturn]] void Fail(const std::string& what) { track::Fail(kFile, what); }
using track::Quoted;

void CheckKeys(const Json& j, std::initializer_list<const char*> allowed, const std::string& what) {
  track::CheckKeys(j, allowed, kFile, what);
}

const Json& Required(const Json& j, const char* key, const std::string& what) {
  if (!j.has(key)) Fail(what + " " + Quoted(key) + " is missing");
  return j[key];
}

std::string Text(const Json& j, const char* key, const std::string& what) {
  const Json& v = Required(j, key, what);
  if (!v.isText() || v.text().empty()) Fail(what + " " + Quoted(key) + " must be a non-empty string");
  return v.text();
}

// A colour as picked in a colour chooser (sRGB), to the renderer's linear values.
eng::Vec4 Colour(const Json& j, const char* key, const std::string& what) {
  return track::Linear(track::ColourOf(Required(j, key, what), kFile, track::In(what, key)));
}

// A number of the file checked against its range, as every content file's are.
float Number(const Json& j, const char* key, track::Range range, const char* why, const std::string& what) {
  const Json& v = Required(j, key, what);
  track::CheckValue(v, {key, track::Kind::Number, range, track::Need::Required, why}, kFile, track::In(what, key));
  return v.real();
}

// The hooks a state may carry, by name.
std::shared_ptr<eng::StateHook> Hook(const std::string& name, const std::string& what) {
  if (name == "AnimationFinish") return std::make_shared<AnimationFinish>();
  Fail(what + ": unknown hook " + Quoted(name) + " (AnimationFinish)");
}

// The component that takes a graph's clip events, and whether it has the
// operation an event names (a misspelt call would do nothing, every time).
struct Receiver {
  const char* name;
  bool (*has)(const std::string& operation);
};

template <class T>
bool Operates(const std::string& operation) {
  { T registers; }  // a type's operations are listed when the first one is made
  return eng::OperationRegistry::Global().Find(eng::MarkOf<T>(), operation) != nullptr;
}

std::shared_ptr<const eng::AnimGraph> ReadGraph(const Json& root, const char* key, const Receiver& receiver) {
  const std::string graphWhat = Quoted(key);
  const Json& j = Required(root, key, "");
  CheckKeys(j, {"defaultState", "states", "transitions"}, graphWhat);
  auto graph = std::make_shared<eng::AnimGraph>();
  const Json& states = Required(j, "states", graphWhat);
  if (!states.isList() || states.empty()) Fail(graphWhat + " \"states\" must be a non-empty list");
  for (size_t i = 0; i < states.size(); ++i) {
    const std::string what = graphWhat + " state " + std::to_string(i + 1);
    const Json& s = states[i];
    CheckKeys(s, {"name", "length", "loop", "events", "hooks"}, what);
    eng::AnimState state;
    state.name = Text(s, "name", what);
    if (graph->FindState(state.name) >= 0) Fail(what + ": state " + Quoted(state.name) + " is already listed");
    state.length = Number(s, "length", track::Above(0), "seconds", what);
    const Json& loop = Required(s, "loop", what);
    if (!loop.isFlag()) Fail(what + " \"loop\" must be true or false");
    state.loop = loop.flag();
    const Json& events = track::ListOr(s, "events");
    if (!events.isList()) Fail(what + " \"events\" must be a list");
    for (size_t e = 0; e < events.size(); ++e) {
      const std::string eventWhat = what + " event " + std::to_string(e + 1);
      CheckKeys(events[e], {"at", "call"}, eventWhat);
      const float at = Number(events[e], "at", track::Between(0, 1), "a fraction of the clip", eventWhat);
      const std::string call = Text(events[e], "call", eventWhat);
      if (!receiver.has(call)) Fail(eventWhat + " \"call\" " + Quoted(call) + " is no operation of " + receiver.name);
      state.events.push_back({at, call});
    }
    const Json& hooks = track::ListOr(s, "hooks");
    if (!hooks.isList()) Fail(what + " \"hooks\" must be a list");
    for (const Json& h : hooks) state.hooks.push_back(Hook(h.isText() ? h.text() : h.write(), what));
    graph->states.push_back(std::move(state));
  }
  graph->defaultState = Text(j, "defaultState", graphWhat);
  if (graph->FindState(graph->defaultState) < 0)
    Fail(graphWhat + " \"defaultState\" " + Quoted(graph->defaultState) + " is not one of its states");
  const Json& transitions = Required(j, "transitions", graphWhat);
  if (!transitions.isList()) Fail(graphWhat + " \"transitions\" must be a list");
  for (size_t i = 0; i < transitions.size(); ++i) {
    const std::string what = graphWhat + " transition " + std::to_string(i + 1);
    const Json& t = transitions[i];
    CheckKeys(t, {"from", "trigger", "to"}, what);
    eng::AnimTransition tr;
    if (t.has("from")) tr.from = Text(t, "from", what);
    tr.trigger = Text(t, "trigger", what);
    tr.to = Text(t, "to", what);
    for (const std::string* state : {&tr.from, &tr.to})
      if (!state->empty() && graph->FindState(*state) < 0)
        Fail(what + ": " + Quoted(*state) + " is not one of its states");
    graph->transitions.push_back(std::move(tr));
  }
  return graph;
}

}  // namespace

RunnerTables RunnerTables::Load(const std::string& dataDir) {
  const std::optional<std::string> text = eng::ReadFileBytes(eng::JoinPath(dataDir, kFile));
  if (!text) Fail("cannot be opened");
  Json j = track::ParseJson(*text, kFile);
  CheckKeys(j, {"looks", "details", "crown", "listNameBot", "runnerAnimGraph", "bystanderAnimGraph"}, "the file");
  RunnerTables tables;
  const Json& looks = Required(j, "looks", "");
  // The player and the four bots each need a look.
  if (!looks.isList() || looks.size() != 5) Fail("\"looks\" must list 5 looks: the player's, then the 4 bots'");
  for (size_t i = 0; i < looks.size(); ++i) {
    const std::string what = "look " + std::to_string(i + 1);
    CheckKeys(looks[i], {"shirt", "shorts", "skin"}, what);
    tables.looks.push_back(
        {Colour(looks[i], "shirt", what), Colour(looks[i], "shorts", what), Colour(looks[i], "skin", what)});
  }
  tables.details = Colour(j, "details", "");
  tables.crown = Colour(j, "crown", "");
  const Json& names = Required(j, "listNameBot", "");
  if (!names.isList() || names.empty()) Fail("\"listNameBot\" must be a non-empty list of names");
  // Kept as written: a name may stand twice, and then is drawn twice as often.
  for (size_t i = 0; i < names.size(); ++i) {
    // A name is shown over the runner and on the board, on one line.
    if (!names[i].isText() || names[i].text().empty() || track::Characters(names[i].text()) > track::kMaxNameLength)
      Fail("\"listNameBot\" entry " + std::to_string(i + 1) + " must be a non-empty string of at most " +
           std::to_string(track::kMaxNameLength) + " characters");
    tables.listNameBot.push_back(names[i].text());
  }
  tables.runnerAnimGraph = ReadGraph(j, "runnerAnimGraph", {"AnimationController", &Operates<AnimationController>});
  tables.bystanderAnimGraph = ReadGraph(j, "bystanderAnimGraph", {"Bystander", &Operates<Bystander>});
  return tables;
}

const RunnerTables& RunnerTables::Shared() {
  static const RunnerTables tables = Load(DataDir());
  return tables;
}

std::shared_ptr<const eng::AnimGraph> RunnerAnimGraph() { return RunnerTables::Shared().runnerAnimGraph; }

std::shared_ptr<const eng::AnimGraph> BystanderAnimGraph() { return RunnerTables::Shared().bystanderAnimGraph; }

namespace {
// The figure's width against its height and depth: arms stay within a hand of
// a neighbour 0.3 away.
constexpr float kSlim = 0.72f;
}  // namespace

void BuildFigure(eng::Node& model, const RunnerLook& look, float s) {
  const eng::Vec4 dark = RunnerTables::Shared().details;
  // Slim across: bots run 0.3 to each side of the player, and a figure as
  // wide as it is deep would sink into its neighbour's. The whole model is
  // narrowed, so whatever it wears narrows with it.
  model.SetScaleInParent(model.scaleInParent() * eng::Vec3(kSlim, 1.0f, 1.0f));
  auto& body = eng::NewObject("Body", &model);
  body.SetPositionInParent({0, 0.62f * s, 0});
  // Rounded, not boxy: a bevelled torso, capsule limbs, a head a third of
  // the height with a face.
  AddShape(body, eng::Shape::Bevel, {0, 0, 0}, eng::Vec3(0.34f, 0.36f, 0.2f) * s, look.shirt).castShadow = true;
  AddShape(body, eng::Shape::Bevel, {0, -0.2f * s, 0}, eng::Vec3(0.32f, 0.1f, 0.19f) * s, look.shorts);
  auto& head = eng::NewObject("Head", &model);
  head.SetPositionInParent({0, 0.95f * s, 0});
  AddShape(head, eng::Shape::Sphere, {0, 0, 0}, eng::Vec3(0.26f) * s, look.skin);
  AddShape(head, eng::Shape::Bevel, {0, 0.09f * s, -0.02f * s}, eng::Vec3(0.27f, 0.09f, 0.24f) * s, dark);
  // Its own eyes and a small smile under them, which a face from the shop
  // replaces.
  auto& eyes = eng::NewObject("Eyes", &head);
  AddShape(eyes, eng::Shape::Sphere, {0.05f * s, 0.02f * s, 0.12f * s}, eng::Vec3(0.045f) * s, dark);
  AddShape(eyes, eng::Shape::Sphere, {-0.05f * s, 0.02f * s, 0.12f * s}, eng::Vec3(0.045f) * s, dark);
  AddShape(eyes, eng::Shape::Capsule, {0, -0.055f * s, 0.118f * s}, eng::Vec3(0.018f, 0.07f, 0.02f) * s,
           eng::Vec4(0.55f, 0.12f, 0.1f, 1.0f))
      .rotation = glm::angleAxis(eng::kPi / 2.0f, eng::Vec3(0, 0, 1));
  for (int side : {-1, 1}) {
    auto& arm = eng::NewObject(side < 0 ? "ArmL" : "ArmR", &model);
    arm.SetPositionInParent({0.22f * s * side, 0.76f * s, 0});
    AddShape(arm, eng::Shape::Capsule, {0, -0.15f * s, 0}, eng::Vec3(0.09f, 0.34f, 0.09f) * s, look.shirt);
    AddShape(arm, eng::Shape::Sphere, {0, -0.33f * s, 0}, eng::Vec3(0.09f) * s, look.skin);
    auto& leg = eng::NewObject(side < 0 ? "LegL" : "LegR", &model);
    leg.SetPositionInParent({0.09f * s * side, 0.4f * s, 0});
    AddShape(leg, eng::Shape::Capsule, {0, -0.18f * s, 0}, eng::Vec3(0.11f, 0.38f, 0.11f) * s, look.skin);
    AddShape(leg, eng::Shape::Bevel, {0, -0.37f * s, 0.03f * s}, eng::Vec3(0.12f, 0.06f, 0.18f) * s, dark);
  }
  // A rim in the runner's own colour round the whole figure.
  std::vector<eng::Visual*> shapes;
  model.GetComponentsBelow(shapes);
  for (eng::Visual* v : shapes) v->rim = eng::Vec3(look.shirt);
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
  DressFigure(o, model, ShopCatalogue::Shared());
  o.AddComponent<RunnerTint>();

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

namespace content {

std::shared_ptr<const eng::AnimGraph> PreviewAnimGraph() {
  static const std::shared_ptr<const eng::AnimGraph> controller = [] {
    auto c = std::make_shared<eng::AnimGraph>();
    c->states = {
        {"IDLE", 1.6f, true, {}, {}},   {"Run", 0.7f, true, {}, {}},    {"Win", 0.8f, true, {}, {}},
        {"WinCl1", 1.0f, true, {}, {}}, {"WinCl2", 0.8f, true, {}, {}}, {"WinCl3", 1.2f, true, {}, {}},
        {"WinCl4", 1.1f, true, {}, {}},
    };
    c->transitions = {
        {"IDLE", "idleTorun", "Run"}, {"", "win", "Win"},       {"", "winCl1", "WinCl1"}, {"", "winCl2", "WinCl2"},
        {"", "winCl3", "WinCl3"},     {"", "winCl4", "WinCl4"}, {"", "backIdle", "IDLE"},
    };
    c->defaultState = "IDLE";
    return c;
  }();
  return controller;
}

namespace {

void AddCosmeticShape(eng::Node& group, const CosmeticShape& s) {
  auto& v = AddShape(group, s.shape, s.at, s.size, s.color);
  v.rotation = s.rotation;
}

// The figure's parts by role: the first shape of a limb is its sleeve or leg,
// the second of a leg its shoe; the body's are the shirt and the shorts.
void AddBodyParts(eng::Node& model, SkinRenderer& body) {
  auto shapes = [&model](const char* part) {
    eng::Node* o = model.FindDescendant(part);
    return o ? o->GetComponents<eng::Visual>() : std::vector<eng::Visual*>{};
  };
  const auto torso = shapes("Body");
  if (torso.size() > 0) body.AddPart("shirt", *torso[0]);
  if (torso.size() > 1) body.AddPart("shorts", *torso[1]);
  for (const char* arm : {"ArmL", "ArmR"})
    if (const auto s = shapes(arm); !s.empty()) body.AddPart("sleeves", *s[0]);
  for (const char* leg : {"LegL", "LegR"}) {
    const auto s = shapes(leg);
    if (s.size() > 0) body.AddPart("legs", *s[0]);
    if (s.size() > 1) body.AddPart("shoes", *s[1]);
  }
}

// One hidden object per item under `holder`, named by the item id.
std::vector<eng::Ref<eng::Node>> ItemObjects(eng::Node& holder, const std::vector<CosmeticItem>& items) {
  std::vector<eng::Ref<eng::Node>> out;
  for (const CosmeticItem& item : items) {
    auto& o = eng::NewObject(item.id, &holder);
    for (const CosmeticShape& s : item.shapes) AddCosmeticShape(o, s);
    o.SetOn(false);
    out.emplace_back(&o);
  }
  return out;
}

}  // namespace

SkinController& DressFigure(eng::Node& owner, eng::Node& model, const ShopCatalogue& catalogue) {
  auto& skin = owner.AddComponent<SkinController>();
  eng::Node* head = model.FindDescendant("Head");

  auto& body = model.AddComponent<SkinRenderer>();
  AddBodyParts(model, body);
  // The outfits' patterns and jackets, on the parts they move with.
  for (const CosmeticItem& item : catalogue.clothes) {
    for (const CosmeticShape& s : item.shapes) {
      eng::Node* part = model.FindDescendant(s.on);
      if (!part) continue;
      eng::Node* group = nullptr;
      for (const auto& child : part->children())
        if (child->name() == item.id) group = child.get();
      if (!group) {
        group = &eng::NewObject(item.id, part);
        group->SetOn(false);
        body.AddDetail(item.id, *group);
      }
      AddCosmeticShape(*group, s);
    }
  }
  skin.Clothes = &body;
  skin.listClothes = ShopCatalogue::Materials(catalogue.clothes);
  skin.listColor = ShopCatalogue::Materials(catalogue.colors);

  if (head) {
    auto& face = eng::NewObject("Face", head);
    auto& faceRenderer = face.AddComponent<SkinRenderer>();
    for (const CosmeticItem& item : catalogue.faces) {
      if (item.shapes.empty()) continue;
      auto& group = eng::NewObject(item.id, &face);
      for (const CosmeticShape& s : item.shapes) AddCosmeticShape(group, s);
      group.SetOn(false);
      faceRenderer.AddDetail(item.id, group);
    }
    face.SetOn(false);
    skin.ownFace = head->FindDescendant("Eyes");
    skin.Face = &faceRenderer;
    skin.faceTransform = &face;
    skin.skinTransform = head;
  }
  skin.listFace = ShopCatalogue::Materials(catalogue.faces);

  // The holders stand where the head is; the start attaches them to it.
  const eng::Vec3 headAt = head ? head->positionInParent() : eng::Vec3(0, 0.95f, 0);
  auto& hats = eng::NewObject("HatHolder", &model);
  hats.SetPositionInParent(headAt);
  skin.hatTransform = &hats;
  skin.listHat = ItemObjects(hats, catalogue.hats);
  auto& glasses = eng::NewObject("GlassHolder", &model);
  glasses.SetPositionInParent(headAt);
  skin.glassTransform = &glasses;
  skin.listGlass = ItemObjects(glasses, catalogue.glasses);
  return skin;
}

SkinController& MakeShopPreview(const std::string& name, eng::Node* parent, const ShopCatalogue& catalogue) {
  auto& o = eng::NewObject(name, parent);
  auto& model = eng::NewObject("Model", &o);
  model.AddComponent<eng::AnimPlayer>().controller = PreviewAnimGraph();
  BuildFigure(model, {{0.18f, 0.5f, 0.95f, 1}, {0.1f, 0.16f, 0.35f, 1}, {0.98f, 0.8f, 0.65f, 1}});
  auto& skin = DressFigure(o, model, catalogue);
  skin.inShop = true;
  // It stands in the air in front of the camera: no shadow on the ground below.
  std::vector<eng::Visual*> shapes;
  model.GetComponentsBelow(shapes);
  for (eng::Visual* v : shapes) v->castShadow = false;
  return skin;
}

}  // namespace content
