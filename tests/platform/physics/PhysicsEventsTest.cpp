// What the physics step tells components, driven through the frame loop: the
// events each kind of pair gives, their timing over fixed steps, ends when a
// collider goes away, who hears them (tagged children, bodies on parents), and
// callbacks that change the world while the step's events are delivered.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/PhysicsProbe.h"
#include "platform/core/Engine.h"
#include "support/Harness.h"

namespace {

using eng::Vec3;
using physics_test::BoxSetup;
using physics_test::MakeBox;
using physics_test::ProbeOf;
using physics_test::Trace;

// Runs small scenes of boxes through the frame loop and compares what their probes heard, line by
// line and in order. Box hands each probe a pointer to the shared trace, Step advances the world,
// and Take returns the lines gathered so far and empties the trace, so each expectation covers
// only the steps since the last Take. A line names the hearer first, then the event, then the
// other side: "a enter b" is a hearing of b.
class PhysicsEventsTest : public ::testing::Test {
 protected:
  // One frame of exactly one fixed step.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) h.engine().RunFrame(eng::FrameClock::kFixedStep);
  }
  Trace Take() {
    Trace out;
    out.swap(trace);
    return out;
  }
  eng::HitBox& Box(const std::string& name, BoxSetup setup) { return MakeBox(name, setup, &trace); }
  eng::PhysicsWorld& world() { return h.engine().GetSystem<eng::PhysicsWorld>(); }
  size_t Count(const std::string& line) const { return std::count(trace.begin(), trace.end(), line); }

  test::Harness h;
  Trace trace;
};

// The steps are joined into one trace, so an event expected on the first step only must not appear
// again on the second.
struct PairCase {
  std::string name;
  BoxSetup a, b;
  Trace touching;  // the first two steps while the boxes overlap
  Trace apart;     // the two steps after they part
};

TEST_F(PhysicsEventsTest, EachKindOfPairGivesItsEvents) {
  const BoxSetup body{.body = true};
  const BoxSetup solid{};
  const BoxSetup trigger{.trigger = true};
  const BoxSetup bodyTrigger{.trigger = true, .body = true};
  // The enter lines come from the first step and the stay lines from the second; a pair does not
  // get both in one step.
  const Trace contact = {"a enter b", "b enter a", "a stay b", "b stay a"};
  const Trace contactEnd = {"a exit b", "b exit a"};
  const Trace entry = {"a trigger b", "b trigger a"};
  const std::vector<PairCase> cases = {
      {"body against trigger volume", body, trigger, entry, {}},
      {"trigger with a body against solid", bodyTrigger, solid, entry, {}},
      {"body against solid", body, solid, contact, contactEnd},
      {"solid against body", solid, body, contact, contactEnd},
      {"body against body", body, body, contact, contactEnd},
      {"trigger against trigger", bodyTrigger, bodyTrigger, {}, {}},
      {"no body: two solids", solid, solid, {}, {}},
      {"no body: solid and trigger", solid, trigger, {}, {}},
  };
  for (const auto& c : cases) {
    auto a = c.a;
    auto b = c.b;
    // Only b is shifted, by half a unit, so the boxes overlap without coinciding; moving it to x =
    // 5 later parts them.
    b.position = Vec3(0.5f, 0, 0);
    auto& ca = Box("a", a);
    auto& cb = Box("b", b);
    Step(2);
    EXPECT_EQ(Take(), c.touching) << c.name;
    cb.node().SetPosition(Vec3(5, 0, 0));
    Step(2);
    EXPECT_EQ(Take(), c.apart) << c.name;
    eng::Destroy(ca.node());
    eng::Destroy(cb.node());
    // The step lets the world drop both colliders before the next case reuses the names a and b. A
    // leftover would add lines to that case, hence the assertion.
    Step();
    ASSERT_EQ(world().colliderCount(), 0u) << c.name;
  }
}

TEST_F(PhysicsEventsTest, TriggerEntersOnceWhileInsideAndAgainAfterComingBack) {
  Box("jump", {.position = Vec3(0, 0, 2), .size = Vec3(2, 1, 1), .trigger = true});
  auto& runner = Box("runner", {.position = Vec3(0, 0, 0), .size = Vec3(0.4f), .body = true});
  std::vector<Trace> perStep;
  // The trigger spans z 1.5 to 2.5 and the runner reaches 0.2 either way. At 1.5 it covers 1.3 to
  // 1.7 and enters; at 1.8, 2.0 and 2.3 it is still inside and silent; at 3.0 it is out, which
  // gives no event for a trigger; back at 2.0 it enters again.
  for (float z : {0.0f, 1.5f, 1.8f, 2.0f, 2.3f, 3.0f, 2.0f}) {
    runner.node().SetPosition(Vec3(0, 0, z));
    Step();
    perStep.push_back(Take());
  }
  const Trace in = {"jump trigger runner", "runner trigger jump"};
  EXPECT_EQ(perStep, (std::vector<Trace>{{}, in, {}, {}, {}, {}, in}));
  // Trigger pairs count as contacts too, although they give no stay or exit.
  EXPECT_EQ(world().contactCount(), 1u);
}

TEST_F(PhysicsEventsTest, ContactStepsOnEveryFixedStepOfGameTimeAndNoneWhilePaused) {
  Box("car", {});
  auto& runner = Box("runner", {.body = true});
  h.Seconds(1.0);  // 60 frames of 1/60 s: 50 fixed steps
  // One enter and 49 stays add up to the 50 fixed steps.
  EXPECT_EQ(Count("runner enter car"), 1u);
  EXPECT_EQ(Count("runner stay car"), 49u);
  EXPECT_EQ(Count("car stay runner"), 49u);
  Take();

  eng::SetGameTimeScale(0);
  h.Frames(30);
  // Moved apart during the pause, so the exit is due but waits for the first step after time runs
  // again.
  runner.node().SetPosition(Vec3(0, 0, 5));
  h.Frames(30);
  EXPECT_EQ(Take(), Trace{}) << "no steps, so no events, while the game is paused";

  eng::SetGameTimeScale(1);
  Step();
  EXPECT_EQ(Take(), (Trace{"car exit runner", "runner exit car"}));
  h.Frames(30);
  EXPECT_EQ(Take(), Trace{});
}

TEST_F(PhysicsEventsTest, EventsComeInHitBoxOrderWithEndsFirst) {
  // Created in this order, but placed so that the sweep along z meets "far" first.
  Box("raftNear", {.position = Vec3(0, 0, 0.3f), .size = Vec3(1, 1, 0.2f)});
  Box("raftFar", {.position = Vec3(0, 0, -0.3f), .size = Vec3(1, 1, 0.2f)});
  Box("raftNext", {.position = Vec3(0, 0, 3), .size = Vec3(1, 1, 1)});
  auto& runner = Box("runner", {.size = Vec3(0.8f), .body = true});
  Step();
  // The runner covers z -0.4 to 0.4. raftFar starts at -0.4 and raftNear at 0.2, yet raftNear is
  // reported first because its collider was created first. Within a pair, too, the earlier
  // collider hears first.
  EXPECT_EQ(Take(),
            (Trace{"raftNear enter runner", "runner enter raftNear", "raftFar enter runner", "runner enter raftFar"}));
  // Hopping onto the next raft in one step: leaving the old ones comes first.
  runner.node().SetPosition(Vec3(0, 0, 3));
  Step();
  EXPECT_EQ(Take(), (Trace{"raftNear exit runner", "runner exit raftNear", "raftFar exit runner", "runner exit raftFar",
                           "raftNext enter runner", "runner enter raftNext"}));
}

TEST_F(PhysicsEventsTest, TurnedBoxTouchesAtItsNewExtent) {
  // Unturned, the plank reaches 2 along x and 0.1 along z, so it meets side (x from 1.25) but not
  // front (z from 1.25). The quarter turn swaps those reaches and so the contacts.
  auto& plank = Box("plank", {.size = Vec3(4, 1, 0.2f), .body = true});
  Box("side", {.position = Vec3(1.5f, 0, 0), .size = Vec3(0.5f)});
  Box("front", {.position = Vec3(0, 0, 1.5f), .size = Vec3(0.5f)});
  Step();
  EXPECT_EQ(Take(), (Trace{"plank enter side", "side enter plank"}));
  plank.node().SetRotation(eng::YawQuat(90 * eng::kDeg2Rad));
  Step();
  EXPECT_EQ(Take(), (Trace{"plank exit side", "side exit plank", "plank enter front", "front enter plank"}));
}

// The action changes one thing about a touching pair; heard is what the following step must
// deliver.
struct GoneCase {
  std::string name;
  std::function<void(eng::Node& runner, eng::Node& hitbox)> action;
  Trace heard;
};

TEST_F(PhysicsEventsTest, HitBoxGoingAwayEndsItsContactsAtTheNextStep) {
  const std::vector<GoneCase> cases = {
      {"collider switched off",
       [](eng::Node&, eng::Node& hb) { hb.GetComponent<eng::HitBox>()->SetEnabled(false); },
       {"car exit hitbox", "hitbox exit car", "runner exit car"}},
      {"its object deactivated",
       [](eng::Node&, eng::Node& hb) { hb.SetOn(false); },
       {"car exit hitbox", "runner exit car"}},
      {"the body's object deactivated", [](eng::Node& r, eng::Node&) { r.SetOn(false); }, {"car exit hitbox"}},
      {"the body switched off",
       [](eng::Node& r, eng::Node&) { r.GetComponent<eng::PhysicsBody>()->SetEnabled(false); },
       {"car exit hitbox", "hitbox exit car", "runner exit car"}},
      {"its object destroyed",
       [](eng::Node&, eng::Node& hb) { eng::Destroy(hb); },
       {"car exit hitbox", "runner exit car"}},
      {"its object destroyed at once",
       [this](eng::Node&, eng::Node& hb) { h.engine().DestroyNow(hb); },
       {"car exit hitbox", "runner exit car"}},
  };
  for (const auto& c : cases) {
    auto& car = Box("car", {});
    auto& runner = eng::NewObject("runner");
    // The runner has a body and a probe but no box of its own, so whatever it hears comes through
    // the box of its child.
    runner.AddComponent<eng::PhysicsBody>();
    auto& probe = runner.AddComponent<physics_test::PhysicsProbe>();
    probe.id = "runner";
    probe.trace = &trace;
    Box("hitbox", {.parent = &runner});
    Step(2);
    ASSERT_EQ(Take(), (Trace{"car enter hitbox", "hitbox enter car", "runner enter car", "car stay hitbox",
                             "hitbox stay car", "runner stay car"}))
        << c.name;
    c.action(runner, *runner.FindDescendant("hitbox"));
    EXPECT_EQ(Take(), Trace{}) << c.name << ": nothing is heard before the step";
    Step();
    // Who hears the end depends on what is left. A switched-off collider leaves its object's probe
    // active, so hitbox still hears. A deactivated or destroyed object hears nothing, and
    // deactivating the runner silences its child as well. Switching off the body ends the contact
    // although the boxes still overlap, since a pair needs a body.
    EXPECT_EQ(Take(), c.heard) << c.name;
    Step();
    EXPECT_EQ(Take(), Trace{}) << c.name;
    EXPECT_EQ(world().contactCount(), 0u) << c.name;
    eng::Destroy(car.node());
    eng::Destroy(runner);
    Step();
  }
}

TEST_F(PhysicsEventsTest, OtherSideIsTheTaggedChildNotItsRoot) {
  auto& carRoot = eng::NewObject("carRoot");
  auto& rootProbe = carRoot.AddComponent<physics_test::PhysicsProbe>();
  rootProbe.id = "carRoot";
  // Writes to the same trace, so a call reaching the root would add a carRoot line and fail the
  // comparison below.
  rootProbe.trace = &trace;
  auto& carBody = Box("carBody", {.parent = &carRoot}).node();
  carBody.SetTag("Car");
  auto& runner = Box("runner", {.body = true});
  std::string seen;
  ProbeOf(runner.node()).react = [&seen](const std::string& event, eng::HitBox& other) {
    if (event == "enter") seen = other.node().tag() + " under " + other.node().parent()->name();
  };
  Step();
  EXPECT_EQ(seen, "Car under carRoot");
  // The car has no body, so only the object carrying its collider hears.
  EXPECT_EQ(Take(), (Trace{"carBody enter runner", "runner enter carBody"}));
}

TEST_F(PhysicsEventsTest, BodyOnAParentHearsForItsChildrenOnceEach) {
  auto& runner = eng::NewObject("runner");
  runner.AddComponent<eng::PhysicsBody>();
  auto& probe = runner.AddComponent<physics_test::PhysicsProbe>();
  probe.id = "runner";
  probe.trace = &trace;
  Box("feet", {.position = Vec3(0, -0.5f, 0), .size = Vec3(0.5f), .parent = &runner});
  Box("head", {.position = Vec3(0, 0, 0), .size = Vec3(0.6f), .parent = &runner});
  // A child with a body of its own moves with that one, not with the runner's.
  Box("kite", {.position = Vec3(0, -0.5f, 0), .size = Vec3(0.5f), .body = true, .parent = &runner});
  Box("floor", {.position = Vec3(0, -1, 0), .size = Vec3(2, 0.5f, 2)});
  // The runner hears of kite twice, once for feet and once for head, because each pair is told
  // separately. kite carries its own body, so it hears once per pair. The feet's bottom and the
  // floor's top both lie at y -0.75, so meeting faces count as touching.
  Step();
  // feet and head touch each other, but they share a body: only kite and the
  // floor against them count.
  EXPECT_EQ(Take(), (Trace{"feet enter kite", "runner enter kite", "kite enter feet", "feet enter floor",
                           "runner enter floor", "floor enter feet", "head enter kite", "runner enter kite",
                           "kite enter head", "kite enter floor", "floor enter kite"}));
}

TEST_F(PhysicsEventsTest, CallbacksMayDestroyWhatTheStepStillTalksAbout) {
  Box("car1", {});
  auto& car2 = Box("car2", {});
  auto& runner = Box("runner", {.body = true});
  ProbeOf(runner.node()).react = [&](const std::string& event, eng::HitBox& other) {
    if (event == "enter" && other.node().name() == "car1") h.engine().DestroyNow(car2.node());
  };
  Step();
  // The step's events were settled before delivery: the runner still hears of
  // car2, whose own components are gone.
  EXPECT_EQ(Take(), (Trace{"car1 enter runner", "runner enter car1", "runner enter car2"}));
  // The end of the car2 contact comes a step after the destruction and ahead of the stays.
  Step();
  EXPECT_EQ(Take(), (Trace{"runner exit car2", "car1 stay runner", "runner stay car1"}));
}

TEST_F(PhysicsEventsTest, ARecipientDestroyingItselfHearsNoMore) {
  Box("car1", {});
  Box("car2", {});
  auto& runner = Box("runner", {.body = true});
  ProbeOf(runner.node()).react = [&](const std::string&, eng::HitBox&) { h.engine().DestroyNow(runner.node()); };
  Step();
  // The runner is destroyed while hearing of car1, so its line for car2 is missing, but car2 still
  // hears of the runner. Both cars get their exits at the next step.
  EXPECT_EQ(Take(), (Trace{"car1 enter runner", "runner enter car1", "car2 enter runner"}));
  Step();
  EXPECT_EQ(Take(), (Trace{"car1 exit runner", "car2 exit runner"}));
  EXPECT_EQ(world().contactCount(), 0u);
}

TEST_F(PhysicsEventsTest, BoardingARaftByReparentingKeepsTheRideGoing) {
  auto& ferry = eng::NewObject("ferry");
  Box("raft", {.size = Vec3(2, 0.5f, 2), .parent = &ferry});
  Box("water", {.position = Vec3(6, -1, 0), .size = Vec3(4, 1, 4)});
  auto& runner = Box("runner", {.position = Vec3(0, 0.4f, 0), .size = Vec3(0.4f), .body = true});
  auto& runnerObject = runner.node();
  ProbeOf(runnerObject).react = [&](const std::string& event, eng::HitBox& other) {
    // Reparenting happens inside the enter callback. The contact must survive it, or the ride
    // would show an exit and a second enter.
    if (event == "enter" && other.node().name() == "raft") runnerObject.SetParent(&ferry);
    if (event == "enter" && other.node().name() == "water") runner.SetEnabled(false);
  };
  Step();
  ASSERT_EQ(runnerObject.parent(), &ferry);
  Take();
  for (int i = 0; i < 10; ++i) {
    ferry.SetPosition(ferry.position() + Vec3(0.3f, 0, 0));
    Step();
  }
  // Ten stays with no exit show one unbroken contact, while ten moves of 0.3 carry the runner to x
  // = 3 with the ferry.
  EXPECT_EQ(Count("runner stay raft"), 10u);
  EXPECT_EQ(Count("runner exit raft"), 0u);
  EXPECT_NEAR(runnerObject.position().x, 3.0f, 1e-4f);
  Take();
  // Stepping off into the water: the runner switches its own box off on the
  // first touch, and both contacts end at the next step.
  runnerObject.SetPosition(Vec3(5, -0.4f, 0));
  Step();
  // The raft now covers x 2 to 4 and the runner 4.8 to 5.2, so the raft contact ends before the
  // water contact begins. Only the box is switched off, so the runner still hears the water's
  // exit.
  EXPECT_EQ(Take(), (Trace{"raft exit runner", "runner exit raft", "water enter runner", "runner enter water"}));
  Step();
  EXPECT_EQ(Take(), (Trace{"water exit runner", "runner exit water"}));
}

TEST_F(PhysicsEventsTest, SceneReloadDropsTheOldContactsWithoutEnds) {
  h.engine().RegisterScene(0, [this] { Box("car", {.size = Vec3(2)}); });
  auto& runner = Box("runner", {.body = true});
  // Runner and pole outlive both loads, which leaves their contact as the one that must carry
  // over.
  h.engine().KeepAlive(runner.node());
  auto& pole = Box("pole", {.position = Vec3(0.5f, 0, 0), .size = Vec3(0.2f)});
  h.engine().KeepAlive(pole.node());
  h.engine().LoadScene(0);
  Step();
  EXPECT_EQ(Take(), (Trace{"runner enter pole", "pole enter runner", "runner enter car", "car enter runner"}));
  // Loading again replaces the car with a new one at the same place; the contact count must drop
  // before another step runs.
  h.engine().LoadScene(0);
  EXPECT_EQ(world().contactCount(), 1u) << "only the contact between kept objects stays";
  Step();
  // The new scene's car is a new contact; the old one ended with its scene.
  EXPECT_EQ(Take(), (Trace{"runner stay pole", "pole stay runner", "runner enter car", "car enter runner"}));
}

}  // namespace
