// Moves a vehicle along its lane's path at a signed speed every frame.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/path/PathHolder.h"

class LaneFollower : public eng::ComponentT<LaneFollower> {
 public:
  eng::Ref<eng::PathHolder> lanePath;
  int endOfPath = 0;  // 0 wrap, 1 back and forth, 2 stop
  float speed = 5.0f;
  bool notFollowRotation = false;

  LaneFollower() = default;
  // A copy follows the same lane but holds no subscription of its own yet.
  LaneFollower(const LaneFollower& other);

  void OnSwitchOn() override;
  void OnBeforeFirstFrame() override;
  void OnFrame() override;
  void OnTeardown() override;
  float distance() const { return distanceTravelled; }

 private:
  void Place(float distance, eng::EndOfPath end);
  void OnPathChanged();
  float distanceTravelled = 0.0f;
  eng::Ref<eng::PathHolder> subscribed_;
  int subscription_ = 0;
  uint32_t sampleHint_ = 0;  // where the last pose was found on the lane
};
