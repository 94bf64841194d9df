// The path lives in the object's local space and every sample goes through the
// object's placement of the moment, so a path object that is moved (a bot's
// copy shifted sideways) carries its whole curve along without a rebuild.
#include "platform/path/PathCreator.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace eng {

PathCreator::PathCreator(const PathCreator& other)
    : ComponentT<PathCreator>(other), path_(other.path_) {}

void PathCreator::SetWorldPath(const std::vector<Vec3>& worldPoints, bool closed,
                               float normalsAngleDegrees) {
  std::vector<Vec3> local;
  local.reserve(worldPoints.size());
  for (const Vec3& p : worldPoints) local.push_back(owner() ? owner()->InverseTransformPoint(p) : p);
  SetLocalPath(BezierPath(local, closed, normalsAngleDegrees));
}

void PathCreator::SetLocalPath(BezierPath path) {
  path_ = std::move(path);
  // A subscriber may unsubscribe itself or another one, or subscribe anew,
  // while being told: walk a snapshot and skip whoever has left meanwhile.
  const auto snapshot = subscribers_;
  for (const auto& [id, fn] : snapshot) {
    const bool stillThere = std::any_of(subscribers_.begin(), subscribers_.end(),
                                        [id = id](const auto& s) { return s.first == id; });
    if (stillThere) fn();
  }
}

float PathCreator::length() const { return path_.length(); }

Vec3 PathCreator::PointAt(float distance, EndOfPath end) const {
  const Vec3 local = path_.PointAt(distance, end);
  return owner() ? owner()->TransformPoint(local) : local;
}

void PathCreator::PoseAt(float distance, EndOfPath end, Vec3& point, Quat& rotation) const {
  Vec3 p;
  Quat local;
  path_.PoseAt(distance, end, p, local);
  if (!owner()) {
    point = p;
    rotation = local;
    return;
  }
  point = owner()->TransformPoint(p);
  Quat q = glm::normalize(owner()->rotation() * local);
  if (q.w < 0.0f) q = -q;
  rotation = q;
}

Quat PathCreator::RotationAt(float distance, EndOfPath end) const {
  const Quat local = path_.RotationAt(distance, end);
  Quat q = owner() ? glm::normalize(owner()->rotation() * local) : local;
  if (q.w < 0.0f) q = -q;  // the same sign convention as the path's own
  return q;
}

float PathCreator::ClosestDistance(const Vec3& worldPoint) const {
  return path_.ClosestDistance(owner() ? owner()->InverseTransformPoint(worldPoint) : worldPoint);
}

int PathCreator::Subscribe(std::function<void()> fn) {
  const int id = nextSubscriber_++;
  subscribers_.emplace_back(id, std::move(fn));
  return id;
}

void PathCreator::Unsubscribe(int id) {
  std::erase_if(subscribers_, [id](const auto& s) { return s.first == id; });
}

}  // namespace eng
