// Keeping a subject in sight: a wall moving across the line from the camera
// fades as one group, early enough that the subject's point stays seen, and
// comes back once it has passed; a neighbour outside the group stays solid;
// the ground probe finds the top of what stands under it; a mover (another
// runner) fades whole and early when a part of it swings across the line
// while its feet stay put, and a fade someone else sets on it (a blink)
// combines with the see-through; a subject behind the camera has nothing in
// its way; a vehicle whose collider keeps to a stretch of the track far from
// the lines is never placed for the test, and one whose stretch crosses them
// still fades.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/SightKeeper.h"
#include "platform/core/Visual.h"
#include "platform/physics/HitBox.h"
#include "support/Harness.h"

namespace {

struct Scene {
  eng::Node& camera = eng::NewObject("camera");
  eng::Node& subject = eng::NewObject("subject");
  eng::SightKeeper& sight = camera.AddComponent<eng::SightKeeper>();
  eng::Node& wall = eng::NewObject("wall");
  eng::Visual& face = wall.AddComponent<eng::Visual>();
  eng::Visual& cap = wall.AddComponent<eng::Visual>();   // same group as the face
  eng::Visual& post = wall.AddComponent<eng::Visual>();  // alone, off to the side
  Scene() {
    camera.SetPositionInParent({0, 5, -5});
    sight.subject = &subject;
    sight.points = {{&subject, {0, 1, 0}}};
    // The wall stands well off the line at first; it is 1 wide, 4 tall, halfway along.
    face.size = {1, 4, 0.2f};
    cap.offset = {0, 2.1f, 0};
    cap.size = {1, 0.2f, 0.2f};
    face.fadeGroup = cap.fadeGroup = 1;
    post.offset = {-3, 0, 0};
    post.size = {0.2f, 3, 0.2f};
    wall.SetPositionInParent({-4, 1.5f, -2.5f});
  }
};

TEST(SightKeeperTest, WhatCrossesTheLineFadesAsOneInTimeAndComesBack) {
  test::Harness h;
  Scene s;
  h.Frames(2);
  EXPECT_FLOAT_EQ(s.sight.visibleFraction(), 1.0f);
  EXPECT_FALSE(s.sight.covered());
  EXPECT_FLOAT_EQ(s.face.fade, 1.0f);

  // Across at 3 units a second: it covers the point after about a second.
  float lowest = 1.0f, faded = 1.0f;
  bool wasCovered = false;
  for (int f = 0; f < 90; ++f) {
    s.wall.SetPositionInParent(s.wall.positionInParent() + eng::Vec3(3.0f / 60.0f, 0, 0));
    h.Frames(1);
    lowest = std::min(lowest, s.sight.visibleFraction());
    wasCovered = wasCovered || s.sight.covered();
    faded = std::min(faded, s.face.fade);
    EXPECT_FLOAT_EQ(s.face.fade, s.cap.fade) << "frame " << f;
  }
  EXPECT_TRUE(wasCovered);
  EXPECT_FLOAT_EQ(lowest, 1.0f) << "the fade began too late";
  EXPECT_FLOAT_EQ(faded, s.sight.seeThroughAlpha);
  EXPECT_FLOAT_EQ(s.post.fade, 1.0f) << "a shape outside the group faded with it";

  // A solid wall parked on the line, with the fade held off, hides the point.
  s.wall.SetPositionInParent({0, 1.5f, -2.5f});
  s.sight.fadeInSeconds = 1e6f;
  s.sight.fadeOutSeconds = 1e-3f;
  s.wall.SetPositionInParent({30, 1.5f, -2.5f});
  h.Frames(6);
  EXPECT_FLOAT_EQ(s.face.fade, 1.0f);
  s.wall.SetPositionInParent({0, 1.5f, -2.5f});
  h.Frames(6);  // the lines are tested every sixth frame
  EXPECT_FLOAT_EQ(s.sight.visibleFraction(), 0.0f);

  // Gone from the line, it is solid again within its fade-out time.
  s.sight.fadeInSeconds = 0.15f;
  s.sight.fadeOutSeconds = 0.3f;
  h.Frames(20);
  s.wall.SetPositionInParent({30, 1.5f, -2.5f});
  h.Frames(14);
  EXPECT_LT(s.face.fade, 1.0f);
  h.Frames(10);
  EXPECT_FLOAT_EQ(s.face.fade, 1.0f);
  EXPECT_FLOAT_EQ(s.cap.fade, 1.0f);
}

TEST(SightKeeperTest, TheProbeFindsTheTopOfWhatItStandsOver) {
  test::Harness h;
  Scene s;
  auto& raft = eng::NewObject("raft");
  raft.SetPositionInParent({0, -0.3f, 0});
  raft.AddComponent<eng::Visual>().size = {2, 0.2f, 2};  // top at -0.2
  auto& hips = eng::NewObject("hips", &s.subject);
  hips.SetPositionInParent({0, 0.4f, 0});
  s.sight.groundProbe = &hips;
  h.Frames(6);
  EXPECT_NEAR(s.sight.groundHeight(), -0.2f, 1e-5f);
  // Off the raft, over nothing: the probe's own height.
  s.subject.SetPositionInParent({5, 0, 0});
  h.Frames(6);
  EXPECT_NEAR(s.sight.groundHeight(), 0.4f, 1e-5f);
}

TEST(SightKeeperTest, AMoverFadesWholeBeforeItsFallingHeadCrossesTheLine) {
  test::Harness h;
  Scene s;
  s.wall.SetPositionInParent({30, 1.5f, -2.5f});
  // A runner beside the subject, clear of the line; knocked over, its head
  // falls sideways onto the line at 7 m/s, too close for the look-ahead
  // alone.
  auto& runner = eng::NewObject("runner");
  runner.SetPositionInParent({1.4f, 0, -0.3f});
  auto& legs = eng::NewObject("legs", &runner);
  legs.SetPositionInParent({0, 0.5f, 0});
  eng::Visual& legShape = legs.AddComponent<eng::Visual>();
  legShape.size = {0.3f, 1.0f, 0.3f};
  auto& head = eng::NewObject("head", &runner);
  head.SetPositionInParent({0, 1.3f, 0});
  eng::Visual& headShape = head.AddComponent<eng::Visual>();
  headShape.size = {0.4f, 0.4f, 0.4f};
  s.sight.movers = {&runner};
  h.Frames(4);
  EXPECT_FLOAT_EQ(headShape.fade, 1.0f) << "a runner standing clear faded";

  float lowest = 1.0f;
  int coveredFrames = 0;
  for (int f = 0; f < 40; ++f) {
    if (head.position().x > 0.0f) head.SetPositionInParent(head.positionInParent() - eng::Vec3(7.0f / 60.0f, 0, 0));
    h.Frames(1);
    lowest = std::min(lowest, s.sight.visibleFraction());
    coveredFrames += s.sight.covered() ? 1 : 0;
    ASSERT_FLOAT_EQ(legShape.fade, headShape.fade) << "the runner did not fade as one, frame " << f;
  }
  EXPECT_GT(coveredFrames, 0) << "the head never came onto the line";
  EXPECT_FLOAT_EQ(lowest, 1.0f) << "the fall was not seen coming";
  EXPECT_FLOAT_EQ(headShape.fade, s.sight.seeThroughAlpha);

  // A blink on the legs: its dimming multiplies the see-through, and once it
  // stops the legs take the runner's level again.
  for (int f = 0; f < 3; ++f) {
    legShape.fade = 0.5f;
    h.Frames(1);
    EXPECT_FLOAT_EQ(legShape.fade, 0.5f * headShape.fade);
  }
  h.Frames(1);
  EXPECT_FLOAT_EQ(legShape.fade, headShape.fade);
}

TEST(SightKeeperTest, ASubjectBehindTheCameraHasNothingInItsWay) {
  test::Harness h;
  Scene s;
  s.sight.fadeOutSeconds = 1e-3f;
  s.wall.SetPositionInParent({0, 1.5f, -2.5f});  // on the line
  h.Frames(6);
  ASSERT_TRUE(s.sight.covered());
  // Turned round (the camera shows the winner ahead): the wall is behind it
  // too, and nothing the camera sees stands between.
  s.camera.SetRotationInParent(eng::YawQuat(eng::kPi));
  h.Frames(12);
  EXPECT_FALSE(s.sight.covered());
  EXPECT_FLOAT_EQ(s.sight.visibleFraction(), 1.0f);
  EXPECT_FLOAT_EQ(s.face.fade, 1.0f);
}

// Drives its object along x and puts off the pose until someone reads it,
// as traffic does; counts the poses it was made to write.
class Drive : public eng::ComponentT<Drive> {
 public:
  eng::Vec3 at{0.0f};
  float speed = 3.0f;
  int posed = 0;
  void OnFrame() override {
    at.x += speed / 60.0f;
    node().DeferPlacement(*this);
  }
  void PlaceDeferred() override {
    ++posed;
    node().SetPositionInParent(at);
  }
};

eng::Visual& AddCar(eng::Node& car, Drive& drive, eng::Vec3 at, bool promise) {
  drive.at = at;
  car.SetPositionInParent(at);
  auto& box = car.AddComponent<eng::HitBox>();
  box.size = {2, 1, 1};
  box.hasReach = promise;
  box.reachLow = at.z - 1.0f;
  box.reachHigh = at.z + 1.0f;
  auto& body = eng::NewObject("body", &car);
  auto& shape = body.AddComponent<eng::Visual>();
  shape.size = {2, 1, 1};
  return shape;
}

TEST(SightKeeperTest, AVehicleOnAStretchFarFromTheLinesIsNotPlacedForThem) {
  test::Harness h;
  Scene s;
  s.wall.SetPositionInParent({30, 1.5f, -2.5f});
  // Two cars far down the track, one with its collider's promise, one without.
  auto& far = eng::NewObject("far");
  auto& farDrive = far.AddComponent<Drive>();
  AddCar(far, farDrive, {-10, 0.5f, 21}, true);
  auto& loose = eng::NewObject("loose");
  auto& looseDrive = loose.AddComponent<Drive>();
  AddCar(loose, looseDrive, {-10, 0.5f, 25}, false);
  h.Frames(30);
  const int farBefore = farDrive.posed, looseBefore = looseDrive.posed;
  h.Frames(60);
  EXPECT_EQ(farDrive.posed, farBefore) << "a car kept far by its stretch was placed to be tested";
  EXPECT_GT(looseDrive.posed, looseBefore) << "the car without a promise was never tested (the check proves nothing)";

  // A car whose stretch crosses the lines is tested as it comes: it crosses
  // the line where it is 3 high, at z -2.5, and fades on the way.
  auto& near = eng::NewObject("near");
  auto& nearDrive = near.AddComponent<Drive>();
  eng::Visual& nearShape = AddCar(near, nearDrive, {-8, 3, -2.5f}, true);
  float lowest = 1.0f, faded = 1.0f;
  for (int f = 0; f < 200; ++f) {
    h.Frames(1);
    lowest = std::min(lowest, s.sight.visibleFraction());
    faded = std::min(faded, nearShape.fade);
  }
  EXPECT_GT(near.position().x, 1.0f) << "the car never crossed the line";
  EXPECT_FLOAT_EQ(faded, s.sight.seeThroughAlpha);
  EXPECT_FLOAT_EQ(lowest, 1.0f);
}

}  // namespace
