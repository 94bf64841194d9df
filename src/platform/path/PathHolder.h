// The path component: holds a CurvePath in its object's local space and
// samples it in world space through the object's current placement, so moving
// the object moves the path. Installing a new path notifies the subscribers.
//
// Distances are measured along the stored curve; on an object of unit scale
// (every path object of the game) they are world units.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/path/CurvePath.h"

namespace eng {

class PathHolder : public ComponentT<PathHolder> {
 public:
  PathHolder() = default;
  // A copy carries the path but none of the subscribers: they belong to
  // components of the original.
  PathHolder(const PathHolder& other);

  // Installs `path`, whose points are in world space: they are stored
  // relative to this object's placement at this moment.
  void SetWorldPath(const std::vector<Vec3>& worldPoints, bool closed, float normalsAngleDegrees);
  // Installs a path given in this object's local space.
  void SetLocalPath(CurvePath path);

  const CurvePath& path() const { return path_; }
  bool hasPath() const { return !path_.empty(); }
  // Grows with every path installed.
  uint32_t revision() const { return revision_; }
  float length() const;

  // World space, through the object's placement now. Rotations are unit
  // quaternions with w >= 0.
  Vec3 PointAt(float distance, EndOfPath end) const;
  Quat RotationAt(float distance, EndOfPath end) const;
  // World point and rotation at once.
  void PoseAt(float distance, EndOfPath end, Vec3& point, Quat& rotation) const;
  // The same with the caller's lookup hint (see CurvePath::PoseAt).
  void PoseAt(float distance, EndOfPath end, Vec3& point, Quat& rotation, uint32_t& hint) const;
  float ClosestDistance(const Vec3& worldPoint) const;

  // Runs `fn` after every installed path; returns an id for Unsubscribe.
  int Subscribe(std::function<void()> fn);
  void Unsubscribe(int id);

 private:
  CurvePath path_;
  std::vector<std::pair<int, std::function<void()>>> subscribers_;
  int nextSubscriber_ = 1;
  uint32_t revision_ = 0;
};

}  // namespace eng
