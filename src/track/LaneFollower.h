// Moves a vehicle along its lane's path at a signed speed every frame.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/path/PathHolder.h"

class LaneFollower : public eng::ComponentT<LaneFollower> {
 public:
  // Whether a pose in the lane's own frame waits for its first reader:
  // tests switch it off to show that nothing changes.
  static inline bool deferPoses = true;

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
  void PlaceDeferred() override;
  float distance() const { return distanceTravelled; }
  // How far along its drive a vehicle shows up when it is let onto a looping
  // lane, so that one race's traffic is not the next one's.
  void SetLead(float lead) { lead_ = lead; }

 private:
  void Place(float distance, eng::EndOfPath end);
  // The pose on a lane that shares the car's frame, from the lane's own
  // samples: it depends on the distance alone, so it may wait for a reader.
  void PlaceInFrame(const eng::PathHolder& path, float distance, eng::EndOfPath end);
  void OnPathChanged();
  float distanceTravelled = 0.0f;
  float lead_ = 0.0f;
  eng::Ref<eng::PathHolder> subscribed_;
  int subscription_ = 0;
  uint32_t sampleHint_ = 0;  // where the last pose was found on the lane
  // Whether the lane and the car's parent shared a frame, as of the two
  // objects and their placement versions named here: the segments never move
  // while their cars drive, so the answer holds from frame to frame.
  struct FrameCheck {
    const eng::Node* lane = nullptr;
    const eng::Node* parent = nullptr;
    // Held so that neither address can pass to a new object unnoticed.
    std::weak_ptr<const eng::Node> laneRef, parentRef;
    uint32_t laneVersion = 0, parentVersion = 0;
    bool same = false;
  };
  // The answer kept, checked inline: asked for every car every frame, it
  // is worked out again only when a placement version or an object changed.
  bool SameFrame(const eng::Node* lane, const eng::Node* parent) {
    if (!lane || !parent) return false;
    const FrameCheck& k = frameCheck_;
    if (k.lane == lane && k.parent == parent && k.laneVersion == lane->placementVersion() &&
        k.parentVersion == parent->placementVersion() && !k.laneRef.expired() && !k.parentRef.expired())
      return k.same;
    return CheckFrame(*lane, *parent);
  }
  bool CheckFrame(const eng::Node& lane, const eng::Node& parent);
  FrameCheck frameCheck_;
};
