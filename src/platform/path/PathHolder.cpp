// The path lives in the object's local space and every sample goes through the
// object's placement of the moment, so a path object that is moved (a bot's
// copy shifted sideways) carries its whole curve along without a rebuild.
#include "platform/path/PathHolder.h"

#include <algorithm>

#include "platform/core/Node.h"

namespace eng {

PathHolder::PathHolder(const PathHolder& other) : ComponentT<PathHolder>(other), path_(other.path_) {}

void PathHolder::SetWorldPath(const std::vector<Vec3>& worldPoints, bool closed, float normalsAngleDegrees) {
  std::vector<Vec3> local;
  local.reserve(worldPoints.size());
  for (const Vec3& p : worldPoints) local.push_back(owner() ? owner()->ToLocalPoint(p) : p);
  SetLocalPath(CurvePath(local, closed, normalsAngleDegrees));
}

void PathHolder::SetLocalPath(CurvePath path) {
  path_ = std::move(path);
  ++revision_;
  // A subscriber may unsubscribe itself or another one, or subscribe anew,
  // while being told: walk a snapshot and skip whoever has left meanwhile.
  const auto snapshot = subscribers_;
  for (const auto& [id, fn] : snapshot) {
    const bool stillThere = std::any_of(subscribers_.begin(), subscribers_.end(),
                                        [id = id](const auto& s) { return s.first == id; });
    if (stillThere) fn();
  }
}

float PathHolder::length() const { return path_.length(); }

Vec3 PathHolder::PointAt(float distance, EndOfPath end) const {
  const Vec3 local = path_.PointAt(distance, end);
  return owner() ? owner()->ToWorldPoint(local) : local;
}

void PathHolder::PoseAt(float distance, EndOfPath end, Vec3& point, Quat& rotation) const {
  uint32_t hint = 0;
  PoseAt(distance, end, point, rotation, hint);
}

void PathHolder::PoseAt(float distance, EndOfPath end, Vec3& point, Quat& rotation, uint32_t& hint) const {
  Vec3 p;
  Quat local;
  path_.PoseAt(distance, end, p, local, hint);
  if (!owner()) {
    point = p;
    rotation = local;
    return;
  }
  point = owner()->ToWorldPoint(p);
  Quat q = glm::normalize(owner()->rotation() * local);
  if (q.w < 0.0f) q = -q;
  rotation = q;
}

Quat PathHolder::RotationAt(float distance, EndOfPath end) const {
  const Quat local = path_.RotationAt(distance, end);
  Quat q = owner() ? glm::normalize(owner()->rotation() * local) : local;
  if (q.w < 0.0f) q = -q;  // the same sign convention as the path's own
  return q;
}

float PathHolder::ClosestDistance(const Vec3& worldPoint) const {
  return path_.ClosestDistance(owner() ? owner()->ToLocalPoint(worldPoint) : worldPoint);
}

int PathHolder::Subscribe(std::function<void()> fn) {
  const int id = nextSubscriber_++;
  subscribers_.emplace_back(id, std::move(fn));
  return id;
}

void PathHolder::Unsubscribe(int id) {
  std::erase_if(subscribers_, [id](const auto& s) { return s.first == id; });
}

}  // namespace eng
