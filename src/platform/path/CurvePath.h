// A smooth 3D curve through points, open or closed, sampled by arc length.
// Cubic Bezier segments with control points placed so that the curve passes
// through every point in order with a continuous tangent. The path's normal
// is the horizontal right-hand side of the direction (world up × direction)
// turned by the global normals angle about the direction, right-handed about
// the direction of travel: at 90° a level stretch's normal points straight up.
// Where the direction is vertical the normal carries on from the stretch before.
//
// One point makes a path of length 0 that samples to that point; two make a
// straight segment (a closed pair goes there and back).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace eng {

enum class EndOfPath { Wrap = 0, BackAndForth = 1, Stop = 2 };

class CurvePath {
 public:
  CurvePath() = default;
  CurvePath(const std::vector<Vec3>& points, bool closed, float normalsAngleDegrees = 0.0f);

  bool empty() const { return samples_.empty(); }
  bool closed() const { return closed_; }
  float length() const { return length_; }
  const std::vector<Vec3>& points() const { return points_; }

  // In the path's own space.
  Vec3 PointAt(float distance, EndOfPath end) const;
  Vec3 DirectionAt(float distance, EndOfPath end) const;
  Vec3 NormalAt(float distance, EndOfPath end) const;
  // Forward axis (local +z) = direction, up axis (local +y) = normal; a unit
  // quaternion with w >= 0, so a level stretch heading +z with normals at 90°
  // gives the identity and one heading +x a yaw of +90°.
  Quat RotationAt(float distance, EndOfPath end) const;
  // Point and rotation at once (one lookup instead of two).
  void PoseAt(float distance, EndOfPath end, Vec3& point, Quat& rotation) const;
  // The same, starting the lookup at `hint`, the sample index of the caller's
  // previous pose, and leaving the new one there: a mover advances a little
  // each frame, so its next sample is one step away, if any.
  void PoseAt(float distance, EndOfPath end, Vec3& point, Quat& rotation, uint32_t& hint) const;
  // Distance along the path of the point closest to `point`.
  float ClosestDistance(const Vec3& point) const;
  // The fraction 0 … 1 that `distance` maps to under `end` (0 on a path of
  // length 0).
  float Fraction(float distance, EndOfPath end) const;
  // The box of every sample: each point and pose lies between two samples,
  // so inside it. False (and the box untouched) on an empty path.
  bool SampleBounds(Vec3& lo, Vec3& hi) const;

 private:
  struct Sample {
    Vec3 point;
    Vec3 direction;
    Vec3 normal;
    float distance;
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // the frame of direction and normal, kept for fast poses
  };
  // What a pose needs of a sample, packed so that the two ends of a step
  // share a cache line: poses are taken for every car in every frame.
  struct Pose {
    Vec3 point;
    float distance;
    Quat rotation;
  };
  void Blend(size_t i, float t, Vec3& point, Quat& rotation) const;
  // The sample at or before `distance`, with one after it (0 < distance < length).
  size_t StepAt(float distance) const;
  Sample Lerp(float distance) const;
  Vec3 LerpPoint(float distance) const;
  static Quat FrameRotation(const Sample& s);
  std::vector<Vec3> points_;
  std::vector<Sample> samples_;
  std::vector<Pose> poses_;  // samples_ as poses, one for one
  // Equal slices of the length, each with the last sample at or before its
  // start: a lookup is one jump and a step or two instead of a search.
  std::vector<unsigned> slices_;
  float sliceScale_ = 0.0f;  // slices per unit of distance
  float length_ = 0.0f;
  bool closed_ = false;
};

}  // namespace eng
