// Tweens through the frame loop: landing frame and exactness, game time,
// easing, objects that go away, callbacks that start, cancel and destroy.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/tween/Tween.h"
#include "support/Harness.h"

namespace {

using eng::Vec3;

// Starts a tween of its own object from its per-frame step, once, at a chosen frame.
class LateStarter : public eng::ComponentT<LateStarter> {
 public:
  uint64_t atFrame = 0;
  Vec3 target{0.0f};
  int* landedAt = nullptr;
  void OnFrame() override {
    if (eng::FrameCount() != atFrame) return;
    int* out = landedAt;
    eng::MoveTo(node(), target, 3.0f, [out] { *out = static_cast<int>(eng::FrameCount()); });
  }
};

class TweenTest : public ::testing::Test {
 protected:
  test::Harness h;
  eng::TweenSystem& tweens() { return h.engine().GetSystem<eng::TweenSystem>(); }
};

TEST_F(TweenTest, LandsExactlyOnTheTargetInTheFrameItsDurationEndsAndCallsBackOnce) {
  auto& o = eng::NewObject("camera");
  // Values for which start + (target − start) rounds away from the target.
  o.SetPosition(Vec3(7.3f, 123.456f, 0.3f));
  const Vec3 target(0.7f, 0.001f, 0.0031f);
  int calls = 0;
  eng::MoveTo(o, target, 3.0f, [&] { ++calls; });
  h.Frames(179);
  EXPECT_NE(o.position(), target);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(tweens().activeCount(), 1u);
  h.Frames(1);
  EXPECT_EQ(o.position(), target);  // exactly, not nearly
  EXPECT_EQ(calls, 1);
  h.Frames(60);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(o.position(), target);
  EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenTest, ATweenMadeDuringAFrameCountsFromTheNextOne) {
  int landedAt = -1;
  auto& o = eng::NewObject("mover");
  auto& s = o.AddComponent<LateStarter>();
  s.atFrame = 10;
  s.target = Vec3(0, 0, 5);
  s.landedAt = &landedAt;
  h.Frames(189);
  EXPECT_EQ(landedAt, -1);
  h.Frames(1);
  EXPECT_EQ(landedAt, 190);
  EXPECT_EQ(o.position(), s.target);
}

TEST_F(TweenTest, StandsStillWhileTheTimeScaleIsZero) {
  auto& o = eng::NewObject("mover");
  int calls = 0;
  eng::MoveTo(o, Vec3(6, 0, 0), 3.0f, [&] { ++calls; });
  h.Frames(60);
  const Vec3 paused = o.position();
  eng::SetGameTimeScale(0);
  h.Frames(600);
  EXPECT_EQ(o.position(), paused);
  EXPECT_EQ(calls, 0);
  eng::SetGameTimeScale(1);
  h.Frames(119);
  EXPECT_EQ(calls, 0);
  h.Frames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(o.position(), Vec3(6, 0, 0));
}

TEST_F(TweenTest, EaseIsSymmetricAndAtRestAtBothEndsSoHalfTheTimeIsHalfTheWay) {
  EXPECT_EQ(eng::TweenSystem::Ease(0.0f), 0.0f);
  EXPECT_EQ(eng::TweenSystem::Ease(1.0f), 1.0f);
  EXPECT_NEAR(eng::TweenSystem::Ease(0.5f), 0.5f, 1e-6f);
  EXPECT_EQ(eng::TweenSystem::Ease(-1.0f), 0.0f);
  EXPECT_EQ(eng::TweenSystem::Ease(2.0f), 1.0f);
  float previous = 0.0f;
  for (int i = 1; i <= 100; ++i) {
    const float t = static_cast<float>(i) / 100.0f;
    const float e = eng::TweenSystem::Ease(t);
    EXPECT_GE(e, previous) << t;
    EXPECT_NEAR(e, 1.0f - eng::TweenSystem::Ease(1.0f - t), 1e-6f) << t;
    previous = e;
  }
  // Starts and stops gently: the first and last hundredth cover far less than
  // a hundredth of the way.
  EXPECT_LT(eng::TweenSystem::Ease(0.01f), 0.001f);
  EXPECT_GT(eng::TweenSystem::Ease(0.99f), 0.999f);

  // The same through the frame loop, in world space under a moved, turned and
  // scaled parent.
  auto& parent = eng::NewObject("parent");
  parent.SetPosition(Vec3(3, 1, -2));
  parent.SetRotationInParent(eng::YawQuat(0.7f));
  parent.SetScaleInParent(Vec3(2.0f));
  auto& o = eng::NewObject("child", &parent);
  o.SetPosition(Vec3(0, 0, 0));
  const Vec3 target(10, 0, 0);
  eng::MoveTo(o, target, 3.0f);
  h.Frames(45);
  EXPECT_LT(o.position().x, 2.5f);  // slow start
  h.Frames(45);
  EXPECT_NEAR(o.position().x, 5.0f, 1e-4f);
  EXPECT_NEAR(o.position().y, 0.0f, 1e-4f);
  EXPECT_NEAR(o.position().z, 0.0f, 1e-4f);
  h.Frames(45);
  EXPECT_GT(o.position().x, 7.5f);  // slow end
  h.Frames(45);
  EXPECT_NEAR(glm::length(o.position() - target), 0.0f, 1e-4f);
}

TEST_F(TweenTest, EndsWithItsObjectWithoutItsCallback) {
  auto& parent = eng::NewObject("segment");
  auto& child = eng::NewObject("car", &parent);
  auto& alone = eng::NewObject("raft");
  int calls = 0;
  eng::MoveTo(child, Vec3(0, 0, 9), 1.0f, [&] { ++calls; });
  eng::MoveTo(alone, Vec3(0, 0, 9), 1.0f, [&] { ++calls; });
  h.Frames(30);
  eng::Destroy(parent);  // the child goes with it
  eng::Destroy(alone);
  h.Frames(60);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenTest, CallbacksMayDestroyCancelAndStartTweensInTheSamePass) {
  auto& a = eng::NewObject("a");
  auto& b = eng::NewObject("b");
  auto& c = eng::NewObject("c");
  std::vector<char> done;
  eng::TweenId cTween{};
  // a lands first in this frame's pass and destroys b, whose tween lands in
  // the same frame, and cancels c's; then starts a second leg of its own.
  eng::MoveTo(a, Vec3(1, 0, 0), 1.0f, [&] {
    done.push_back('a');
    eng::Destroy(b);
    tweens().Cancel(cTween);
    eng::MoveTo(a, Vec3(1, 0, 4), 0.5f, [&] { done.push_back('A'); });
  });
  eng::MoveTo(b, Vec3(2, 0, 0), 1.0f, [&] { done.push_back('b'); });
  cTween = eng::MoveTo(c, Vec3(3, 0, 0), 2.0f, [&] { done.push_back('c'); });
  h.Frames(60);
  EXPECT_EQ(done, std::vector<char>{'a'});
  const Vec3 cStopped = c.position();
  EXPECT_GT(cStopped.x, 0.0f);
  EXPECT_EQ(a.position(), Vec3(1, 0, 0));  // the second leg starts next frame
  h.Frames(29);
  EXPECT_EQ(done, std::vector<char>{'a'});
  h.Frames(1);
  EXPECT_EQ(done, (std::vector<char>{'a', 'A'}));
  EXPECT_EQ(a.position(), Vec3(1, 0, 4));
  h.Frames(120);
  EXPECT_EQ(c.position(), cStopped);
  EXPECT_EQ(done.size(), 2u);
}

TEST_F(TweenTest, ANoDurationTweenLandsAtTheNextAdvance) {
  auto& o = eng::NewObject("o");
  int calls = 0;
  eng::MoveTo(o, Vec3(0, 2, 0), 0.0f, [&] { ++calls; });
  EXPECT_EQ(calls, 0);
  h.Frames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(o.position(), Vec3(0, 2, 0));
}

TEST_F(TweenTest, ASceneSwapDropsTheOldScenesTweensAndKeepsThoseOfKeptObjects) {
  h.engine().RegisterScene(0, [] { eng::NewObject("fresh"); });
  auto& old = eng::NewObject("old");
  auto& kept = eng::NewObject("kept");
  h.engine().KeepAlive(kept);
  int oldCalls = 0, keptCalls = 0;
  eng::MoveTo(old, Vec3(5, 0, 0), 1.0f, [&] { ++oldCalls; });
  eng::MoveTo(kept, Vec3(5, 0, 0), 1.0f, [&] { ++keptCalls; });
  h.Frames(10);
  h.engine().LoadScene(0);
  EXPECT_EQ(tweens().activeCount(), 1u);
  h.Frames(60);
  EXPECT_EQ(oldCalls, 0);
  EXPECT_EQ(keptCalls, 1);
  EXPECT_EQ(kept.position(), Vec3(5, 0, 0));
}

}  // namespace
