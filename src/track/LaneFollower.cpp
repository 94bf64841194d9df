#include "track/LaneFollower.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

LaneFollower::LaneFollower(const LaneFollower& other)
    : eng::ComponentT<LaneFollower>(other),
      lanePath(other.lanePath),
      endOfPath(other.endOfPath),
      speed(other.speed),
      notFollowRotation(other.notFollowRotation),
      distanceTravelled(other.distanceTravelled) {}

void LaneFollower::Place() {
  eng::PathCreator* path = lanePath.get();
  if (!path) return;
  const auto end = static_cast<eng::EndOfPath>(endOfPath);
  gameObject().SetPosition(path->PointAt(distanceTravelled, end));
  if (!notFollowRotation) gameObject().SetRotation(path->RotationAt(distanceTravelled, end));
}

void LaneFollower::OnEnable() {
  // A vehicle let onto its lane shows up where it is on the path at once,
  // not where its hidden copy was made, before its first path step.
  Place();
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
  if (eng::PathCreator* path = lanePath.get())
    distanceTravelled = path->ClosestDistance(gameObject().position());
}

void LaneFollower::Update() {
  if (!lanePath) return;
  distanceTravelled += speed * eng::DeltaTime();
  Place();
}

void LaneFollower::OnDestroy() {
  if (eng::PathCreator* path = subscribed_.get()) path->Unsubscribe(subscription_);
  subscribed_.reset();
  subscription_ = 0;
}
