// The path component: holds a BezierPath in its object's local space and
// samples it in world space through the object's current placement, so moving
// the object moves the path. Installing a new path notifies the subscribers.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/path/BezierPath.h"

namespace eng {

class PathCreator : public ComponentT<PathCreator> {
 public:
  // Installs `path`, whose points are in world space: they are stored
  // relative to this object's placement at this moment.
  void SetWorldPath(const std::vector<Vec3>& worldPoints, bool closed, float normalsAngleDegrees);
  // Installs a path given in this object's local space.
  void SetLocalPath(BezierPath path);

  const BezierPath& path() const { return path_; }
  bool hasPath() const { return !path_.empty(); }
  float length() const;

  Vec3 PointAt(float distance, EndOfPath end) const;
  Quat RotationAt(float distance, EndOfPath end) const;
  float ClosestDistance(const Vec3& worldPoint) const;

  // Runs `fn` after every installed path; returns an id for Unsubscribe.
  int Subscribe(std::function<void()> fn);
  void Unsubscribe(int id);

 private:
  BezierPath path_;
  std::vector<std::pair<int, std::function<void()>>> subscribers_;
  int nextSubscriber_ = 1;
};

}  // namespace eng
