// Boxes collide where they really are: turned, offset, scaled, mirrored and
// under turned and scaled parents; and the overlap test is exact for turned
// boxes, where neither their bounds nor their faces alone decide.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/HitBox.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/Harness.h"

namespace {

using eng::Quat;
using eng::Vec3;

struct Placement {
  Vec3 position{0.0f};
  Quat rotation = eng::IdentityQuat();
  Vec3 scale{1.0f};
  Vec3 size{1.0f};
  Vec3 center{0.0f};
  Quat parentRotation = eng::IdentityQuat();
  Vec3 parentScale{1.0f};
};

struct OverlapCase {
  std::string name;
  Placement a, b;
  bool overlap;
};

Quat Yaw(float degrees) { return eng::YawQuat(degrees * eng::kDeg2Rad); }

Placement Small(Vec3 at, float size = 0.2f) {
  Placement p;
  p.position = at;
  p.size = Vec3(size);
  return p;
}

Placement LongAlongX(Quat rotation = eng::IdentityQuat()) {
  Placement p;
  p.size = Vec3(4.0f, 1.0f, 0.2f);
  p.rotation = rotation;
  return p;
}

eng::HitBox& Build(const std::string& name, const Placement& p) {
  auto& parent = eng::NewObject(name + " parent");
  parent.SetRotationInParent(p.parentRotation);
  parent.SetScaleInParent(p.parentScale);
  auto& o = eng::NewObject(name, &parent);
  o.SetPositionInParent(p.position);
  o.SetRotationInParent(p.rotation);
  o.SetScaleInParent(p.scale);
  auto& c = o.AddComponent<eng::HitBox>();
  c.size = p.size;
  c.center = p.center;
  return c;
}

TEST(WorldBoxTest, BoxesOverlapWhereTheirObjectsPutThem) {
  // Ry(45°)·Rx(45°): a cube turned so that, beside the unit cube, only the cross
  // product of two edges separates them.
  const Quat tilted = glm::angleAxis(45.0f * eng::kDeg2Rad, Vec3(0, 1, 0)) *
                      glm::angleAxis(45.0f * eng::kDeg2Rad, Vec3(1, 0, 0));
  Placement cube;
  Placement tiltedApart;
  tiltedApart.rotation = tilted;
  tiltedApart.position = Vec3(1.0607f, 1.0607f, 0.0f);
  Placement tiltedClose = tiltedApart;
  tiltedClose.position = Vec3(0.9192f, 0.9192f, 0.0f);

  Placement offset;  // centre 2 ahead of a quarter-turned object: world (2, 0, 0)
  offset.center = Vec3(0, 0, 2);
  offset.rotation = Yaw(90);
  Placement stretched;
  stretched.scale = Vec3(3, 1, 1);
  Placement mirrored;  // a car driving the other way: z scale -1
  mirrored.scale = Vec3(1, 1, -1);
  mirrored.center = Vec3(0, 0, 1);
  Placement underParent;  // local x 1 under a parent turned 90° and stretched 2 along x
  underParent.position = Vec3(1, 0, 0);
  underParent.parentRotation = Yaw(90);
  underParent.parentScale = Vec3(2, 1, 1);

  const std::vector<OverlapCase> cases = {
      {"long box reaches along x", LongAlongX(), Small({1.5f, 0, 0}), true},
      {"long box is thin along z", LongAlongX(), Small({0, 0, 1.5f}), false},
      {"turned 90 about y it reaches along z", LongAlongX(Yaw(90)), Small({0, 0, 1.5f}), true},
      {"turned 90 about y it left x", LongAlongX(Yaw(90)), Small({1.5f, 0, 0}), false},
      {"turned 45: on its length", LongAlongX(Yaw(45)), Small({1, 0, -1}), true},
      {"turned 45: inside its bounds, beside it", LongAlongX(Yaw(45)), Small({1, 0, 1}), false},
      {"centre turns with the object", offset, Small({2, 0, 0}), true},
      {"centre is not where it was authored", offset, Small({0, 0, 2}), false},
      {"scale stretches the box", stretched, Small({1.3f, 0, 0}), true},
      {"unscaled box stops at half its size", Placement{}, Small({1.3f, 0, 0}), false},
      {"negative scale mirrors the centre", mirrored, Small({0, 0, -1}), true},
      {"negative scale leaves nothing behind", mirrored, Small({0, 0, 1}), false},
      {"parent turn and scale carry the child", underParent, Small({0, 0, -2.9f}), true},
      {"parent scale does not widen the child", underParent, Small({0.8f, 0, -2}), false},
      {"touching faces overlap", cube, Small({1, 0, 0}, 1.0f), true},
      {"edges apart though no face separates", cube, tiltedApart, false},
      {"edges closer", cube, tiltedClose, true},
  };
  test::Harness h;
  for (const auto& c : cases) {
    auto& a = Build(c.name + " a", c.a);
    auto& b = Build(c.name + " b", c.b);
    EXPECT_EQ(eng::PhysicsWorld::Overlap(a, b), c.overlap) << c.name;
    EXPECT_EQ(eng::PhysicsWorld::Overlap(b, a), c.overlap) << c.name << " (swapped)";
    a.node().parent()->SetOn(false);
    b.node().parent()->SetOn(false);
  }
}

}  // namespace
