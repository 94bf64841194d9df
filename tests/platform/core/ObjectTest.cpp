// Placement, re-attaching, tags, copies, the count of changes below an object.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/Visual.h"
#include "support/Harness.h"
#include "support/Near.h"

namespace {

using eng::Vec3;

void ExpectNear(const Vec3& a, const Vec3& b) { test::ExpectNear(a, b, 1e-4f); }

TEST(ObjectTest, WorldPlacementFollowsParentsAndReattachKeepsIt) {
  test::Harness h;
  auto& raft = eng::NewObject("raft");
  raft.SetPositionInParent({10, 0, 5});
  raft.SetRotationInParent(eng::YawQuat(eng::kPi / 2));
  raft.SetScaleInParent({2, 2, 2});
  auto& runner = eng::NewObject("runner");
  runner.SetPosition({11, 1, 5});

  runner.SetParent(&raft, true);
  ExpectNear(runner.position(), {11, 1, 5});
  // Moving the parent carries the child.
  raft.SetPosition({10, 0, 7});
  ExpectNear(runner.position(), {11, 1, 7});
  // Under a yaw of 90° the local +z axis points at world +x.
  ExpectNear(raft.ToWorldPoint({0, 0, 1}), {12, 0, 7});

  runner.SetParent(nullptr, true);
  ExpectNear(runner.position(), {11, 1, 7});
  ExpectNear(runner.worldScale(), {1, 1, 1});
}

TEST(ObjectTest, TagQueryReturnsActiveObjectsOnly) {
  test::Harness h;
  auto& a = eng::NewObject("a");
  a.SetTag("Car");
  auto& parent = eng::NewObject("p");
  auto& b = eng::NewObject("b", &parent);
  b.SetTag("Car");
  EXPECT_EQ(eng::AllTagged("Car").size(), 2u);
  parent.SetOn(false);
  EXPECT_EQ(eng::AllTagged("Car"), std::vector<eng::Node*>{&a});
  a.SetTag("Raft");
  EXPECT_TRUE(eng::AllTagged("Car").empty());
  EXPECT_EQ(eng::FirstTagged("Raft"), &a);
  parent.SetOn(true);
  eng::Destroy(b);
  EXPECT_TRUE(eng::AllTagged("Car").empty());
}

class Linker : public eng::ComponentT<Linker> {
 public:
  eng::Ref<eng::Node> point;
  eng::Ref<eng::Node> outside;
  eng::Ref<Linker> peer;
  std::vector<eng::Ref<eng::Node>> list;
};

TEST(ObjectTest, CopiesRemapInnerReferencesAndKeepOuterOnes) {
  test::Harness h;
  auto& elsewhere = eng::NewObject("elsewhere");
  // A template outside the scene: a root with a child; links point inside and out.
  auto tpl = h.engine().CreateTemplate("segment");
  auto& inner = h.engine().CreateObject("inner", tpl.get());
  auto& link = tpl->AddComponent<Linker>();
  link.point = &inner;
  link.outside = &elsewhere;
  link.peer = &link;
  link.list = {&inner, &elsewhere};

  auto& copy = eng::Duplicate(*tpl, nullptr);
  auto* copyLink = copy.GetComponent<Linker>();
  ASSERT_NE(copyLink, nullptr);
  eng::Node* copyInner = copy.FindDescendant("inner");
  ASSERT_NE(copyInner, nullptr);
  EXPECT_NE(copyInner, &inner);
  EXPECT_EQ(copyLink->point.get(), copyInner);
  EXPECT_EQ(copyLink->outside.get(), &elsewhere);
  EXPECT_EQ(copyLink->peer.get(), copyLink);
  EXPECT_EQ(copyLink->list[0].get(), copyInner);
  EXPECT_EQ(copyLink->list[1].get(), &elsewhere);
  // The template itself is untouched and stays outside the scene.
  EXPECT_EQ(link.point.get(), &inner);
  EXPECT_EQ(h.Find("segment"), &copy);

  eng::Destroy(elsewhere);
  EXPECT_FALSE(copyLink->outside);
  h.Frames(1);
  EXPECT_FALSE(copyLink->outside);
  EXPECT_TRUE(copyLink->point);
}

// Writes the x it is given when asked, and counts how often it was asked.
class LatePlacer : public eng::ComponentT<LatePlacer> {
 public:
  float x = 0.0f;
  int asked = 0;
  void PlaceDeferred() override {
    ++asked;
    node().SetPositionInParent({x, 0, 0});
  }
};

TEST(ObjectTest, APlacementPutOffIsWrittenByItsFirstReaderAndLostToAWrite) {
  test::Harness h;
  auto& lane = eng::NewObject("lane");
  lane.SetPositionInParent({0, 0, 10});
  auto& car = eng::NewObject("car", &lane);
  auto& body = eng::NewObject("body", &car);
  body.SetPositionInParent({0, 1, 0});
  auto& placer = car.AddComponent<LatePlacer>();
  ExpectNear(body.position(), {0, 1, 10});

  // Put off twice, then read through a child: the placer writes once, with
  // what it holds at the read, and the child's world follows.
  const uint32_t version = car.placementVersion();
  placer.x = 1.0f;
  car.DeferPlacement(placer);
  EXPECT_GT(car.placementVersion(), version);
  placer.x = 2.0f;
  car.DeferPlacement(placer);
  EXPECT_EQ(placer.asked, 0);
  ExpectNear(body.position(), {2, 1, 10});
  EXPECT_EQ(placer.asked, 1);
  ExpectNear(car.position(), {2, 0, 10});
  EXPECT_EQ(placer.asked, 1);

  // The local placement is a reader too.
  placer.x = 3.0f;
  car.DeferPlacement(placer);
  EXPECT_FLOAT_EQ(car.positionInParent().x, 3.0f);
  EXPECT_EQ(placer.asked, 2);

  // A write after the deferral wins over it, as it would over an early pose.
  placer.x = 4.0f;
  car.DeferPlacement(placer);
  car.SetRotationInParent(eng::YawQuat(eng::kPi / 2));
  ExpectNear(car.position(), {4, 0, 10});
  placer.x = 5.0f;
  car.DeferPlacement(placer);
  car.SetPositionInParent({7, 0, 0});
  ExpectNear(car.position(), {7, 0, 10});
  EXPECT_EQ(placer.asked, 4);

  // Dropped, nothing is asked.
  car.DeferPlacement(placer);
  car.DropDeferred(placer);
  ExpectNear(car.position(), {7, 0, 10});
  EXPECT_EQ(placer.asked, 4);
}

}  // namespace

// What is gathered below an object stays whole while its count holds: every
// way a child or a component joins it, or one leaves for another parent,
// counts on it and on each of its parents, and on nothing beside them.
TEST(ObjectTest, AChangeBelowCountsOnEveryParentAndNowhereElse) {
  test::Harness h;
  auto& figure = eng::NewObject("figure");
  auto& arm = eng::NewObject("arm", &figure);
  auto& hand = eng::NewObject("hand", &arm);
  auto& beside = eng::NewObject("beside");
  auto& pattern = eng::NewObject("pattern", &beside);

  const struct {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"a child made below", [&] { eng::NewObject("finger", &hand); }},
      {"a component added below", [&] { hand.AddComponent<eng::Visual>(); }},
      {"a copy put below", [&] { eng::Duplicate(pattern, &hand); }},
      {"an object moved in", [&] { eng::NewObject("glove").SetParent(&hand); }},
      {"an object moved out", [&] { hand.Child(0)->SetParent(&beside); }},
  };
  for (const auto& c : cases) {
    const uint64_t figureBefore = figure.subtreeChanges(), armBefore = arm.subtreeChanges();
    const uint64_t besideChild = pattern.subtreeChanges();
    c.change();
    EXPECT_GT(figure.subtreeChanges(), figureBefore) << c.what;
    EXPECT_GT(arm.subtreeChanges(), armBefore) << c.what;
    EXPECT_EQ(pattern.subtreeChanges(), besideChild) << c.what;
  }
}
