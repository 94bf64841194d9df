#include "content/RunnerModel.h"

#include "content/RunnerPose.h"
#include "content/ShopCatalogue.h"
#include "menus/SkinController.h"
#include "menus/SkinRenderer.h"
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


std::shared_ptr<const eng::AnimGraph> RunnerAnimGraph() {
  static const std::shared_ptr<const eng::AnimGraph> controller = [] {
    auto c = std::make_shared<eng::AnimGraph>();
    auto finish = std::make_shared<AnimationFinish>();
    c->states = {
        {"Idle", 1.6f, true, {}, {}},
        {"Run", 0.7f, true, {{0.25f, "CreatSmoke"}, {0.75f, "CreatSmoke"}}, {}},
        {"Jump", 0.9f, false, {}, {}},
        {"JumpDu", 1.0f, false, {}, {}},
        {"Fall", 1.2f, false, {{1.0f, "OnFallDone"}}, {finish}},
        {"FallWater", 1.4f, false, {{1.0f, "OnFallWaterDone"}}, {}},
        {"Slip", 0.8f, false, {}, {}},
        {"Win", 0.8f, true, {}, {}},
        {"WinCl1", 1.0f, true, {}, {}},
        {"WinCl2", 0.8f, true, {}, {}},
        {"WinCl3", 1.2f, true, {}, {}},
        {"WinCl4", 1.1f, true, {}, {}},
    };
    c->transitions = {
        {"", "idleTorun", "Run"},
        {"Run", "runToidle", "Idle"},
        {"Idle", "falldown", "Fall"},
        {"Run", "runTofall", "Fall"},
        {"Jump", "jumpTofall", "Fall"},
        {"Fall", "fallToidle", "Idle"},
        {"Fall", "fallTorun", "Run"},
        {"", "jump", "Jump"},
        {"", "jumpDu", "JumpDu"},
        {"Jump", "jumpTorun", "Run"},
        {"JumpDu", "jumpDuTorun", "Run"},
        {"Run", "fallTowater", "FallWater"},
        {"FallWater", "waterToidle", "Idle"},
        {"FallWater", "waterTorun", "Run"},
        {"Run", "slipdown", "Slip"},
        {"Slip", "slipTorun", "Run"},
        {"", "win", "Win"},
        {"", "winCl1", "WinCl1"},
        {"", "winCl2", "WinCl2"},
        {"", "winCl3", "WinCl3"},
        {"", "winCl4", "WinCl4"},
        {"", "backIdle", "Idle"},
    };
    c->defaultState = "Idle";
    return c;
  }();
  return controller;
}

std::shared_ptr<const eng::AnimGraph> BystanderAnimGraph() {
  static const std::shared_ptr<const eng::AnimGraph> controller = [] {
    auto c = std::make_shared<eng::AnimGraph>();
    c->states = {{"Idle", 1.6f, true, {}, {}}, {"Cheer", 0.6f, true, {}, {}}};
    c->transitions = {{"", "win", "Cheer"}};
    c->defaultState = "Idle";
    return c;
  }();
  return controller;
}

void BuildFigure(eng::Node& model, const RunnerLook& look, float s) {
  const eng::Vec4 dark{0.12f, 0.12f, 0.14f, 1};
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
  DressFigure(o, model, ShopCatalogue::Shared());

  // The leader's crown, shown above whoever is in front.
  auto& crown = eng::NewObject("Leader", &o);
  crown.SetPositionInParent({0, 1.35f, 0});
  AddShape(crown, eng::Shape::Cone, {0, 0, 0}, {0.22f, 0.22f, 0.22f}, {1.0f, 0.8f, 0.1f, 1}).unlit = true;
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
