// Moves a vehicle along its lane's path at a signed speed every frame.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/path/PathHolder.h"

class LaneFollower;

// What drives a segment's cars in one loop (LaneTraffic): a car tells it
// when it starts and stops being driven, and needs to know no more of it.
class LaneDriver : public eng::Component {
 public:
  virtual void Join(LaneFollower& car) = 0;
  virtual void Leave(const LaneFollower& car) = 0;
};

// Whether a lane and a car's parent share a frame, as of the two objects and
// their placement versions named here: the segments never move while their
// cars drive, so the answer holds from frame to frame. Checked inline: asked
// for every car every frame, it is worked out again only when a placement
// version or an object changed.
class SharedFrame {
 public:
  bool Holds(const eng::Node* lane, const eng::Node* parent) {
    if (!lane || !parent) return false;
    if (lane_ == lane && parent_ == parent && laneVersion_ == lane->placementVersion() &&
        parentVersion_ == parent->placementVersion() && !laneRef_.expired() && !parentRef_.expired())
      return same_;
    return Check(*lane, *parent);
  }

 private:
  bool Check(const eng::Node& lane, const eng::Node& parent);
  const eng::Node* lane_ = nullptr;
  const eng::Node* parent_ = nullptr;
  // Held so that neither address can pass to a new object unnoticed.
  std::weak_ptr<const eng::Node> laneRef_, parentRef_;
  uint32_t laneVersion_ = 0, parentVersion_ = 0;
  bool same_ = false;
};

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
  void OnSwitchOff() override;
  void OnTeardown() override;
  void PlaceDeferred() override;

  // One frame's drive along the lane, `seconds` of game time.
  void Step(float seconds) {
    const eng::PathHolder* path = lanePath.get();
    if (!path) return;
    distanceTravelled += speed * seconds;
    // Most of the traffic is far from anything that looks at it: on a lane in
    // its own frame the pose waits until the car's placement is read (by the
    // physics near a runner, a bot, the pilot, the picture), and a car nobody
    // reads costs no pose at all.
    eng::Node& self = node();
    if (deferPoses && SameFrame(path->owner(), self.parent())) {
      self.DeferPlacement(*this);
      return;
    }
    Place(distanceTravelled, static_cast<eng::EndOfPath>(endOfPath));
  }
  // Hands this car's per-frame step to its segment's loop. Only before the
  // car first goes live: the engine's lists keep the steps a component had
  // when it went live.
  void StepWith(LaneDriver& traffic);
  // The drive of a car whose lane and parent the caller found in one frame
  // (SharedFrame), with poses put off: the step above, less its checks.
  void StepInFrame(float seconds) {
    distanceTravelled += speed * seconds;
    node().DeferPlacement(*this);
  }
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
  eng::Ref<LaneDriver> traffic_;
  eng::Ref<eng::PathHolder> subscribed_;
  int subscription_ = 0;
  uint32_t sampleHint_ = 0;  // where the last pose was found on the lane
  bool SameFrame(const eng::Node* lane, const eng::Node* parent) { return frameCheck_.Holds(lane, parent); }
  SharedFrame frameCheck_;
};
