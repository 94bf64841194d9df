// Where the traffic can be: for every active "Car" object, the stretch of z
// it keeps to while its vehicle drives its lane (the lane's samples, widened
// by how far the object sits from the vehicle's root). A bot asks only about
// the cars whose stretch meets its own reach, and the physics step leaves
// alone the boxes whose stretch meets no runner: a car can only be where its
// lane runs, so nothing that could touch is ever left out.
//
// The stretches are made again whenever an object joins or leaves the
// "Car" objects (looked at on every question), or a lane, a lane's path or a
// vehicle's parent moved or changed (looked at on the first question of a
// frame: the segments stand still while they are raced). Between such moves
// a lane's bounds and a car object's distance from its vehicle are kept, so
// that the cars let onto their lanes one by one along a long track do not
// each make the map pose every car and bound every lane again. A "Car" object
// that is not on a lane (no LaneFollower on it or its parent, no path, the
// follower switched off) is always asked about.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/path/PathHolder.h"

namespace eng {
class HitBox;
}

class TrafficMap : public eng::System {
 public:
  // Whether the boxes of the cars on a lane carry their stretch to the
  // physics step: tests switch it off to show that nothing changes.
  static inline bool promiseReach = true;

  // The map of the running engine, hooked to its physics on first use.
  static TrafficMap& Of(eng::Engine& engine);

  // Calls `near(car)` for every active "Car" object that could be within
  // `reach` of a point at `z` (whatever its height and sideways place), in
  // no set order, until one returns true; returns whether one did.
  template <class Near>
  bool AnyNear(float z, float reach, Near&& near) {
    Refresh();
    for (eng::Node* car : unbounded_)
      if (near(*car)) return true;
    const float low = z - reach, high = z + reach;
    auto it = FirstFrom(low - widest_);
    for (; it != stretches_.end() && it->low <= high; ++it)
      if (it->high >= low && near(*it->car)) return true;
    return false;
  }

  // Brings the stretches up to date with the "Car" objects and their lanes.
  void Refresh();

  // For tests and benchmarks: the objects on a lane and those that are not.
  size_t boundedCount() const { return stretches_.size(); }
  size_t unboundedCount() const { return unbounded_.size(); }

 private:
  struct Stretch {
    float low, high;
    eng::Node* car;
  };
  // An object whose placement the stretches were made from.
  struct Watched {
    const eng::Node* node;
    std::weak_ptr<const eng::Node> ref;
    uint32_t version;
  };
  struct WatchedLane {
    eng::Ref<eng::PathHolder> lane;
    const eng::PathHolder* raw;
    uint32_t revision;
  };

  // What was worked out for one lane or one car object, kept while every
  // watched object holds: a car joining the traffic then costs its own
  // look-ups, not every lane's bounds and every car's pose again.
  struct LaneBounds {
    bool known;
    float low, high;
  };
  struct CarReach {
    std::weak_ptr<const eng::Node> ref;  // the object the entry was made for
    const eng::Node* root;
    float offset;
  };

  std::vector<Stretch>::const_iterator FirstFrom(float low) const;
  bool StillHolds() const;
  void Rebuild(eng::Engine& engine, bool placementsHeld);
  void Watch(const eng::Node& node);
  // The lane's samples in world z, or false when it has none.
  bool LaneSpan(const eng::PathHolder& lane, float& low, float& high);
  // How far the car object sits from the vehicle's root.
  float Offset(const eng::Node& car, const eng::Node& root);

  eng::Engine* engine_ = nullptr;
  uint64_t tagChanges_ = 0;
  uint64_t checkedFrame_ = 0;
  uint64_t parentChanges_ = 0;  // Node::ParentChanges() at the last rebuild
  bool built_ = false;
  std::vector<Stretch> stretches_;  // by low
  float widest_ = 0.0f;             // the longest stretch
  std::vector<eng::Node*> unbounded_;
  std::vector<Watched> watched_;
  std::vector<WatchedLane> lanes_;
  std::unordered_set<const eng::Node*> watchedSet_;
  std::unordered_map<const eng::PathHolder*, LaneBounds> laneBounds_;
  std::unordered_map<const eng::Node*, CarReach> carReach_;
};
