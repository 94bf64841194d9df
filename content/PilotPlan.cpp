#include "content/PilotPlan.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/path/PathHolder.h"
#include "platform/physics/HitBox.h"
#include "runners/CharMovement.h"
#include "track/CarController.h"
#include "track/LaneFollower.h"
#include "track/TrafficMap.h"

namespace content::plan {

// ---------------------------------------------------------------------------
// The runner's way.

void WayAhead(const CharMovement& me, RunnerWay& way) {
  const eng::Vec3 p = me.node().position();
  const float runSpeed = me.speed > 0.0f ? me.speed : 2.0f;
  const eng::PathHolder* path = me.path.get();
  const auto end = static_cast<eng::EndOfPath>(me.endOfPath);
  way.reachMin = way.reachMax = p.z;
  for (int k = 0; k <= kRunSteps; ++k) {
    const float ahead = runSpeed * kStep * static_cast<float>(k);
    eng::Quat facing = me.node().rotation();
    if (!path || !path->hasPath() || k == 0) {
      way.at[k] = p + eng::Vec3(0, 0, ahead);
    } else {
      path->PoseAt(me.distanceTravelled + ahead, end, way.at[k], facing);
      if (!me.followRotation) facing = me.node().rotation();
    }
    // The runner's box turns with its path.
    const eng::Vec3 u = facing * eng::Vec3(kRunnerHalf, 0, 0), v = facing * eng::Vec3(0, 0, kRunnerHalf);
    way.ux[k] = u.x;
    way.uz[k] = u.z;
    way.vx[k] = v.x;
    way.vz[k] = v.z;
    way.hx[k] = std::abs(u.x) + std::abs(v.x);
    way.hz[k] = std::abs(u.z) + std::abs(v.z);
    way.reachMin = std::min(way.reachMin, way.at[k].z);
    way.reachMax = std::max(way.reachMax, way.at[k].z);
  }
}

// ---------------------------------------------------------------------------
// One vehicle box along its lane.

namespace {

// A hit box of a vehicle, in the vehicle's own frame, and the lane it drives.
struct VehicleBox {
  eng::Node* root = nullptr;  // the object that drives the lane
  const LaneFollower* follower = nullptr;
  const eng::PathHolder* lane = nullptr;
  eng::Vec3 half{0}, offset{0};
  eng::Quat still;  // the orientation of a vehicle that does not move
};

bool Describe(eng::Node* hit, VehicleBox& v) {
  auto* box = hit->GetComponent<eng::HitBox>();
  if (!box) return false;
  v.root = hit;
  v.follower = hit->GetComponent<LaneFollower>();
  if (!v.follower && hit->parent()) {
    v.root = hit->parent();
    v.follower = v.root->GetComponent<LaneFollower>();
  }
  const eng::Vec3 scale = glm::abs(hit->worldScale());
  v.half = box->size * scale * 0.5f;
  v.offset = (v.root == hit ? eng::Vec3(0) : hit->positionInParent()) + box->center * scale;
  v.lane = v.follower ? v.follower->lanePath.get() : nullptr;
  v.still = v.root->rotation();
  return true;
}

// A vehicle driving away from the runner's way that neither wraps nor turns
// within the look-ahead never comes back to it.
bool DrivesAway(const VehicleBox& v, const eng::Vec3& hitAt, const eng::Vec3& runner) {
  if (!v.lane || !v.lane->hasPath() || v.follower->endOfPath == 2) return false;
  const CarController* drive = v.root->GetComponent<CarController>();
  const float current = v.follower->speed;
  const float fastest = std::max(std::abs(current), drive ? std::abs(drive->speed) : 0.0f);
  const float sign = current != 0.0f ? current : (drive ? drive->speed : 0.0f);
  const float d = v.follower->distance();
  const float reach = d + sign * kStep * kSteps;
  const float length = v.lane->length();
  if (!(fastest > 0.0f && reach > 0.0f && reach < length && d + 0.5f < length)) return false;
  const auto laneEnd = static_cast<eng::EndOfPath>(v.follower->endOfPath);
  const float ahead = (v.lane->PointAt(d + 0.5f, laneEnd).x - v.lane->PointAt(d, laneEnd).x) *
                      (sign > 0 ? 1.0f : -1.0f);
  const float dx = hitAt.x - runner.x;
  return dx * ahead > 0.0f && std::abs(dx) > std::max(v.half.x, v.half.z) + 1.0f;
}

// Fills `b` with the box's placement at every step: it drives at `laneSpeed`
// until `backAfter` seconds, then at `fullSpeed`.
void Track(const VehicleBox& v, float laneSpeed, float fullSpeed, float backAfter, PredictedBox& b) {
  const auto laneEnd = static_cast<eng::EndOfPath>(v.follower ? v.follower->endOfPath : 0);
  auto laneAt = [&](int t) {
    const float time = kStep * static_cast<float>(t);
    return v.follower->distance() + laneSpeed * std::min(time, backAfter) +
           fullSpeed * std::max(0.0f, time - backAfter);
  };
  // The box's placement at step t, straight from the lane.
  auto place = [&](int t) {
    eng::Vec3 at = v.root->position();
    eng::Quat turn = v.still;
    if (v.lane && v.lane->hasPath() && t > 0) {
      if (v.follower->notFollowRotation)
        at = v.lane->PointAt(laneAt(t), laneEnd);
      else
        v.lane->PoseAt(laneAt(t), laneEnd, at, turn);
    }
    const eng::Vec3 c = at + turn * v.offset;
    const eng::Vec3 u = turn * eng::Vec3(v.half.x, 0, 0), w = turn * eng::Vec3(0, 0, v.half.z);
    b.x[t] = c.x;
    b.z[t] = c.z;
    b.ux[t] = u.x;
    b.uz[t] = u.z;
    b.vx[t] = w.x;
    b.vz[t] = w.z;
  };
  // Lanes bend gently: the lane is asked every few steps and the steps
  // between are blended, except across a wrap or turn of the lane.
  constexpr int kEvery = 4;
  place(0);
  for (int t0 = 0; t0 < kSteps; t0 += kEvery) {
    const int t1 = std::min(t0 + kEvery, kSteps);
    place(t1);
    const float chord = std::hypot(b.x[t1] - b.x[t0], b.z[t1] - b.z[t0]);
    const bool smooth = !v.lane || chord <= std::abs(laneAt(t1) - laneAt(t0)) + 0.05f;
    for (int t = t0 + 1; t < t1; ++t) {
      if (!smooth) {
        place(t);
        continue;
      }
      const float f = static_cast<float>(t - t0) / static_cast<float>(t1 - t0);
      b.x[t] = b.x[t0] + (b.x[t1] - b.x[t0]) * f;
      b.z[t] = b.z[t0] + (b.z[t1] - b.z[t0]) * f;
      b.ux[t] = b.ux[t0] + (b.ux[t1] - b.ux[t0]) * f;
      b.uz[t] = b.uz[t0] + (b.uz[t1] - b.uz[t0]) * f;
      b.vx[t] = b.vx[t0] + (b.vx[t1] - b.vx[t0]) * f;
      b.vz[t] = b.vz[t0] + (b.vz[t1] - b.vz[t0]) * f;
    }
  }
  b.minZ = 1e9f;
  b.maxZ = -1e9f;
  for (int t = 0; t <= kSteps; ++t) {
    b.hx[t] = std::abs(b.ux[t]) + std::abs(b.vx[t]);
    b.hz[t] = std::abs(b.uz[t]) + std::abs(b.vz[t]);
    b.minZ = std::min(b.minZ, b.z[t] - b.hz[t]);
    b.maxZ = std::max(b.maxZ, b.z[t] + b.hz[t]);
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// All the traffic near the way.

void Traffic::Predict(eng::Engine& engine, const RunnerWay& way, float margin, SlowLanes& slow) {
  const eng::Vec3 p = way.at[0];
  boxes_.clear();
  // Only the cars the traffic map places within reach of the way can pass
  // the test below; a little room covers the rounding of the centre.
  cars_.clear();
  const float middle = 0.5f * (way.reachMin + way.reachMax);
  TrafficMap::Of(engine).AnyNear(middle, 0.5f * (way.reachMax - way.reachMin) + 4.01f, [this](eng::Node& car) {
    cars_.push_back(&car);
    return false;
  });
  for (eng::Node* hit : cars_) {
    const eng::Vec3 now = hit->position();
    if (now.z < way.reachMin - 4.0f || now.z > way.reachMax + 4.0f) continue;
    VehicleBox v;
    if (!Describe(hit, v) || DrivesAway(v, now, p)) continue;
    PredictedBox b;
    // A lane stopped for a knocked-down runner gets its speed back about a
    // second and a half after the knock (the fall, then half a second);
    // count on it a little early.
    const float current = v.follower ? v.follower->speed : 0.0f;
    const CarController* car = v.root->GetComponent<CarController>();
    if (car && v.follower && std::abs(current) < std::abs(car->speed) - 0.05f) {
      const double since = slow.since.try_emplace(v.root, slow.clock).first->second;
      Track(v, current, car->speed, std::max(0.0f, 1.3f - static_cast<float>(slow.clock - since)), b);
    } else {
      if (!slow.since.empty()) slow.since.erase(v.root);
      Track(v, current, current, 1e9f, b);
    }
    // A box already within the margin (a car stopped next to the runner)
    // is not touching it: only its real outline counts.
    const bool near = std::abs(b.z[0] - p.z) < b.hz[0] + way.hz[0] + margin &&
                      std::abs(b.x[0] - p.x) < b.hx[0] + way.hx[0] + margin;
    b.margin = near ? -0.01f : margin;
    if (b.maxZ > way.reachMin - 0.5f && b.minZ < way.reachMax + 0.5f) boxes_.push_back(b);
  }
  for (int k = 0; k <= kRunSteps; ++k) {
    near_[k].clear();
    const float z = way.at[k].z;
    for (size_t n = 0; n < boxes_.size(); ++n) {
      const PredictedBox& b = boxes_[n];
      if (z + way.hz[k] + b.margin >= b.minZ && z - way.hz[k] - b.margin <= b.maxZ)
        near_[k].push_back(static_cast<int>(n));
    }
  }
}

bool Traffic::Meets(const RunnerWay& way, int k, int t) const {
  const eng::Vec3& r = way.at[k];
  for (int n : near_[k]) {
    const PredictedBox& b = boxes_[static_cast<size_t>(n)];
    const float dx = b.x[t] - r.x, dz = b.z[t] - r.z;
    if (std::abs(dz) >= b.hz[t] + way.hz[k] + b.margin || std::abs(dx) >= b.hx[t] + way.hx[k] + b.margin) continue;
    // The two boxes on the ground, by their four edge directions.
    const float axes[4][2] = {{b.ux[t], b.uz[t]}, {b.vx[t], b.vz[t]}, {way.ux[k], way.uz[k]}, {way.vx[k], way.vz[k]}};
    bool apart = false;
    for (const auto& a : axes) {
      const float reach = std::abs(b.ux[t] * a[0] + b.uz[t] * a[1]) + std::abs(b.vx[t] * a[0] + b.vz[t] * a[1]) +
                          std::abs(way.ux[k] * a[0] + way.uz[k] * a[1]) +
                          std::abs(way.vx[k] * a[0] + way.vz[k] * a[1]) +
                          b.margin * std::sqrt(a[0] * a[0] + a[1] * a[1]);
      if (std::abs(dx * a[0] + dz * a[1]) > reach) {
        apart = true;
        break;
      }
    }
    if (!apart) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// The choice.

namespace {

// Every step the runner either stands or runs one spot on. Searches the
// (step, spot) grid for a way that keeps clear of every box and ends on a
// spot that then stays clear (standing in a lane only while its gap lasts).
// `lasted` is the last step some way was still clear.
bool Search(const RunnerWay& way, const Traffic& traffic, const int clearFrom[], bool runFirst, int& lasted) {
  constexpr int kSettle = kSteps - 15;  // a resting spot must stay clear this long
  bool was[kRunSteps + 1] = {}, now[kRunSteps + 1];
  const int first = runFirst ? 1 : 0;
  lasted = 0;
  if (traffic.Meets(way, first, 1)) return false;
  was[first] = true;
  lasted = 1;
  if (first > 0 && clearFrom[first] <= 1) return true;
  for (int t = 2; t <= kSteps; ++t) {
    bool any = false;
    for (int k = 0; k <= kRunSteps; ++k) {
      now[k] = (was[k] || (k > 0 && was[k - 1])) && !traffic.Meets(way, k, t);
      if (!now[k]) continue;
      any = true;
      if (k > 0 && t <= kSettle && clearFrom[k] <= t) return true;
    }
    if (!any) return false;
    lasted = t;
    std::copy(now, now + kRunSteps + 1, was);
  }
  return false;
}

}  // namespace

bool ChooseToRun(const RunnerWay& way, const Traffic& traffic) {
  // From which step on each spot stays clear to the end of the look-ahead.
  int clearFrom[kRunSteps + 1];
  for (int k = 0; k <= kRunSteps; ++k) {
    clearFrom[k] = 1;
    for (int t = kSteps; t >= 1; --t)
      if (traffic.Meets(way, k, t)) {
        clearFrom[k] = t + 1;
        break;
      }
  }
  int lastRun = 0, lastStand = 0;
  if (Search(way, traffic, clearFrom, true, lastRun)) return true;
  if (clearFrom[0] <= 1 || Search(way, traffic, clearFrom, false, lastStand)) return false;
  // No way through for now: put the meeting off as long as possible.
  return lastRun >= lastStand;
}

}  // namespace content::plan
