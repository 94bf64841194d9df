// The base of everything that travels along a prepared route: a path, a
// distance along it and a speed. One movement step advances the distance by
// speed × the frame's game time and puts the object at that distance, facing
// along the path. Controllers drive any mover through the four virtual
// operations; trigger-volume entries are forwarded to `Trigger`.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/path/PathHolder.h"

namespace eng {
class HitBox;
}

class ObjectMovement : public eng::ComponentT<ObjectMovement> {
 public:
  float speed = 2.0f;
  eng::Ref<eng::PathHolder> path;
  int endOfPath = 0;  // 0 wrap, 1 back and forth, 2 stop
  float distanceTravelled = 0.0f;
  // While false the path step leaves the rotation alone (riding a raft, the
  // winner's finish pose).
  bool followRotation = true;

  virtual void Move() {}
  virtual void Stop() {}
  virtual void Respawn() {}
  virtual void Trigger(eng::HitBox& other) { (void)other; }

  // One movement step; does nothing while no path is set.
  void MovePath();

  void OnVolumeEntered(eng::HitBox& other) override { Trigger(other); }

  // The yaw of a path rotation: the heading of its forward axis on the ground
  // (+z is 0, +x is +90°).
  static float HeadingYaw(const eng::Quat& pathRotation);
};
