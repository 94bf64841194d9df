#include "track/TrafficMap.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/HitBox.h"
#include "platform/physics/PhysicsWorld.h"
#include "track/LaneFollower.h"

namespace {

// Room for rounding: a car's world position is made by another chain of
// products than the lane's samples are here.
float Slack(float low, float high) { return 0.01f + 1e-5f * std::max(std::abs(low), std::abs(high)); }

}  // namespace

TrafficMap& TrafficMap::Of(eng::Engine& engine) {
  TrafficMap& map = engine.GetSystem<TrafficMap>();
  if (!map.engine_) {
    map.engine_ = &engine;
    engine.GetSystem<eng::PhysicsWorld>().beforeStep = [&map] { map.Refresh(); };
  }
  return map;
}

std::vector<TrafficMap::Stretch>::const_iterator TrafficMap::FirstFrom(float low) const {
  return std::lower_bound(stretches_.begin(), stretches_.end(), low,
                          [](const Stretch& s, float z) { return s.low < z; });
}

void TrafficMap::Refresh() {
  eng::Engine& engine = engine_ ? *engine_ : eng::Engine::Get();
  const uint64_t changes = engine.TagChanges("Car");
  const uint64_t frame = engine.clock.frameCount();
  // The lanes are looked at once a frame: segments stand still while raced.
  if (built_ && changes == tagChanges_ && (frame == checkedFrame_ || StillHolds())) {
    checkedFrame_ = frame;
    return;
  }
  // Only cars joined or left: what was worked out for the lanes and the
  // cars still there holds if nothing watched moved and nothing changed
  // parents.
  Rebuild(engine, built_ && parentChanges_ == eng::Node::ParentChanges() && StillHolds());
  parentChanges_ = eng::Node::ParentChanges();
  tagChanges_ = changes;
  checkedFrame_ = frame;
  built_ = true;
}

bool TrafficMap::StillHolds() const {
  for (const Watched& w : watched_)
    if (w.ref.expired() || w.node->placementVersion() != w.version) return false;
  for (const WatchedLane& l : lanes_)
    if (l.lane.get() != l.raw || l.raw->revision() != l.revision) return false;
  return true;
}

void TrafficMap::Watch(const eng::Node& node) {
  if (!watchedSet_.insert(&node).second) return;
  // A version holds only as read while the object is clean.
  node.localToWorld();
  watched_.push_back({&node, node.weak_from_this(), node.placementVersion()});
}

bool TrafficMap::LaneSpan(const eng::PathHolder& lane, float& low, float& high) {
  // A lane stays where it was, and so do its bounds, while every watched
  // object holds: the lane's owner is watched once its bounds are known.
  auto [entry, fresh] = laneBounds_.try_emplace(&lane, LaneBounds{false, 0.0f, 0.0f});
  if (!fresh) {
    low = entry->second.low;
    high = entry->second.high;
    return entry->second.known;
  }
  eng::Vec3 lo, hi;
  const eng::Node* owner = lane.owner();
  if (!owner || !lane.path().SampleBounds(lo, hi)) {
    // Without an owner or samples the lane is not watched, so nothing
    // would tell when that changes: it is asked again next time.
    laneBounds_.erase(entry);
    return false;
  }
  const eng::Mat4& m = owner->localToWorld();
  low = std::numeric_limits<float>::max();
  high = std::numeric_limits<float>::lowest();
  for (int corner = 0; corner < 8; ++corner) {
    const eng::Vec3 p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
    const float z = (m * eng::Vec4(p, 1.0f)).z;
    low = std::min(low, z);
    high = std::max(high, z);
  }
  Watch(*owner);
  lanes_.push_back({eng::Ref<eng::PathHolder>(const_cast<eng::PathHolder*>(&lane)), &lane, lane.revision()});
  entry->second = {true, low, high};
  return true;
}

float TrafficMap::Offset(const eng::Node& car, const eng::Node& root) {
  if (&car == &root) return 0.0f;
  // Kept for the object it was made for, under the same vehicle: both stay
  // as they were while the watched objects hold and no parent changed.
  auto [entry, fresh] = carReach_.try_emplace(&car, CarReach{});
  CarReach& reach = entry->second;
  if (fresh || reach.ref.expired() || reach.root != &root) {
    reach.ref = car.weak_from_this();
    reach.root = &root;
    reach.offset = eng::Distance(car.position(), root.position());
  }
  return reach.offset;
}

void TrafficMap::Rebuild(eng::Engine& engine, bool placementsHeld) {
  stretches_.clear();
  unbounded_.clear();
  widest_ = 0.0f;
  if (!placementsHeld) {
    watched_.clear();
    lanes_.clear();
    watchedSet_.clear();
    laneBounds_.clear();
    carReach_.clear();
  }
  const std::vector<eng::Node*>& cars = engine.AllTagged("Car");
  // The entries of cars long gone are let go now and then.
  if (carReach_.size() > 2 * cars.size() + 64) carReach_.clear();
  for (eng::Node* car : cars) {
    eng::Node* root = car;
    const LaneFollower* follower = car->GetComponent<LaneFollower>();
    if (!follower && car->parent()) {
      root = car->parent();
      follower = root->GetComponent<LaneFollower>();
    }
    const eng::PathHolder* lane = follower && follower->isRunning() ? follower->lanePath.get() : nullptr;
    float low = 0.0f, high = 0.0f;
    eng::HitBox* box = car->GetComponent<eng::HitBox>();
    if (!lane || !root->parent() || !LaneSpan(*lane, low, high)) {
      unbounded_.push_back(car);
      if (box) box->DropPromise();
      continue;
    }
    Watch(*root->parent());
    // The object turns with its vehicle but keeps its distance from the root.
    const float offset = Offset(*car, *root);
    const float slack = Slack(low, high) + offset;
    low -= slack;
    high += slack;
    stretches_.push_back({low, high, car});
    widest_ = std::max(widest_, high - low);
    if (box && !promiseReach) box->DropPromise();
    if (box && promiseReach) {
      // However the box turns, its bounds reach no further from the object
      // than its centre and half its diagonal, scaled.
      const eng::Vec3 scale = glm::abs(car->worldScale());
      const float grow = std::max(scale.x, std::max(scale.y, scale.z)) *
                         (glm::length(box->center) + 0.5f * glm::length(box->size));
      box->Promise(low - grow, high + grow);
    }
  }
  std::sort(stretches_.begin(), stretches_.end(), [](const Stretch& a, const Stretch& b) { return a.low < b.low; });
}
