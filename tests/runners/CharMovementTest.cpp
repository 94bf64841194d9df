// The runner's state machine, its triggers and constraint masks, and the
// path mover.
#include <gtest/gtest.h>

#include "platform/anim/AnimPlayer.h"
#include "platform/path/PathHolder.h"
#include "platform/physics/PhysicsBody.h"
#include "runners/CharMovement.h"
#include "runners/WaypointPathBuilder.h"
#include "support/Harness.h"

namespace {

// Tests a runner on its own, without a race scene: first the state changes with the animation
// triggers and constraint masks they bring, then the movement along a path. The helpers build a
// runner from a body and a child model whose AnimPlayer records the triggers. State and speed are
// set directly, and distances follow from 60 frames a second.
struct Runner {
  CharMovement* move;
  eng::AnimPlayer* anim;
};

// Needs a live harness, as the objects are created in its world; the returned pointers are of no
// use beyond it.
Runner MakeRunner(TypeCharacter type = TypeCharacter::Bot) {
  auto& o = eng::NewObject("runner");
  auto& m = o.AddComponent<CharMovement>();
  m.typeChar = type;
  o.AddComponent<eng::PhysicsBody>();
  auto& model = eng::NewObject("model", &o);
  auto& a = model.AddComponent<eng::AnimPlayer>();
  m.animator = &a;
  return {&m, &a};
}

TEST(CharMovementTest, TransitionsAndTheirTriggers) {
  struct Case {
    CharState from;
    const char* event;
    CharState to;
    std::vector<std::string> fired;
  };
  using S = CharState;
  // Stop is ignored in both jump states and fires a trigger only from MOVE and HURT. Hurt leads to
  // HURT from each state listed, but fires only from MOVE, STOP and JUMP.
  const Case cases[] = {
      {S::SPAWN, "Move", S::MOVE, {"idleTorun"}},
      {S::HURT, "Move", S::MOVE, {"idleTorun"}},
      {S::JUMP, "Move", S::MOVE, {"idleTorun"}},
      {S::MOVE, "Stop", S::STOP, {"runToidle"}},
      {S::HURT, "Stop", S::STOP, {"fallToidle"}},
      {S::SPAWN, "Stop", S::STOP, {}},
      {S::STOP, "Stop", S::STOP, {}},
      {S::DRIP, "Stop", S::STOP, {}},
      {S::FINISH, "Stop", S::STOP, {}},
      {S::JUMP, "Stop", S::JUMP, {}},
      {S::JUMPDU, "Stop", S::JUMPDU, {}},
      {S::MOVE, "Hurt", S::HURT, {"runTofall"}},
      {S::STOP, "Hurt", S::HURT, {"falldown"}},
      {S::JUMP, "Hurt", S::HURT, {"jumpTofall"}},
      {S::SPAWN, "Hurt", S::HURT, {}},
      {S::HURT, "Hurt", S::HURT, {}},
      {S::JUMPDU, "Hurt", S::HURT, {}},
      {S::DRIP, "Hurt", S::HURT, {}},
  };
  for (const Case& c : cases) {
    // A new harness and runner for each row, so the trigger list starts empty.
    test::Harness h;
    Runner r = MakeRunner();
    r.move->charState = c.from;
    const std::string e = c.event;
    if (e == "Move") r.move->Move();
    if (e == "Stop") r.move->Stop();
    if (e == "Hurt") r.move->Hurt();
    EXPECT_EQ(r.move->charState, c.to) << CharStateName(c.from) << " " << e;
    EXPECT_EQ(r.anim->firedTriggers(), c.fired) << CharStateName(c.from) << " " << e;
  }
}

TEST(CharMovementTest, MoveFreesTheBodyAndTurnsTheSteeringOn) {
  test::Harness h;
  Runner r = MakeRunner();
  r.move->isActiveAI = false;
  // Starts from the held mask, so the 116 below can only come from Move().
  r.move->SetConstraints(CharMovement::kLockHeld);
  r.move->Move();
  EXPECT_EQ(r.move->lockMask(), 116);
  EXPECT_TRUE(r.move->isActiveAI);
  // Move() does not check whether the runner is already moving: a second call fires the trigger
  // again. Callers that may repeat have to filter, as the run button's latches do.
  r.move->Move();
  EXPECT_EQ(r.anim->firedTriggers(), (std::vector<std::string>{"idleTorun", "idleTorun"}));
  r.move->Hurt();
  EXPECT_FALSE(r.move->isActiveAI);
}

// A runner on a straight path along +z through three waypoints.
struct PathRig {
  CharMovement* runner;
  eng::PathHolder* path;
};

// The harness parameter is not used in the body; it makes the caller have one before the objects
// are created.
PathRig MakePathRig(test::Harness& h) {
  auto& pathObject = eng::NewObject("path");
  auto& creator = pathObject.AddComponent<eng::PathHolder>();
  auto& builder = pathObject.AddComponent<WaypointPathBuilder>();
  builder.closedLoop = false;
  for (float z : {0.0f, 5.0f, 10.0f}) {
    auto& w = eng::NewObject("w");
    w.SetPosition({0, 0, z});
    builder.waypoints.emplace_back(&w);
  }
  Runner r = MakeRunner();
  r.move->path = &creator;
  r.move->endOfPath = 2;
  (void)h;
  return {r.move, &creator};
}

TEST(CharMovementTest, ARunnerFollowsItsPathAtItsSpeedOnlyWhileMoving) {
  test::Harness h;
  PathRig rig = MakePathRig(h);
  rig.runner->charState = CharState::SPAWN;
  h.Frames(1);  // SPAWN turns into MOVE without a step
  EXPECT_EQ(rig.runner->charState, CharState::MOVE);
  EXPECT_FLOAT_EQ(rig.runner->distanceTravelled, 0.0f);
  h.Frames(60);
  // 60 frames are one second, at a speed of 2.
  EXPECT_NEAR(rig.runner->distanceTravelled, 2.0f, 1e-3f);
  EXPECT_NEAR(rig.runner->node().position().z, 2.0f, 0.02f);
  for (CharState still : {CharState::STOP, CharState::HURT, CharState::DRIP, CharState::FINISH}) {
    rig.runner->charState = still;
    // Read anew for each state, so a slip in one does not carry over to the next.
    const float before = rig.runner->distanceTravelled;
    h.Frames(30);
    EXPECT_FLOAT_EQ(rig.runner->distanceTravelled, before) << CharStateName(still);
  }
  rig.runner->charState = CharState::JUMP;
  rig.runner->speed = 4.5f;
  h.Frames(30);
  // A jumping runner keeps advancing: 30 frames at 4.5 add 2.25 to the 2.0 already covered.
  EXPECT_NEAR(rig.runner->distanceTravelled, 4.25f, 1e-3f);
  // Facing where the path heads: +z is a yaw of 0.
  const eng::Vec3 fwd = rig.runner->node().forward();
  EXPECT_NEAR(fwd.z, 1.0f, 1e-3f);
}

TEST(CharMovementTest, ARunnerOnACurveFacesWhereItRunsUnlessRotationIsHeld) {
  test::Harness h;
  auto& pathObject = eng::NewObject("path");
  auto& creator = pathObject.AddComponent<eng::PathHolder>();
  creator.SetWorldPath({{0, 0, 0}, {10, 0, 0}}, false, 90.0f);  // heading +x
  Runner r = MakeRunner();
  r.move->path = &creator;
  r.move->charState = CharState::MOVE;
  h.Frames(10);
  EXPECT_NEAR(r.move->node().forward().x, 1.0f, 1e-3f);
  // The runner stays in MOVE but must now keep the half turn set by hand, facing -z although the
  // path heads +x.
  r.move->followRotation = false;
  r.move->node().SetRotation(eng::YawQuat(eng::kPi));
  h.Frames(10);
  EXPECT_NEAR(r.move->node().forward().z, -1.0f, 1e-3f);
}

TEST(ObjectMovementTest, AMoverWithoutAPathStaysPut) {
  test::Harness h;
  Runner r = MakeRunner();
  r.move->charState = CharState::MOVE;
  // Away from the origin, so a runner snapped to zero for want of a path would be noticed.
  r.move->node().SetPosition({1, 0, 3});
  h.Frames(60);
  EXPECT_FLOAT_EQ(r.move->distanceTravelled, 0.0f);
  EXPECT_EQ(r.move->node().position(), eng::Vec3(1, 0, 3));
}

}  // namespace
