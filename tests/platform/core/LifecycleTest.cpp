// The order of a frame as components see it: creation, start by priority
// before any per-frame step, inactive objects, destroyed objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "support/Harness.h"

namespace {

// Writes down the steps that components are given as lines of text and compares them with the
// expected order. The fixture points this global at its own vector, the components append to it
// through Trace, and Frames on the harness drives the engine. Tests clear the trace once the
// set-up steps are past, so that a comparison covers just the frames in question.
std::vector<std::string>* gTrace = nullptr;

void Trace(const std::string& s) {
  // The harness is destroyed after TearDown has reset the pointer, so a probe torn down that late
  // writes nothing.
  if (gTrace) gTrace->push_back(s);
}

// Reports each step with the id it has at that moment. onStart lets a test act from inside the
// start step.
class Probe : public eng::ComponentT<Probe> {
 public:
  std::string id;
  std::function<void()> onStart;
  void OnCreate() override { Trace("create " + id); }
  void OnBeforeFirstFrame() override {
    Trace("start " + id);
    if (onStart) onStart();
  }
  void OnFrame() override { Trace("update " + id); }
  void OnAfterFrame() override { Trace("late " + id); }
  void OnTeardown() override { Trace("destroy " + id); }
};

// Components with one step each, as most of a race's are.
class UpdateOnly : public eng::ComponentT<UpdateOnly> {
 public:
  // Runs inside the update step, so a test can switch other components in the middle of a frame.
  std::function<void()> then;
  void OnFrame() override {
    Trace("update u");
    if (then) then();
  }
};
class LateOnly : public eng::ComponentT<LateOnly> {
 public:
  void OnAfterFrame() override { Trace("late l"); }
};

// Separate types, because priorities are set per type; a plain Probe, given none, runs between
// these two.
class EarlyProbe : public eng::ComponentT<EarlyProbe, Probe> {};
class LateProbe : public eng::ComponentT<LateProbe, Probe> {};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gTrace = &trace;
    eng::ExecutionOrder::Set<EarlyProbe>(-10);
    eng::ExecutionOrder::Set<LateProbe>(10);
  }
  void TearDown() override {
    gTrace = nullptr;
    // The priorities are set through static calls and not on the harness, so they are cleared here
    // rather than left for the next test.
    eng::ExecutionOrder::Clear();
  }
  std::vector<std::string> trace;
  test::Harness h;
};

template <class T>
T& AddProbe(eng::Node& o, const std::string& id) {
  // On an active object this already runs OnCreate, before the id is set, so the trace shows
  // "create " with no name. On an inactive one creation waits, and the id is there by then.
  auto& p = o.AddComponent<T>();
  p.id = id;
  return p;
}

TEST_F(LifecycleTest, StartsRunByPriorityBeforeAnyUpdateIncludingComponentsCreatedWhileStarting) {
  auto& o = eng::NewObject("o");
  AddProbe<LateProbe>(o, "late");
  auto& mid = AddProbe<Probe>(o, "mid");
  AddProbe<EarlyProbe>(o, "early");
  mid.onStart = [&o] { o.AddComponent<Probe>().id = "spawned"; };
  // OnCreate ran at creation, before the ids were set by the test.
  trace.clear();
  h.Frames(1);
  // The spawned probe is created in the middle of mid's start, and starts after the late one
  // although its priority is ahead. From the updates on it takes its place by priority, between
  // mid and late.
  EXPECT_EQ(trace, (std::vector<std::string>{"start early", "start mid", "create ", "start late", "start spawned",
                                             "update early", "update mid", "update spawned", "update late",
                                             "late early", "late mid", "late spawned", "late late"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesAndStartsInTheFirstFrameItIsActive) {
  auto& parent = eng::NewObject("parent");
  parent.SetOn(false);
  auto& child = eng::NewObject("child", &parent);
  AddProbe<Probe>(child, "c");
  h.Frames(3);
  EXPECT_TRUE(trace.empty());
  parent.SetOn(true);
  // Switching the parent on creates the child's component at once, with no frame run; its start
  // waits for the next frame.
  EXPECT_EQ(trace, (std::vector<std::string>{"create c"}));
  h.Frames(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"create c", "start c", "update c", "late c"}));
}

TEST_F(LifecycleTest, DestroyedObjectsGetNoFurtherStepsAndRefsReadEmpty) {
  auto& o = eng::NewObject("o");
  auto& child = eng::NewObject("child", &o);
  AddProbe<Probe>(child, "c");
  eng::Ref<eng::Node> ref(&child);
  h.Frames(1);
  trace.clear();
  eng::Destroy(o);
  // The reference reads empty right after Destroy, before another frame has run.
  EXPECT_FALSE(ref);
  h.Frames(2);
  EXPECT_EQ(trace, (std::vector<std::string>{"destroy c"}));
  EXPECT_EQ(h.Find("child"), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyRemovesTheSubtreeAtTheEndOfTheFrameItFallsDue) {
  auto& o = eng::NewObject("o");
  AddProbe<Probe>(o, "o");
  eng::Destroy(o, 0.5);
  // Half a second is 30 of the harness's frames, so after 29 the object must still be there.
  h.Frames(29);
  EXPECT_NE(h.Find("o"), nullptr);
  h.Frames(1);
  EXPECT_EQ(h.Find("o"), nullptr);
  EXPECT_EQ(trace.back(), "destroy o");
}

TEST_F(LifecycleTest, DisabledComponentSkipsStepsUntilEnabledAgain) {
  auto& o = eng::NewObject("o");
  auto& p = AddProbe<Probe>(o, "p");
  h.Frames(1);
  p.SetEnabled(false);
  trace.clear();
  h.Frames(2);
  EXPECT_TRUE(trace.empty());
  p.SetEnabled(true);
  h.Frames(1);
  // No second "start p": enabling again resumes the steps without repeating the start.
  EXPECT_EQ(trace, (std::vector<std::string>{"update p", "late p"}));
}

TEST_F(LifecycleTest, EachPhaseRunsItsOwnStepsAndASwitchInTheFirstPhaseCountsInTheSecond) {
  auto& o = eng::NewObject("o");
  auto& u = o.AddComponent<UpdateOnly>();
  auto& l = o.AddComponent<LateOnly>();
  auto& b = AddProbe<Probe>(o, "b");
  // The first frame also holds the start of b, so it is run and cleared before the phases are
  // compared.
  h.Frames(1);
  trace.clear();
  h.Frames(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"update u", "update b", "late l", "late b"}));
  // Switched off by an earlier step, neither gets its late step.
  u.then = [&] {
    b.SetEnabled(false);
    l.SetEnabled(false);
  };
  trace.clear();
  h.Frames(1);
  // u was added before b and has the same priority, so its step comes first and b loses even this
  // frame's update.
  EXPECT_EQ(trace, (std::vector<std::string>{"update u"}));
  // Switched on again by it, both already started: their late steps come in
  // this frame, b's update from the next.
  u.then = [&] {
    b.SetEnabled(true);
    l.SetEnabled(true);
  };
  trace.clear();
  h.Frames(2);
  // The first three lines are one frame, in which b was still off when its update was due. The
  // other four are the next, where switching on what is already on changes nothing.
  EXPECT_EQ(trace,
            (std::vector<std::string>{"update u", "late l", "late b", "update u", "update b", "late l", "late b"}));
}

}  // namespace
