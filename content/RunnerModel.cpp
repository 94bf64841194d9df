#include "content/RunnerModel.h"

#include "content/CrownOnHead.h"
#include "content/RunnerPose.h"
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

  // The leader's crown, shown above whoever is in front.
  auto& crown = eng::NewObject("Leader", &o);
  crown.SetPositionInParent({0, 1.35f, 0});
  AddShape(crown, eng::Shape::Cone, {0, 0, 0}, {0.22f, 0.22f, 0.22f}, {1.0f, 0.8f, 0.1f, 1}).unlit = true;
  crown.AddComponent<CrownOnHead>().head = model.FindDescendant("Head");
  crown.SetOn(false);
  runner.firstPlaceObj = &crown;
  return runner;
}

}  // namespace content
