#include "track/LaneFollower.h"

#include "platform/core/Node.h"
#include "platform/core/Time.h"

LaneFollower::LaneFollower(const LaneFollower& other)
    : eng::ComponentT<LaneFollower>(other),
      lanePath(other.lanePath),
      endOfPath(other.endOfPath),
      speed(other.speed),
      notFollowRotation(other.notFollowRotation),
      distanceTravelled(other.distanceTravelled) {
  // A copy steps on its own until a segment's loop takes it.
  steps_ = static_cast<uint8_t>(steps_ | kUpdateStep);
}

void LaneFollower::StepWith(LaneDriver& traffic) {
  // Already in the engine's list, it keeps its own step.
  if (isRunning()) return;
  traffic_ = &traffic;
  steps_ = static_cast<uint8_t>(steps_ & ~kUpdateStep);
}

void LaneFollower::Place(float distance, eng::EndOfPath end) {
  const eng::PathHolder* path = lanePath.get();
  if (!path) return;
  eng::Node& self = node();
  const eng::Node* lane = path->owner();
  const eng::Node* parent = self.parent();
  // A segment keeps its lanes and its cars in one frame of reference: there
  // the path's own samples are the car's local placement, with no
  // conversion per car and frame.
  // Whatever was put off is overwritten whole here.
  self.DropDeferred(*this);
  if (SameFrame(lane, parent)) {
    PlaceInFrame(*path, distance, end);
    return;
  }
  if (notFollowRotation) {
    self.SetPosition(path->PointAt(distance, end));
    return;
  }
  eng::Vec3 point;
  eng::Quat rotation;
  path->PoseAt(distance, end, point, rotation, sampleHint_);
  self.SetPlacement(point, rotation);
}

void LaneFollower::PlaceInFrame(const eng::PathHolder& path, float distance, eng::EndOfPath end) {
  if (notFollowRotation) {
    node().SetPositionInParent(path.path().PointAt(distance, end));
    return;
  }
  eng::Vec3 point;
  eng::Quat rotation;
  path.path().PoseAt(distance, end, point, rotation, sampleHint_);
  node().SetPlacementInParent(point, rotation);
}

void LaneFollower::PlaceDeferred() {
  if (const eng::PathHolder* path = lanePath.get())
    PlaceInFrame(*path, distanceTravelled, static_cast<eng::EndOfPath>(endOfPath));
}

bool SharedFrame::Check(const eng::Node& lane, const eng::Node& parent) {
  // A version is read after localToWorld(), while the object is clean: any
  // move of it or of its parents from then on makes it grow.
  same_ = lane.localToWorld() == parent.localToWorld();
  lane_ = &lane;
  parent_ = &parent;
  laneRef_ = lane.weak_from_this();
  parentRef_ = parent.weak_from_this();
  laneVersion_ = lane.placementVersion();
  parentVersion_ = parent.placementVersion();
  return same_;
}

void LaneFollower::OnSwitchOn() {
  // A vehicle let onto its lane shows up at once where its drive begins, not
  // where its hidden copy was made. Distance 0 of a looping lane is both of
  // its ends; a backwards vehicle drives away from the far one.
  const eng::PathHolder* path = lanePath.get();
  if (path && endOfPath == 0 && distanceTravelled == 0.0f && lead_ > 0.0f && lead_ < path->length()) {
    distanceTravelled = speed < 0.0f ? path->length() - lead_ : lead_;
    Place(distanceTravelled, eng::EndOfPath::Wrap);
  } else if (path && endOfPath == 0 && speed < 0.0f && distanceTravelled == 0.0f)
    Place(path->length(), eng::EndOfPath::Stop);
  else
    Place(distanceTravelled, static_cast<eng::EndOfPath>(endOfPath));
  // Switched on again after its start: the engine would step it again.
  if (started())
    if (LaneDriver* traffic = traffic_.get()) traffic->Join(*this);
}

void LaneFollower::OnSwitchOff() {
  if (LaneDriver* traffic = traffic_.get()) traffic->Leave(*this);
}

void LaneFollower::OnBeforeFirstFrame() {
  // From its first frame on the engine would step it.
  if (LaneDriver* traffic = traffic_.get()) traffic->Join(*this);
  eng::PathHolder* path = lanePath.get();
  if (!path) return;
  subscribed_ = path;
  eng::Ref<LaneFollower> self(this);
  subscription_ = path->Subscribe([self] {
    if (LaneFollower* f = self.get()) f->OnPathChanged();
  });
}

void LaneFollower::OnPathChanged() {
  if (eng::PathHolder* path = lanePath.get()) distanceTravelled = path->ClosestDistance(node().position());
}

void LaneFollower::OnFrame() { Step(eng::FrameSeconds()); }

void LaneFollower::OnTeardown() {
  if (LaneDriver* traffic = traffic_.get()) traffic->Leave(*this);
  // A pose put off is written while the lane is still there.
  if (node().deferredPlacer() == this) {
    node().DropDeferred(*this);
    PlaceDeferred();
  }
  if (eng::PathHolder* path = subscribed_.get()) path->Unsubscribe(subscription_);
  subscribed_.reset();
  subscription_ = 0;
}
