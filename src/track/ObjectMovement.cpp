#include "track/ObjectMovement.h"

#include <cmath>

#include "platform/core/Node.h"
#include "platform/core/Time.h"

float ObjectMovement::HeadingYaw(const eng::Quat& pathRotation) {
  const eng::Vec3 forward = pathRotation * eng::Vec3(0, 0, 1);
  if (std::abs(forward.x) < 1e-6f && std::abs(forward.z) < 1e-6f) return 0.0f;
  return std::atan2(forward.x, forward.z);
}

void ObjectMovement::MovePath() {
  eng::PathHolder* p = path.get();
  if (!p || !p->hasPath()) return;
  distanceTravelled += speed * eng::FrameSeconds();
  const auto end = static_cast<eng::EndOfPath>(endOfPath);
  if (!followRotation) {
    node().SetPosition(p->PointAt(distanceTravelled, end));
    return;
  }
  eng::Vec3 point;
  eng::Quat rotation;
  p->PoseAt(distanceTravelled, end, point, rotation);
  // A pure yaw towards where the path heads, so a runner on a curve faces
  // where it runs.
  node().SetPlacement(point, eng::YawQuat(HeadingYaw(rotation)));
}
