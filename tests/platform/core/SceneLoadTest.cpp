// Loading scenes at once and in the background; objects kept across loads.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "support/Harness.h"

namespace {

// Survives reloads; the copy that every reload brings removes itself.
class Keeper : public eng::ComponentT<Keeper> {
 public:
  static inline eng::Ref<Keeper> instance;
  int frames = 0;
  void OnCreate() override {
    if (instance) {
      eng::Destroy(node());
      return;
    }
    instance = this;
    h().KeepAlive(node());
  }
  void OnFrame() override { ++frames; }
  static eng::Engine& h() { return eng::Engine::Get(); }
};

class Counter : public eng::ComponentT<Counter> {
 public:
  int frames = 0;
  void OnFrame() override { ++frames; }
};

// Records whether its start step ran; can load the scene from its per-frame step.
class Starter : public eng::ComponentT<Starter> {
 public:
  bool started = false;
  bool loadNow = false;
  void OnBeforeFirstFrame() override { started = true; }
  void OnFrame() override {
    if (loadNow) eng::Engine::Get().LoadScene(0);
    loadNow = false;
  }
};

class SceneLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Keeper::instance.reset();
    h.engine().RegisterScene(0, [this] {
      ++builds;
      eng::NewObject("keeper").AddComponent<Keeper>();
      auto& level = eng::NewObject("level" + std::to_string(builds));
      level.AddComponent<Counter>();
      level.AddComponent<Starter>();
    });
    h.engine().LoadScene(0);
  }
  test::Harness h;
  int builds = 0;
};

TEST_F(SceneLoadTest, BackgroundLoadKeepsTheOldSceneRunningAndSwapsAtTheEndOfAFrame) {
  h.Frames(2);
  auto* oldCounter = h.Get("level1").GetComponent<Counter>();
  auto load = h.engine().LoadSceneInBackground(0);
  h.Frames(1);
  EXPECT_FALSE(load->done);
  EXPECT_EQ(oldCounter->frames, 3);
  EXPECT_EQ(h.Find("level2"), nullptr);  // built but not yet in the world
  h.Frames(1);
  EXPECT_TRUE(load->done);
  EXPECT_EQ(h.Find("level1"), nullptr);
  ASSERT_NE(h.Find("level2"), nullptr);
  // New components take their per-frame steps from the frame after the swap.
  EXPECT_EQ(h.Get("level2").GetComponent<Counter>()->frames, 0);
  h.Frames(1);
  EXPECT_EQ(h.Get("level2").GetComponent<Counter>()->frames, 1);
}

TEST_F(SceneLoadTest, ACopySwappedInHasStartedBeforeItIsFirstDrawn) {
  // Drawing follows the frame: whatever the frame swapped in is drawn next.
  h.Frames(1);
  auto load = h.engine().LoadSceneInBackground(0);
  while (!load->done) h.Frames(1);
  EXPECT_TRUE(h.Get("level2").GetComponent<Starter>()->started);
  // A load at once from inside a frame (going home, a reset) as well.
  h.Get("level2").GetComponent<Starter>()->loadNow = true;
  h.Frames(1);
  ASSERT_NE(h.Find("level3"), nullptr);
  EXPECT_TRUE(h.Get("level3").GetComponent<Starter>()->started);
}

TEST_F(SceneLoadTest, KeptObjectSurvivesAndTheSecondCopyRemovesItself) {
  h.Frames(1);
  Keeper* first = Keeper::instance.get();
  ASSERT_NE(first, nullptr);
  h.engine().LoadScene(0);  // outside a frame: at once
  auto load = h.engine().LoadSceneInBackground(0);
  h.Frames(3);
  EXPECT_TRUE(load->done);
  EXPECT_EQ(Keeper::instance.get(), first);
  EXPECT_EQ(first->frames, 4);
  int keepers = 0;
  const eng::Scene* scenes[] = {&h.engine().activeScene(), &h.engine().keptObjects()};
  for (const eng::Scene* scene : scenes)
    for (const auto& root : scene->roots()) keepers += root->GetComponent<Keeper>() ? 1 : 0;
  EXPECT_EQ(keepers, 1);
  EXPECT_EQ(builds, 3);
}

}  // namespace
