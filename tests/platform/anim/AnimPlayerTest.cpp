// AnimPlayers through the frame loop: triggers against the current state, exit
// hooks, clip events calling operations by name, playback rate, game time.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimPlayer.h"
#include "platform/anim/AnimSystem.h"
#include "platform/core/Engine.h"
#include "platform/tween/Tween.h"
#include "support/Harness.h"

namespace {

using eng::AnimGraph;

// Counts the clip events it receives; some of them act on the animator.
class Receiver : public eng::ComponentT<Receiver> {
 public:
  std::map<std::string, int> calls;
  eng::Node* victim = nullptr;  // destroyed by "DestroyVictim"

  void OnFallDone() { ++calls["OnFallDone"]; }
  void Step() { ++calls["Step"]; }
  void Begin() { ++calls["Begin"]; }
  void DisableAnimPlayer() {
    ++calls["DisableAnimPlayer"];
    node().GetComponent<eng::AnimPlayer>()->SetEnabled(false);
  }
  void DestroyVictim() {
    ++calls["DestroyVictim"];
    eng::Destroy(*victim);
  }
  static void RegisterOperations(eng::OperationTable<Receiver>& ops) {
    ops.Add("OnFallDone", &Receiver::OnFallDone);
    ops.Add("Step", &Receiver::Step);
    ops.Add("Begin", &Receiver::Begin);
    ops.Add("DisableAnimPlayer", &Receiver::DisableAnimPlayer);
    ops.Add("DestroyVictim", &Receiver::DestroyVictim);
  }
};

// Records which state is current when its state's exit hook runs.
class ExitProbe : public eng::StateHook {
 public:
  std::vector<std::string> exits;
  void OnStateLeft(eng::AnimPlayer& animator) override { exits.push_back(animator.StateName()); }
};

// A runner-like machine. "win" leaves RUN for WIN, and from any other state
// reaches FALL: whichever is taken shows the state the trigger met.
std::shared_ptr<AnimGraph> RunnerController() {
  auto c = std::make_shared<AnimGraph>();
  c->states = {
      {"IDLE", 1.0f, true, {}, {}},
      {"RUN", 1.0f, true, {{0.5f, "Step"}}, {}},
      {"FALL", 1.0f, false, {{1.0f, "OnFallDone"}}, {}},
      {"WIN", 1.0f, false, {}, {}},
  };
  c->transitions = {
      {"IDLE", "idleTorun", "RUN"},   {"RUN", "runToidle", "IDLE"}, {"", "falldown", "FALL"},
      {"FALL", "fallToidle", "IDLE"}, {"RUN", "win", "WIN"},        {"", "win", "FALL"},
      {"", "backIdle", "IDLE"},
  };
  c->defaultState = "IDLE";
  return c;
}

class AnimPlayerTest : public ::testing::Test {
 protected:
  test::Harness h;

  eng::AnimPlayer& Make(std::shared_ptr<const AnimGraph> controller, const char* name = "model") {
    auto& o = eng::NewObject(name);
    auto& a = o.AddComponent<eng::AnimPlayer>();
    a.controller = std::move(controller);
    return a;
  }
  // Fires the triggers together, to be taken in the next frame.
  static void Fire(eng::AnimPlayer& a, std::initializer_list<const char*> triggers) {
    for (const char* t : triggers) a.FireTrigger(t);
  }
};

TEST_F(AnimPlayerTest, EachFrameTakesTriggersAgainstTheStateCurrentWhenTheyAreTaken) {
  struct Case {
    std::vector<std::vector<const char*>> frames;  // triggers fired before each frame
    const char* expected;
  };
  const Case cases[] = {
      {{{"idleTorun"}}, "RUN"},
      {{{"idleTorun"}, {"runToidle"}}, "IDLE"},
      {{{"falldown"}}, "FALL"},                 // from any state, out of IDLE
      {{{"idleTorun"}, {"falldown"}}, "FALL"},  // ... and out of RUN
      {{{"idleTorun"}, {"win"}}, "WIN"},        // RUN's own transition is listed first
      {{{"win"}}, "FALL"},                      // IDLE has none, any-state applies
      {{{"idleTorun", "win"}}, "WIN"},          // chained in one frame: IDLE→RUN→WIN
      {{{"idleTorun"}, {"backIdle", "idleTorun", "win"}}, "WIN"},
      {{{"runToidle", "idleTorun"}}, "RUN"},  // the first is dropped, not kept
      {{{"runToidle"}, {"idleTorun"}, {}, {}}, "RUN"},
  };
  int n = 0;
  for (const Case& c : cases) {
    auto& a = Make(RunnerController(), ("m" + std::to_string(n++)).c_str());
    h.Frames(1);
    ASSERT_EQ(a.StateName(), "IDLE");
    for (const auto& frame : c.frames) {
      for (const char* t : frame) a.FireTrigger(t);
      h.Frames(1);
    }
    EXPECT_EQ(a.StateName(), c.expected) << "case " << n - 1;
  }
}

TEST_F(AnimPlayerTest, ATriggerFiredWhileDisabledIsRecordedButNeverTaken) {
  auto& a = Make(RunnerController());
  h.Frames(1);
  a.SetEnabled(false);
  a.FireTrigger("idleTorun");
  h.Frames(1);
  a.SetEnabled(true);
  h.Frames(3);
  EXPECT_EQ(a.StateName(), "IDLE");
  EXPECT_EQ(a.firedTriggers(), std::vector<std::string>{"idleTorun"});
}

TEST_F(AnimPlayerTest, TheFiredListIsARingOfTheNewestTriggers) {
  auto& a = Make(RunnerController());
  h.Frames(1);
  for (int i = 0; i < 1000; ++i) {
    a.FireTrigger(i % 2 ? "idleTorun" : "runToidle");
    h.Frames(1);
  }
  EXPECT_GE(a.firedTriggers().size(), eng::AnimPlayer::kKeptTriggers);
  EXPECT_LT(a.firedTriggers().size(), 2 * eng::AnimPlayer::kKeptTriggers);
  EXPECT_EQ(a.firedTriggers().back(), "idleTorun");
  EXPECT_EQ(a.StateName(), "RUN");
}

TEST_F(AnimPlayerTest, ExitHookRunsOnLeavingAStateAndOnReenteringIt) {
  auto controller = RunnerController();
  auto probe = std::make_shared<ExitProbe>();
  controller->states[1].hooks.push_back(probe);  // RUN
  controller->states[2].hooks.push_back(probe);  // FALL
  auto& a = Make(controller);
  Fire(a, {"idleTorun"});
  h.Frames(1);
  EXPECT_TRUE(probe->exits.empty());  // entering is not leaving
  Fire(a, {"falldown"});
  h.Frames(30);
  ASSERT_EQ(probe->exits, std::vector<std::string>{"RUN"});
  EXPECT_NEAR(a.clipProgress(), 0.5f, 1e-4f);
  // FALL → FALL through the any-state transition: left, and played from 0.
  Fire(a, {"falldown"});
  h.Frames(1);
  EXPECT_EQ(probe->exits, (std::vector<std::string>{"RUN", "FALL"}));
  EXPECT_NEAR(a.clipProgress(), 1.0f / 60.0f, 1e-4f);
  h.Frames(10);
  EXPECT_EQ(probe->exits.size(), 2u);  // no exit without a transition
}

TEST_F(AnimPlayerTest, EndEventOfAClipThatDoesNotLoopCallsEveryReceiverOncePerPlay) {
  auto controller = RunnerController();
  controller->states[2].events.push_back({0.0f, "Begin"});  // FALL: Begin at 0, OnFallDone at 1
  auto& a = Make(controller);
  auto& first = a.node().AddComponent<Receiver>();
  auto& second = a.node().AddComponent<Receiver>();
  h.Frames(1);
  Fire(a, {"falldown"});
  h.Frames(59);
  EXPECT_EQ(first.calls["OnFallDone"], 0);
  EXPECT_EQ(first.calls["Begin"], 1);
  h.Frames(1);  // the 60th frame of a 1 s clip reaches its end
  EXPECT_EQ(first.calls["OnFallDone"], 1);
  EXPECT_EQ(first.calls["Begin"], 1);  // a clip that does not loop has no second play
  EXPECT_EQ(second.calls["OnFallDone"], 1);
  EXPECT_FLOAT_EQ(a.clipProgress(), 1.0f);
  h.Frames(120);  // resting at the end fires nothing more
  EXPECT_EQ(first.calls["OnFallDone"], 1);
  Fire(a, {"fallToidle"});
  h.Frames(1);
  Fire(a, {"falldown"});
  h.Frames(60);
  EXPECT_EQ(first.calls["OnFallDone"], 2);
  EXPECT_EQ(second.calls["OnFallDone"], 2);
  EXPECT_EQ(second.calls["Begin"], 2);
  EXPECT_TRUE(h.LogLines().empty());
}

TEST_F(AnimPlayerTest, PlaybackRateScalesTheTimeToTheEndOfTheClip) {
  const struct {
    float speed;
    int framesToEnd;
  } cases[] = {{1.0f, 60}, {2.0f, 30}, {0.5f, 120}};
  for (const auto& c : cases) {
    auto& a = Make(RunnerController());
    auto& r = a.node().AddComponent<Receiver>();
    a.speed = c.speed;
    h.Frames(1);
    Fire(a, {"falldown"});
    h.Frames(c.framesToEnd - 1);
    EXPECT_EQ(r.calls["OnFallDone"], 0) << "speed " << c.speed;
    h.Frames(1);
    EXPECT_EQ(r.calls["OnFallDone"], 1) << "speed " << c.speed;
  }
}

TEST_F(AnimPlayerTest, LoopingClipFiresEachEventOncePerLoopAndItsStartEventOnEntering) {
  auto controller = RunnerController();
  controller->states[1].events.push_back({0.0f, "Begin"});  // RUN: Step at 0.5, Begin at 0
  auto& a = Make(controller);
  auto& r = a.node().AddComponent<Receiver>();
  h.Frames(1);
  Fire(a, {"idleTorun"});
  h.Frames(1);
  EXPECT_EQ(r.calls["Begin"], 1);  // on entering
  h.Frames(28);                    // 29/60 s into the first loop
  EXPECT_EQ(r.calls["Step"], 0);
  h.Frames(1);
  EXPECT_EQ(r.calls["Step"], 1);
  h.Frames(29);  // 59/60 s
  EXPECT_EQ(r.calls["Begin"], 1);
  h.Frames(1);  // the second loop begins
  EXPECT_EQ(r.calls["Begin"], 2);
  h.Frames(30 + 120);  // 3.5 loops in
  EXPECT_EQ(r.calls["Step"], 4);
  EXPECT_EQ(r.calls["Begin"], 4);
  EXPECT_NEAR(a.clipProgress(), 3.5f, 1e-3f);
}

TEST_F(AnimPlayerTest, AClipShorterThanAFrameStillFiresOncePerLoop) {
  auto c = std::make_shared<AnimGraph>();
  c->states = {{"SPIN", 0.01f, true, {{0.5f, "Step"}}, {}}};
  auto& a = Make(c);
  auto& r = a.node().AddComponent<Receiver>();
  h.Frames(60);  // 1 s: 100 loops, 1.67 of them per frame
  EXPECT_EQ(r.calls["Step"], 100);
}

TEST_F(AnimPlayerTest, AnEventNoComponentHasWritesOneLineNamingItAndTheObject) {
  auto controller = RunnerController();
  controller->states[2].events = {{1.0f, "OnFallWaterDone"}};
  auto& a = Make(controller, "PlayerModel");
  a.node().AddComponent<Receiver>();  // has other operations only
  h.Frames(1);
  Fire(a, {"falldown"});
  h.Frames(120);
  ASSERT_EQ(h.LogLines().size(), 1u);
  EXPECT_NE(h.LogLines()[0].find("OnFallWaterDone"), std::string::npos);
  EXPECT_NE(h.LogLines()[0].find("PlayerModel"), std::string::npos);
}

TEST_F(AnimPlayerTest, ClipsStandStillAtTimeScaleZeroWhileTriggersStillChangeTheState) {
  auto& a = Make(RunnerController());
  auto& r = a.node().AddComponent<Receiver>();
  h.Frames(1);
  Fire(a, {"falldown"});
  h.Frames(30);
  eng::SetGameTimeScale(0);
  h.Frames(600);
  EXPECT_EQ(r.calls["OnFallDone"], 0);
  EXPECT_NEAR(a.clipProgress(), 0.5f, 1e-4f);
  Fire(a, {"fallToidle"});
  h.Frames(1);
  EXPECT_EQ(a.StateName(), "IDLE");
  EXPECT_EQ(a.clipProgress(), 0.0f);
}

TEST_F(AnimPlayerTest, AnAnimPlayerDisabledByItsOwnEventFiresNothingMore) {
  auto controller = RunnerController();
  // Two events at the end: the first switches the animator off.
  controller->states[2].events = {{1.0f, "DisableAnimPlayer"}, {1.0f, "OnFallDone"}};
  auto& a = Make(controller);
  auto& r = a.node().AddComponent<Receiver>();
  h.Frames(1);
  Fire(a, {"falldown"});
  h.Frames(90);
  EXPECT_EQ(r.calls["DisableAnimPlayer"], 1);
  EXPECT_EQ(r.calls["OnFallDone"], 0);
  EXPECT_EQ(h.engine().GetSystem<eng::AnimSystem>().liveCount(), 0u);
}

TEST_F(AnimPlayerTest, AnAnimPlayerDestroyedByAnotherOnesEventIsNotAdvancedAgain) {
  auto killerController = RunnerController();
  killerController->states[2].events = {{1.0f, "DestroyVictim"}};
  auto& killer = Make(killerController, "killer");
  auto& victim = Make(RunnerController(), "victim");  // advanced after the killer
  auto& killerReceiver = killer.node().AddComponent<Receiver>();
  auto& victimReceiver = victim.node().AddComponent<Receiver>();
  const auto keepReadable = victim.node().shared_from_this();  // past its release
  killerReceiver.victim = &victim.node();
  h.Frames(1);
  Fire(killer, {"falldown"});
  Fire(victim, {"falldown"});
  h.Frames(60);  // both reach the end in this frame; the killer goes first
  EXPECT_EQ(killerReceiver.calls["DestroyVictim"], 1);
  EXPECT_EQ(victimReceiver.calls["OnFallDone"], 0);
  EXPECT_EQ(h.Find("victim"), nullptr);
  h.Frames(5);
  EXPECT_EQ(h.engine().GetSystem<eng::AnimSystem>().liveCount(), 1u);
}

TEST_F(AnimPlayerTest, ControllerSetAfterAddingStartsInItsDefaultStateAndACopyStartsAfresh) {
  auto controller = RunnerController();
  controller->defaultState = "RUN";
  auto& a = Make(controller);
  auto& r = a.node().AddComponent<Receiver>();
  EXPECT_EQ(a.StateName(), "RUN");
  h.Frames(45);
  EXPECT_EQ(r.calls["Step"], 1);
  Fire(a, {"runToidle"});
  h.Frames(1);
  ASSERT_EQ(a.StateName(), "IDLE");

  auto& copy = eng::Duplicate(a.node());
  auto* copied = copy.GetComponent<eng::AnimPlayer>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->StateName(), "RUN");
  EXPECT_TRUE(copied->firedTriggers().empty());
  h.Frames(1);
  EXPECT_EQ(copied->StateName(), "RUN");
  EXPECT_EQ(a.StateName(), "IDLE");
}

// A facility that only counts its turns in the frame.
class CountingSystem : public eng::System {
 public:
  int passes = 0;
  void AfterRoutines() override { ++passes; }
};

TEST_F(AnimPlayerTest, FirstAnimPlayerEnabledFromATweenCallbackJoinsTheFrame) {
  // No animator system yet; the tween's callback brings it into being while
  // the frame walks its systems, and the system after the tweens still runs.
  auto& mover = eng::NewObject("mover");
  eng::AnimPlayer* made = nullptr;
  eng::MoveTo(mover, eng::Vec3(1, 0, 0), 0.0f, [&] { made = &Make(RunnerController(), "late"); });
  auto& counting = h.engine().GetSystem<CountingSystem>();
  h.Frames(1);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(counting.passes, 1);
  made->FireTrigger("idleTorun");
  h.Frames(1);
  EXPECT_EQ(made->StateName(), "RUN");
}

}  // namespace
