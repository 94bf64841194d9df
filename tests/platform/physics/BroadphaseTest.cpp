// The sweep along z finds exactly the pairs a test of every pair would: a
// crowd of turned, nested and moving boxes, some of them bodies and some
// triggers, checked step by step against the rules applied to all pairs.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include <random>
#include "platform/physics/HitBox.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/WorldBox.h"
#include "support/Harness.h"

namespace {

using eng::Vec3;

using Heard = std::multiset<std::pair<std::string, std::string>>;

// Records every contact it hears of this step: (its object, the other's object).
class PairRecorder : public eng::ComponentT<PairRecorder> {
 public:
  Heard* heard = nullptr;
  void OnContactBegin(eng::HitBox& other) override { Hear(other); }
  void OnContactStep(eng::HitBox& other) override { Hear(other); }

 private:
  void Hear(eng::HitBox& other) { heard->insert({node().name(), other.node().name()}); }
};

// With `regroup`, the crowd also changes what carries what as it goes: boxes
// without a body are moved under a body's object and back out, and bodies
// are added to boxes and switched off and on, so a step that kept a
// collider's body from an earlier one would show.
//
// With `promise`, half the boxes promise a stretch of z that holds (made
// again from where they are before each step, wider or narrower, now and
// then dropped), and most of the crowd is switched off for a while and on
// again, so the world squeezes out its free slots with promises in it: a
// step that skipped a box its promise did not excuse would miss a pair.
void RunCrowd(bool regroup, bool promise = false) {
  test::Harness h;
  std::mt19937 rng(12345);
  auto uniform = [&rng](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  Heard heard;
  std::vector<eng::HitBox*> colliders;
  std::vector<eng::Node*> movers;

  auto randomRotation = [&] {
    return glm::angleAxis(uniform(0, 6.3f), glm::normalize(Vec3(uniform(-1, 1), uniform(-1, 1), uniform(0.1f, 1))));
  };
  for (int i = 0; i < 300; ++i) {
    const bool body = i % 12 == 0;
    auto& o = eng::NewObject("o" + std::to_string(i));
    o.SetPosition(Vec3(uniform(-3, 3), uniform(-1, 1), uniform(0, 80)));
    o.SetRotation(i % 3 == 0 ? randomRotation() : eng::YawQuat(uniform(-1, 1)));
    if (body) {
      o.AddComponent<eng::PhysicsBody>();
      movers.push_back(&o);
    }
    auto addBox = [&](eng::Node& owner) {
      auto& c = owner.AddComponent<eng::HitBox>();
      // Mostly small boxes, now and then a long one that spans many others in z.
      c.size = i % 37 == 0 ? Vec3(1, 1, 20) : Vec3(uniform(0.2f, 2), uniform(0.2f, 2), uniform(0.2f, 2));
      c.center = Vec3(uniform(-0.3f, 0.3f), 0, uniform(-0.3f, 0.3f));
      c.isSensor = i % 5 == 0;
      owner.AddComponent<PairRecorder>().heard = &heard;
      colliders.push_back(&c);
    };
    addBox(o);
    if (i % 4 == 0) {  // a child box that moves with the parent's body, if it has one
      auto& child = eng::NewObject(o.name() + "c", &o);
      child.SetPositionInParent(Vec3(0, 0, 1));
      addBox(child);
    }
  }

  std::vector<eng::Node*> statics;
  for (eng::HitBox* c : colliders)
    if (!c->ownerBody() && !c->node().parent()) statics.push_back(&c->node());
  std::vector<eng::PhysicsBody*> addedBodies;

  auto& world = h.engine().GetSystem<eng::PhysicsWorld>();
  size_t leftOut = 0;
  std::vector<Vec3> lastPlace(colliders.size(), Vec3(1e9f));
  for (int step = 0; step < 40; ++step) {
    if (promise) {
      // Some of the boxes without a body drift along z, as cars do, so a
      // promise left as it was would no longer hold.
      for (size_t k = 0; k < statics.size(); k += 7) statics[k]->SetPosition(statics[k]->position() + Vec3(0, 0, 0.9f));
      for (size_t i = 0; i < colliders.size(); i += 2) {
        eng::HitBox& c = *colliders[i];
        if (i % 10 == 0 && step % 4 == 3) {
          c.DropPromise();
          continue;
        }
        // An unchanged promise still holds for a box that stays put.
        if (step % 3 == 1 && c.hasReach() && c.node().position() == lastPlace[i]) continue;
        lastPlace[i] = c.node().position();
        // Promised before the movers move: bodiless boxes stay where they are.
        const eng::WorldBounds b = eng::WorldBox::Of(c).bounds;
        const float slack = uniform(0.0f, 2.0f);
        c.Promise(b.center.z - b.extent.z - slack, b.center.z + b.extent.z + slack);
      }
      // Most of the crowd leaves and comes back: the world's free slots pile
      // up past what it squeezes out.
      if (step == 12 || step == 20)
        for (size_t i = 0; i < colliders.size(); ++i)
          if (i % 3 != 0) colliders[i]->SetEnabled(step == 20);
    }
    if (regroup) {
      // Steps that change bodies and steps that change parents take turns:
      // either change alone must be noticed.
      for (int k = 0; k < 6; ++k) {
        eng::Node& o = *statics[(step * 31 + k * 13) % statics.size()];
        if (step % 2 == 0) {
          o.SetParent(o.parent() ? nullptr : movers[(step + k) % movers.size()]);
        } else if (k % 2 == 0 && !o.GetComponent<eng::PhysicsBody>()) {
          addedBodies.push_back(&o.AddComponent<eng::PhysicsBody>());
        } else if (k % 2 == 1 && !addedBodies.empty()) {
          eng::PhysicsBody& b = *addedBodies[(step * 5 + k) % addedBodies.size()];
          b.SetEnabled(!b.enabled());
        }
      }
    }
    for (size_t m = 0; m < movers.size(); ++m) {
      auto& o = *movers[m];
      o.SetPosition(o.position() + Vec3(uniform(-0.2f, 0.2f), 0, m % 2 ? 1.5f : -1.2f));
      o.SetRotation(eng::YawQuat(uniform(0, 6.3f)));
    }
    heard.clear();
    h.engine().RunFrame(eng::FrameClock::kFixedStep);

    // Each side's own object hears, and its body's object when that is another.
    Heard expected;
    const auto tell = [&expected](const eng::HitBox& side, const eng::PhysicsBody* body, const eng::HitBox& other) {
      expected.insert({side.node().name(), other.node().name()});
      if (body && body->owner() != side.owner()) expected.insert({body->node().name(), other.node().name()});
    };
    size_t touching = 0;
    for (size_t i = 0; i < colliders.size(); ++i) {
      for (size_t j = i + 1; j < colliders.size(); ++j) {
        const eng::HitBox& a = *colliders[i];
        const eng::HitBox& b = *colliders[j];
        if (!a.enabled() || !b.enabled()) continue;
        eng::PhysicsBody* ba = a.ownerBody();
        eng::PhysicsBody* bb = b.ownerBody();
        if ((!ba && !bb) || ba == bb || (a.isSensor && b.isSensor)) continue;
        if (!eng::PhysicsWorld::Overlap(a, b)) continue;
        ++touching;
        if (a.isSensor || b.isSensor) continue;
        tell(a, ba, b);
        tell(b, bb, a);
      }
    }
    ASSERT_EQ(world.contactCount(), touching) << "step " << step;
    ASSERT_EQ(heard, expected) << "step " << step;
    ASSERT_GT(touching, 3u) << "the crowd should keep touching";
    leftOut += world.farCount();
  }
  // The promises did leave boxes out, or this would prove nothing.
  if (promise) {
    EXPECT_GT(leftOut, 0u);
  }
}

TEST(BroadphaseTest, SweepFindsWhatTestingEveryPairFinds) { RunCrowd(false); }

TEST(BroadphaseTest, SweepFollowsBoxesThatChangeBodies) { RunCrowd(true); }

TEST(BroadphaseTest, SweepLeavesOutOnlyBoxesWhosePromiseMeetsNoBody) {
  RunCrowd(false, true);
  RunCrowd(true, true);
}

}  // namespace
