// The path component: local storage, world samples through the object's
// placement of the moment, shape-change notifications, copies.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/path/PathHolder.h"
#include "support/Harness.h"
#include "support/Near.h"

namespace {

using eng::EndOfPath;
using eng::PathHolder;
using eng::Quat;
using eng::Vec3;

using test::ExpectNear;

// Each test starts a Harness, puts a PathHolder on a new object, installs a curve in world or
// local coordinates, and then reads samples back in world space. The curve stays fixed relative to
// the object, so moving or turning the object carries the samples along without a new install. The
// later tests check who is called back on an install and what a duplicate takes with it.
const std::vector<Vec3> kWorld = {{1, 0, 0}, {2, 0, 8}, {0, 1, 16}, {3, 1, 24}};

TEST(PathHolderTest, WorldPointsAreKeptRelativeToTheObject) {
  test::Harness h;
  auto& obj = eng::NewObject("path");
  obj.SetPosition({5, 0, -2});
  obj.SetRotation(eng::YawQuat(0.7f));
  auto& path = obj.AddComponent<PathHolder>();
  EXPECT_FALSE(path.hasPath());
  path.SetWorldPath(kWorld, false, 90.0f);
  ASSERT_TRUE(path.hasPath());
  // Installed where it was given, whatever the object's placement.
  for (const Vec3& p : kWorld) ExpectNear(path.PointAt(path.ClosestDistance(p), EndOfPath::Stop), p);

  // Samples are taken before the move and again at the same distances after it, so a difference
  // can come only from the object's placement.
  std::vector<Vec3> before;
  std::vector<Quat> rotations;
  for (int k = 0; k <= 20; ++k) {
    const float d = path.length() * static_cast<float>(k) / 20.0f;
    before.push_back(path.PointAt(d, EndOfPath::Stop));
    rotations.push_back(path.RotationAt(d, EndOfPath::Stop));
  }
  // Shifting the object sideways shifts every sample and leaves orientations.
  obj.SetPosition(obj.position() + Vec3(0.3f, 0, 0));
  for (int k = 0; k <= 20; ++k) {
    const float d = path.length() * static_cast<float>(k) / 20.0f;
    ExpectNear(path.PointAt(d, EndOfPath::Stop), before[k] + Vec3(0.3f, 0, 0));
    const Quat q = path.RotationAt(d, EndOfPath::Stop);
    // q and -q are the same rotation, so the absolute dot product accepts either sign; comparing y
    // afterwards also pins the sign.
    EXPECT_NEAR(std::abs(glm::dot(q, rotations[k])), 1.0f, 1e-5f);
    EXPECT_NEAR(q.y, rotations[k].y, 1e-5f);
  }
}

TEST(PathHolderTest, RotationsComposeWithTheObjects) {
  test::Harness h;
  auto& obj = eng::NewObject("path");
  auto& path = obj.AddComponent<PathHolder>();
  // Locally a level run along +z; the object turned a quarter towards +x.
  path.SetLocalPath(eng::CurvePath({{0, 0, 0}, {0, 0, 10}}, false, 90.0f));
  obj.SetRotation(eng::YawQuat(eng::kPi / 2));
  const Quat q = path.RotationAt(5.0f, EndOfPath::Stop);
  ExpectNear(q * Vec3(0, 0, 1), {1, 0, 0});
  ExpectNear(q * Vec3(0, 1, 0), {0, 1, 0});
  EXPECT_GE(q.w, 0.0f);
  // A quarter turn about y has y = w = sin 45° = 0.7071, and the level local run adds no rotation
  // of its own.
  EXPECT_NEAR(q.y, std::sqrt(0.5f), 1e-5f);
  ExpectNear(path.PointAt(5.0f, EndOfPath::Stop), {5, 0, 0});
}

TEST(PathHolderTest, SubscribersHearEveryInstallAndMayLeaveMeanwhile) {
  test::Harness h;
  auto& obj = eng::NewObject("path");
  auto& path = obj.AddComponent<PathHolder>();
  std::vector<std::string> calls;
  float seenLength = -1.0f;
  // Declared before the first callback, which captures it by reference and so sees the id assigned
  // further down.
  int second = 0;
  const int first = path.Subscribe([&] {
    calls.push_back("first");
    seenLength = path.length();
    path.Unsubscribe(second);  // the one after it must not hear this install
  });
  second = path.Subscribe([&] { calls.push_back("second"); });
  int self = 0;
  self = path.Subscribe([&] {
    calls.push_back("self");
    path.Unsubscribe(self);
  });

  path.SetWorldPath({{0, 0, 0}, {0, 0, 7}}, false, 90.0f);
  // "second" was still subscribed when the install began, so its absence shows that a removal made
  // during delivery takes effect at once. "self" hears this one install and then leaves.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "self"}));
  EXPECT_NEAR(seenLength, 7.0f, 1e-4f) << "subscribers read the new path";

  calls.clear();
  // The first callback unsubscribes the id of "second" again here, so removing an id that is
  // already gone must do no harm.
  path.SetLocalPath(eng::CurvePath({{0, 0, 0}, {0, 0, 3}}, false));
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  EXPECT_NEAR(seenLength, 3.0f, 1e-4f);

  path.Unsubscribe(first);
  calls.clear();
  path.SetLocalPath(eng::CurvePath({{0, 0, 0}, {0, 0, 4}}, false));
  EXPECT_TRUE(calls.empty());
}

TEST(PathHolderTest, CopiesCarryThePathButNotTheSubscribers) {
  test::Harness h;
  auto& original = eng::NewObject("path");
  auto& path = original.AddComponent<PathHolder>();
  path.SetWorldPath(kWorld, false, 90.0f);
  int heard = 0;
  path.Subscribe([&] { ++heard; });

  // Duplicated after subscribing, so a copied subscriber list would show up as a count in heard.
  auto& copy = eng::Duplicate(original);
  auto* copied = copy.GetComponent<PathHolder>();
  ASSERT_NE(copied, nullptr);
  ASSERT_NE(copied, &path);
  EXPECT_NEAR(copied->length(), path.length(), 1e-5f);
  // The copy moves on its own, carrying its own curve.
  copy.SetPosition({0.6f, 0, 0});
  ExpectNear(copied->PointAt(0.0f, EndOfPath::Stop), kWorld[0] + Vec3(0.6f, 0, 0));
  ExpectNear(path.PointAt(0.0f, EndOfPath::Stop), kWorld[0]);

  copied->SetWorldPath({{0, 0, 0}, {0, 0, 1}}, false, 90.0f);
  EXPECT_EQ(heard, 0) << "the original's subscriber belongs to the original";
  path.SetWorldPath({{0, 0, 0}, {0, 0, 2}}, false, 90.0f);
  // The count of 1 proves the subscription was live all along, so the zero above is no accident.
  EXPECT_EQ(heard, 1);
}

}  // namespace
