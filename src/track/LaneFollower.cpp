#include "track/LaneFollower.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

LaneFollower::LaneFollower(const LaneFollower& other)
    : eng::ComponentT<LaneFollower>(other),
      lanePath(other.lanePath),
      endOfPath(other.endOfPath),
      speed(other.speed),
      notFollowRotation(other.notFollowRotation),
      distanceTravelled(other.distanceTravelled) {}

void LaneFollower::Place(float distance, eng::EndOfPath end) {
  const eng::PathCreator* creator = lanePath.get();
  if (!creator) return;
  eng::GameObject& self = gameObject();
  const eng::GameObject* laneObject = creator->owner();
  const eng::GameObject* parent = self.parent();
  // A segment keeps its cars and its lanes in one frame of reference; there
  // the path's own samples are the car's local placement, with no world
  // conversion (a matrix inverse) per car and frame.
  if (!laneObject || !parent || laneObject->localToWorld() != parent->localToWorld()) {
    self.SetPosition(creator->PointAt(distance, end));
    if (!notFollowRotation) self.SetRotation(creator->RotationAt(distance, end));
    return;
  }
  const eng::BezierPath& path = creator->path();
  if (path.points().size() == 2) {
    // A straight lane is a line walked at an even pace, facing one way.
    self.SetLocalPosition(glm::mix(path.points()[0], path.points()[1], path.Fraction(distance, end)));
    if (notFollowRotation) return;
    if (facingOf_ != creator || facingLength_ != path.length()) {
      facing_ = path.RotationAt(0.0f, eng::EndOfPath::Stop);
      facingOf_ = creator;
      facingLength_ = path.length();
    }
    self.SetLocalRotation(facing_);
    return;
  }
  self.SetLocalPosition(path.PointAt(distance, end));
  if (notFollowRotation) return;
  // On a level bend the facing is a turn about the vertical alone, which the
  // heading gives without the path's whole orientation frame.
  const eng::Vec3 heading = path.DirectionAt(distance, end);
  if (std::abs(heading.y) < 1e-4f && heading.z > -0.999f)
    self.SetLocalRotation(glm::normalize(eng::Quat(1.0f + heading.z, 0.0f, heading.x, 0.0f)));
  else
    self.SetLocalRotation(path.RotationAt(distance, end));
}

void LaneFollower::OnEnable() {
  // A vehicle let onto its lane shows up at once where its drive begins, not
  // where its hidden copy was made. Distance 0 of a looping lane is both of
  // its ends; a backwards vehicle drives away from the far one.
  const eng::PathCreator* path = lanePath.get();
  if (path && endOfPath == 0 && speed < 0.0f && distanceTravelled == 0.0f)
    Place(path->length(), eng::EndOfPath::Stop);
  else
    Place(distanceTravelled, static_cast<eng::EndOfPath>(endOfPath));
}

void LaneFollower::Start() {
  eng::PathCreator* path = lanePath.get();
  if (!path) return;
  subscribed_ = path;
  eng::Ref<LaneFollower> self(this);
  subscription_ = path->Subscribe([self] {
    if (LaneFollower* f = self.get()) f->OnPathChanged();
  });
}

void LaneFollower::OnPathChanged() {
  facingOf_ = nullptr;
  if (eng::PathCreator* path = lanePath.get())
    distanceTravelled = path->ClosestDistance(gameObject().position());
}

void LaneFollower::Update() {
  if (!lanePath) return;
  distanceTravelled += speed * eng::DeltaTime();
  Place(distanceTravelled, static_cast<eng::EndOfPath>(endOfPath));
}

void LaneFollower::OnDestroy() {
  if (eng::PathCreator* path = subscribed_.get()) path->Unsubscribe(subscription_);
  subscribed_.reset();
  subscription_ = 0;
}
