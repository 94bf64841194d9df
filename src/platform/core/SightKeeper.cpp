#include "platform/core/SightKeeper.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/RenderList.h"
#include "platform/core/Time.h"
#include "platform/core/Visual.h"
#include "platform/physics/HitBox.h"

namespace eng {

uint64_t FadeGroupOf(const Visual& shape) {
  // Alone: the shape itself; in a group: its object and the group's number.
  if (shape.fadeGroup == 0) return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&shape));
  return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&shape.node())) * 131u +
         static_cast<uint64_t>(static_cast<uint32_t>(shape.fadeGroup));
}

namespace {

// Whether the line from `from` to `to` meets a shape's unit cube (its
// inverse basis `inv` and place `at`) grown by `margin` world units on each
// side across the ground only: things come into the way sideways (a runner
// under a deck, a car across), and a slab on the ground grown upwards would
// be in the way of the feet. Every shape fills its unit cube, near enough
// for telling what is in the way. `across` holds, per axis, the margin's
// share divided by the axis's length.
bool CubeHits(const glm::mat3& inv, const Vec3& across, const Vec3& eye, const Vec3& to, const Vec3& from,
              float margin) {
  const Vec3 d = inv * (to - from);
  float enter = 0.0f, leave = 1.0f;
  for (int k = 0; k < 3; ++k) {
    const float half = 0.5f + margin * across[k];
    if (std::abs(d[k]) < 1e-9f) {
      if (eye[k] < -half || eye[k] > half) return false;
      continue;
    }
    float t0 = (-half - eye[k]) / d[k], t1 = (half - eye[k]) / d[k];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

// Whether the line meets the box in which a shape's cube, grown as in
// CubeHits, lies all along its course of `course` (in its own cube's units):
// a line clear of it is clear of the cube at every step of that course. A
// hair wider than the steps' boxes, so that rounding cannot make it narrower.
bool CourseHits(const glm::mat3& inv, const Vec3& across, const Vec3& eye, const Vec3& course, const Vec3& to,
                const Vec3& from, float margin) {
  constexpr float kHair = 1e-4f;
  const Vec3 d = inv * (to - from);
  float enter = 0.0f, leave = 1.0f;
  for (int k = 0; k < 3; ++k) {
    const float half = 0.5f + margin * across[k] + kHair;
    const float low = std::min(0.0f, course[k]) - half, high = std::max(0.0f, course[k]) + half;
    if (std::abs(d[k]) < 1e-9f) {
      if (eye[k] < low || eye[k] > high) return false;
      continue;
    }
    float t0 = (low - eye[k]) / d[k], t1 = (high - eye[k]) / d[k];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

// Whether a sphere meets a box.
bool SphereMeetsBox(const Vec3& centre, float radius, const Vec3& lo, const Vec3& hi) {
  const Vec3 d = centre - glm::clamp(centre, lo, hi);
  return glm::dot(d, d) <= radius * radius;
}

// A shape's matrix in its object's space.
Mat4 LocalMatrix(const Visual& mesh) {
  Vec3 size = mesh.size;
  if (mesh.shape == Shape::Plane) size.y = 0.02f;
  const glm::mat3 r = glm::mat3_cast(mesh.rotation);
  return Mat4(Vec4(r[0] * size.x, 0.0f), Vec4(r[1] * size.y, 0.0f), Vec4(r[2] * size.z, 0.0f), Vec4(mesh.offset, 1.0f));
}

float LargestScale(const Mat4& w) {
  return std::sqrt(
      std::max({glm::dot(Vec3(w[0]), Vec3(w[0])), glm::dot(Vec3(w[1]), Vec3(w[1])), glm::dot(Vec3(w[2]), Vec3(w[2]))}));
}

// The lines stop this short of their points, so that the ground a foot or
// the ring rests on does not count as in the way.
constexpr float kShortOf = 0.12f;
// A shape this transparent (before fading) is not solid: it hides nothing.
constexpr float kSolidAlpha = 0.5f;
// Still things and traffic are looked at every sixth frame: they change
// little in a frame, and the anticipation covers the wait.
constexpr uint64_t kLookEvery = 6;
// The movers, every other frame: their courses are followed far enough
// ahead to cover the frame between.
constexpr uint64_t kMoverEvery = 2;
constexpr float kMoverHoldSeconds = 0.1f;
// The grid's cells on the ground, in world units; a shape wider than
// kWideCells cells is read on every look instead.
constexpr float kCell = 4.0f;
constexpr int kWideCells = 64;
// Objects checked per look for having started to move.
constexpr size_t kSweep = 96;
// A mover that covers this much in one frame was put somewhere, not
// running: there is no course to follow.
constexpr float kJump = 1.0f;
constexpr int kMaxPoints = 32;
// Lines and a probe that moved less than this, on every axis, since the grid's
// cells were last read need only the shapes that reading found near them.
constexpr float kDrift = 0.05f;
// How much nearer than the tests a shape is watched from, so that lines
// drifting by kDrift on each axis (a breathing runner) cannot bring in one
// that is not watched: their box and lowest end move by up to kDrift, the
// lines by up to kDrift·√3, the look-ahead with their middle by up to 0.75
// of that, the fan round them by up to three times that.
constexpr float kRoot3 = 1.7320508f;
constexpr float kLineRoom = 1.75f * kRoot3;
constexpr float kFanRoom = 3.0f * kRoot3;
// Room for a vehicle's shapes turning about its collider's centre (wheels).
constexpr float kReachSlack = 0.25f;

int CellOf(float v) { return static_cast<int>(std::floor(v / kCell)); }

}  // namespace

// The lines of one frame, and what bounds them.
struct SightKeeper::Lines {
  Vec3 eye{0.0f};
  Vec3 ends[kMaxPoints];
  Vec3 dirs[kMaxPoints];  // from the eye along each line, of unit length
  float lengths[kMaxPoints];
  size_t count = 0;
  Vec3 toMiddle{0.0f};  // the same for the line to the points' middle
  float middleLength = 0.0f;
  // Whether the sphere at eye + `v` comes within `r` of line i (kMaxPoints:
  // the middle one).
  bool Near(size_t i, const Vec3& v, float r) const { return Apart(i, v) <= r * r; }
  // The square of the distance from eye + `v` to line i.
  float Apart(size_t i, const Vec3& v) const {
    return i < kMaxPoints ? Off(dirs[i], lengths[i], v) : Off(toMiddle, middleLength, v);
  }
  // The same for the segment along `u` for `length` from the eye: the
  // innermost loop of a look, kept small enough to be inlined.
  static float Off(const Vec3& u, float length, const Vec3& v) {
    const float t = std::clamp(glm::dot(v, u), 0.0f, length);
    const Vec3 d = v - u * t;
    return glm::dot(d, d);
  }
  Vec3 middle{0.0f};
  float fan = 0.0f;         // round the segment eye–middle, every line and the anticipation
  float lowest = 0.0f;      // the lowest end
  Vec3 lo{0.0f}, hi{0.0f};  // the box round the lines, grown by the anticipation
};

void SightKeeper::OnSwitchOff() {
  // Without the watcher no shape can be held: the faded ones go back as
  // they were.
  for (Fade& f : fades_)
    for (size_t k = 0; k < f.shapes.size(); ++k)
      if (f.shapes[k]->fade == f.written[k]) f.shapes[k]->fade = 1.0f;
  fades_.clear();
  if (auto* list = Engine::Get().FindSystem<RenderList>(); list && watching_) list->watcher = nullptr;
  watching_ = false;
  holders_.clear();
  freeHolders_.clear();
  holderOf_.clear();
  grid_.clear();
  wide_.clear();
  entries_ = freshEntries_ = 0;
  queue_.clear();
  moving_.clear();
  moverHolders_.clear();
  gridFresh_.clear();
  gridValid_ = false;
}

// Which mover, if any, an object belongs to, and whether it is the subject's.
void SightKeeper::Belong(Holder& h, const Node* n) const {
  const Node* who = subject.get();
  h.subject = who && (n == who || n->IsDescendantOf(who));
  h.mover = -1;
  for (const Node* p = n; p && h.mover < 0; p = p->parent())
    for (size_t m = 0; m < moverNodes_.size(); ++m)
      if (moverNodes_[m] == p) h.mover = static_cast<int>(m);
}

void SightKeeper::Forget(uint32_t slot) {
  Holder& h = holders_[slot];
  if (h.mover >= 0) {
    ++moverShapes_[static_cast<size_t>(h.mover)];
    auto& mine = moverHolders_[static_cast<size_t>(h.mover)];
    mine.erase(std::remove(mine.begin(), mine.end(), slot), mine.end());
  }
  holderOf_.erase(h.node);
  h.live = false;
  h.dormant = false;
  h.node = nullptr;
  h.self.reset();
  ++h.gen;
  freeHolders_.push_back(slot);
}

void SightKeeper::Watch(Visual& mesh, bool added) {
  const Node* n = &mesh.node();
  auto it = holderOf_.find(n);
  if (added) {
    if (it != holderOf_.end() && holders_[it->second].dormant) {
      // The same object back (the leader's crown, on again): its place in
      // the lists is kept, unless it is another object at the same address
      // or now belongs elsewhere.
      Holder& d = holders_[it->second];
      Holder now;
      Belong(now, n);
      if (d.self.expired() || now.mover != d.mover || now.subject != d.subject) {
        Forget(it->second);
        it = holderOf_.end();
      } else {
        d.dormant = false;
        d.live = true;
      }
    }
    if (it == holderOf_.end()) {
      uint32_t slot;
      if (!freeHolders_.empty()) {
        slot = freeHolders_.back();
        freeHolders_.pop_back();
      } else {
        slot = static_cast<uint32_t>(holders_.size());
        holders_.emplace_back();
      }
      Holder& h = holders_[slot];
      const uint32_t gen = h.gen + 1;
      h = Holder{};
      h.gen = gen;
      h.node = n;
      h.self = n->weak_from_this();
      h.live = true;
      Belong(h, n);
      if (h.mover >= 0) moverHolders_[static_cast<size_t>(h.mover)].push_back(slot);
      it = holderOf_.emplace(n, slot).first;
    }
    Holder& h = holders_[it->second];
    Part part;
    part.shape = &mesh;
    h.parts.push_back(part);
    // The box round all its shapes, in its own space.
    const glm::mat3 r = glm::mat3_cast(mesh.rotation);
    const Vec3 half = 0.5f *
                      (glm::abs(r[0]) * mesh.size.x + glm::abs(r[1]) * mesh.size.y + glm::abs(r[2]) * mesh.size.z);
    if (h.parts.size() == 1) {
      h.lo = mesh.offset - half;
      h.hi = mesh.offset + half;
    } else {
      h.lo = glm::min(h.lo, mesh.offset - half);
      h.hi = glm::max(h.hi, mesh.offset + half);
    }
    h.sphere = Vec4(0.5f * (h.lo + h.hi), 0.5f * glm::length(h.hi - h.lo));
  } else {
    for (Fade& f : fades_)
      for (size_t k = 0; k < f.shapes.size(); ++k)
        if (f.shapes[k] == &mesh) {
          f.shapes[k] = f.shapes.back();
          f.written[k] = f.written.back();
          f.shapes.pop_back();
          f.written.pop_back();
          break;
        }
    if (it == holderOf_.end()) return;
    Holder& h = holders_[it->second];
    // Its grid entries go stale below, so the parts' order is free: the last
    // takes the gone one's place rather than every later one moving down
    // (an object losing all its shapes at once would move them all again
    // for each).
    for (size_t i = 0; i < h.parts.size(); ++i)
      if (h.parts[i].shape == &mesh) {
        if (i + 1 != h.parts.size()) h.parts[i] = h.parts.back();
        h.parts.pop_back();
        break;
      }
    if (h.parts.empty()) {
      // A mover's or the subject's object that shows and hides (the
      // leader's crown moves from head to head) waits to come back.
      if (h.mover >= 0 || h.subject) {
        if (h.mover >= 0) ++moverShapes_[static_cast<size_t>(h.mover)];
        h.live = false;
        h.dormant = true;
        h.placed = false;
        ++h.gen;
      } else {
        Forget(it->second);
      }
      return;
    }
  }
  // Its places are found again, and its grid entries go stale.
  Holder& h = holders_[it->second];
  if (h.mover >= 0) ++moverShapes_[static_cast<size_t>(h.mover)];
  ++h.gen;
  h.placed = false;
  if (!h.moving && !h.queued && !h.subject && h.mover < 0) {
    h.queued = true;
    queue_.push_back(it->second);
  }
}

void SightKeeper::Rebuild() {
  OnSwitchOff();
  wantStill_.clear();
  wantMovers_.clear();
  stillHits_.clear();
  moverHits_.clear();
  gridValid_ = false;
  builtFor_ = subject.get();
  moverNodes_.clear();
  for (const Ref<Node>& m : movers) moverNodes_.push_back(m.get());
  moverHolders_.assign(moverNodes_.size(), {});
  moverShapes_.assign(moverNodes_.size(), 0);
  reach_.assign(moverNodes_.size(), {});
  moverWanted_.assign(moverNodes_.size(), 0);
  auto* list = Engine::Get().FindSystem<RenderList>();
  if (!list) return;
  list->watcher = [this](Visual& v, bool added) { Watch(v, added); };
  watching_ = true;
  for (Visual* mesh : list->meshes())
    if (!mesh->destroyed()) Watch(*mesh, true);
}

void SightKeeper::Place(Holder& h) {
  const Mat4& w = h.node->localToWorld();
  h.version = h.node->placementVersion();
  h.placed = true;
  h.scale = LargestScale(w);
  for (Part& p : h.parts) {
    const Mat4 world = w * LocalMatrix(*p.shape);
    // A shape that only moved keeps its cube's inverse (a runner's body
    // carried along, a car on its lane).
    if (p.inverted && (Vec3(world[0]) != Vec3(p.world[0]) || Vec3(world[1]) != Vec3(p.world[1]) ||
                       Vec3(world[2]) != Vec3(p.world[2])))
      p.inverted = false;
    p.world = world;
    const Vec3 ax(p.world[0]), ay(p.world[1]), az(p.world[2]);
    p.centre = Vec3(p.world[3]);
    p.half = 0.5f * (glm::abs(ax) + glm::abs(ay) + glm::abs(az));
    p.radius = 0.5f * std::sqrt(glm::dot(ax, ax) + glm::dot(ay, ay) + glm::dot(az, az));
  }
  // A mover is read by its own course, never by a collider's stretch.
  if (h.mover >= 0) return;
  // A vehicle keeps to its stretch of the track, as its collider promises:
  // how far its shapes reach from that collider's centre tells, without
  // placing it, whether it can be anywhere near the lines.
  if (!h.boxSought) {
    h.boxSought = true;
    h.box = h.node->GetComponentAbove<HitBox>();
  }
  if (const HitBox* box = h.box.get()) {
    const Vec3 centre(w * Vec4(Vec3(h.sphere), 1.0f));
    h.boxReach = glm::length(centre - box->owner()->ToWorldPoint(box->center)) + h.sphere.w * h.scale + kReachSlack;
  }
}

bool SightKeeper::OutOfReach(const Holder& h, float low, float high) {
  const HitBox* box = h.box.get();
  return h.placed && box && box->hasReach && (box->reachHigh + h.boxReach < low || box->reachLow - h.boxReach > high);
}

void SightKeeper::Invert(Part& p) {
  p.inverted = true;
  const glm::mat3 basis(p.world);
  p.solid = std::abs(glm::determinant(basis)) >= 1e-12f;
  if (!p.solid) return;
  p.inv = glm::inverse(basis);
  for (int k = 0; k < 3; ++k) {
    const float axis = glm::length(basis[k]);
    p.across[k] = axis > 1e-6f ? std::sqrt(basis[k].x * basis[k].x + basis[k].z * basis[k].z) / (axis * axis) : 0.0f;
  }
}

bool SightKeeper::MovedSincePlaced(Holder& h) { return !h.placed || h.node->placementVersion() != h.version; }

void SightKeeper::MarkMoving(uint32_t slot) {
  Holder& h = holders_[slot];
  h.moving = true;
  ++h.gen;
  // Its entries, in the cells and among the shapes watched, are stale now.
  if (!h.listed) {
    h.listed = true;
    moving_.push_back(slot);
  }
}

// Puts a still object's shapes into the cells under them.
void SightKeeper::Index(uint32_t slot) {
  Holder& h = holders_[slot];
  Place(h);
  for (uint32_t i = 0; i < h.parts.size(); ++i) {
    const Part& p = h.parts[i];
    const int x0 = CellOf(p.centre.x - p.half.x), x1 = CellOf(p.centre.x + p.half.x);
    const int z0 = CellOf(p.centre.z - p.half.z), z1 = CellOf(p.centre.z + p.half.z);
    const Cell::Entry e{p.centre - p.half, p.centre + p.half, slot, i, h.gen};
    if ((x1 - x0 + 1) * (z1 - z0 + 1) > kWideCells) {
      wide_.push_back(e);
      continue;
    }
    for (int x = x0; x <= x1; ++x)
      for (int z = z0; z <= z1; ++z) {
        grid_[CellKey(x, z)].entries.push_back(e);
        ++entries_;
      }
  }
}

// Whether an object's sphere, on its way by `move`, comes near the lines or
// stands over the probe's column.
bool SightKeeper::NearLines(const Lines& lines, const Holder& h, const Vec3& move, bool probe,
                            const Vec3& probeAt) const {
  const Mat4& w = h.node->localToWorld();
  const Vec3 c = Vec3(w * Vec4(Vec3(h.sphere), 1.0f)) + 0.5f * move;
  const float r = h.sphere.w * (h.placed ? h.scale : LargestScale(w)) + 0.5f * glm::length(move);
  if (lines.count && SphereMeetsBox(c, r, lines.lo, lines.hi) && lines.Near(kMaxPoints, c - lines.eye, r + lines.fan))
    for (size_t i = 0; i < lines.count; ++i)
      if (lines.Near(i, c - lines.eye, r + anticipation)) return true;
  return probe && std::abs(probeAt.x - c.x) <= r && std::abs(probeAt.z - c.z) <= r && c.y - r <= probeAt.y;
}

// Tests one shape, moved by `move`, against the lines (and, unmoved, the
// probe's column). What is near a line is wanted see-through; what lies on
// one is a hit. True: it could matter once the lines and the probe have
// drifted by `drift` on each axis (one that cannot may be left unread
// while they stay within that).
bool SightKeeper::TestPart(const Lines& lines, uint32_t slot, Part& part, bool probe, const Vec3& probeAt,
                           float& ground, const Vec3& move, float drift) {
  const Visual* mesh = part.shape;
  const Holder& holder = holders_[slot];
  bool watch = false;
  if (probe) {
    const float top = part.centre.y + part.half.y;
    if (top <= probeAt.y && top > ground && std::abs(probeAt.x - part.centre.x) <= part.half.x &&
        std::abs(probeAt.z - part.centre.z) <= part.half.z && mesh->color.a >= kSolidAlpha)
      ground = top;
    watch = drift > 0.0f && top <= probeAt.y + drift && std::abs(probeAt.x - part.centre.x) <= part.half.x + drift &&
            std::abs(probeAt.z - part.centre.z) <= part.half.z + drift;
  }
  if (!lines.count) return watch;
  // A mover's part is first tested as the sphere round its path from here
  // to where its course leads, then by its box at either end.
  const Vec3& centre = part.centre;
  const float reach = 0.5f * glm::length(move);
  const Vec3 swept = centre + 0.5f * move;
  const float sweptRadius = part.radius + reach;
  if (!SphereMeetsBox(swept, sweptRadius + drift * kRoot3, lines.lo, lines.hi)) return watch;
  const Vec3 fromEye = swept - lines.eye;
  if (!lines.Near(kMaxPoints, fromEye, sweptRadius + lines.fan + drift * kFanRoom)) return watch;
  // The lines run down from the eye: a shape wholly below their lowest end
  // (the road under the feet) is never in the way.
  const float top = std::max(centre.y, centre.y + move.y) + part.half.y;
  if (top < lines.lowest - drift) return watch;
  // What stands right beside the subject moves with it (a runner at its
  // side) and fades only once truly in the way; what is further up the
  // lines (a deck overhead, a car coming) is seen coming.
  const float ahead = anticipation *
                      std::clamp((glm::length(centre - lines.middle) - part.radius - 0.3f) / 2.0f, 0.25f, 1.0f);
  uint32_t close = 0;
  const float closeBy = sweptRadius + ahead, watchBy = closeBy + drift * kLineRoom;
  const bool mover = holder.mover >= 0;
  // A mover already fading at this look needs of its other shapes only
  // whether they lie on a line: a shape on one is near it too. The line
  // must pass within the shape's own sphere before anything else is worked
  // out for it, which leaves out most lines at once. (Nothing reads what
  // could matter after a drift of the movers' shapes.)
  if (mover && drift == 0.0f && !exhaustive && moverWanted_[static_cast<size_t>(holder.mover)] == moverPass_) {
    if (mesh->color.a < kSolidAlpha) return false;
    const Vec3 centreFromEye = centre - lines.eye;
    const float within = part.radius * part.radius, closeWithin = closeBy * closeBy;
    uint32_t on = 0;
    Vec3 eyeHere(0.0f);
    bool cube = false;
    for (size_t i = 0; i < lines.count; ++i) {
      if (Lines::Off(lines.dirs[i], lines.lengths[i], centreFromEye) > within ||
          Lines::Off(lines.dirs[i], lines.lengths[i], fromEye) > closeWithin)
        continue;
      if (!cube) {
        if (!part.inverted) Invert(part);
        if (!part.solid) return false;
        eyeHere = part.inv * (lines.eye - centre);
        cube = true;
      }
      if (CubeHits(part.inv, part.across, eyeHere, lines.ends[i], lines.eye, 0.0f)) on |= 1u << i;
    }
    if (on) moverHits_.push_back({mesh, on, slot, holder.gen});
    return false;
  }
  for (size_t i = 0; i < lines.count; ++i) {
    const float apart = Lines::Off(lines.dirs[i], lines.lengths[i], fromEye);
    if (apart <= watchBy * watchBy) {
      watch = true;
      if (apart <= closeBy * closeBy) close |= 1u << i;
    }
  }
  if (drift > 0.0f && (!SphereMeetsBox(swept, sweptRadius, lines.lo, lines.hi) ||
                       !lines.Near(kMaxPoints, fromEye, sweptRadius + lines.fan) || top < lines.lowest))
    return watch;
  if (!close || mesh->color.a < kSolidAlpha) return watch;
  // The exact tests need the shape's cube, found once it is this close.
  if (!part.inverted) Invert(part);
  if (!part.solid) return watch;
  const Vec3 eyeHere = part.inv * (lines.eye - centre);
  // The course in steps no longer than the margin, so that none is jumped over.
  const int steps = mover ? std::min(8, static_cast<int>(std::ceil(glm::length(move) / std::max(ahead, 0.1f)))) : 0;
  const Vec3 stepHere = steps ? part.inv * (move / static_cast<float>(steps)) : Vec3(0.0f);
  const Vec3 centreFromEye = centre - lines.eye;
  uint32_t near = 0, on = 0;
  for (size_t i = 0; i < lines.count; ++i) {
    if (!(close & (1u << i))) continue;
    const Vec3& b = lines.ends[i];
    // A mover's part where it is, or anywhere along its course.
    bool hits = CubeHits(part.inv, part.across, eyeHere, b, lines.eye, ahead);
    // The steps of a course the line passes clear of are left untested.
    if (!hits && steps && !exhaustive &&
        !CourseHits(part.inv, part.across, eyeHere, stepHere * static_cast<float>(steps), b, lines.eye, ahead))
      continue;
    for (int k = 1; k <= steps && !hits; ++k)
      hits = CubeHits(part.inv, part.across, eyeHere - stepHere * static_cast<float>(k), b, lines.eye, ahead);
    if (!hits) continue;
    near |= 1u << i;
    if (lines.Near(i, centreFromEye, part.radius) && CubeHits(part.inv, part.across, eyeHere, b, lines.eye, 0.0f))
      on |= 1u << i;
  }
  if (!near) return watch;
  const uint64_t group = mover ? static_cast<uint64_t>(
                                     reinterpret_cast<uintptr_t>(moverNodes_[static_cast<size_t>(holder.mover)]))
                               : FadeGroupOf(*mesh);
  std::vector<Want>& wants = mover ? wantMovers_ : wantStill_;
  if (std::none_of(wants.begin(), wants.end(), [group](const Want& w) { return w.group == group; }))
    wants.push_back({group, slot, holder.mover});
  if (mover) moverWanted_[static_cast<size_t>(holder.mover)] = moverPass_;
  if (on) (mover ? moverHits_ : stillHits_).push_back({mesh, on, slot, holder.gen});
  return watch;
}

// The still shapes from the cells the lines cross, then the objects seen to
// move, by their spheres.
void SightKeeper::LookAtStill(const Lines& lines, const Vec3& probeAt, bool probe, float& ground) {
  ++look_;
  for (uint32_t slot : queue_) {
    Holder& h = holders_[slot];
    if (!h.queued) continue;
    h.queued = false;
    if (h.live && !h.moving && !h.subject && h.mover < 0) {
      Index(slot);
      gridFresh_.push_back(slot);
    }
  }
  queue_.clear();
  // Whatever starts to move leaves the grid for the moving list.
  for (size_t k = 0; k < kSweep && !holders_.empty(); ++k) {
    sweep_ = (sweep_ + 1) % holders_.size();
    Holder& h = holders_[sweep_];
    if (h.dormant && h.self.expired()) Forget(static_cast<uint32_t>(sweep_));
    if (h.live && !h.moving && h.placed && h.mover < 0 && !h.subject && MovedSincePlaced(h))
      MarkMoving(static_cast<uint32_t>(sweep_));
  }

  Vec3 lo = lines.count ? lines.lo : probeAt, hi = lines.count ? lines.hi : probeAt;
  if (probe) {
    lo = glm::min(lo, probeAt);
    hi = glm::max(hi, probeAt);
  }
  // An entry's box against the lines' box (and above their lowest end: the
  // road under the feet is never in the way) and the probe's column, before
  // its object is read at all; with `drift`, whether it could pass them
  // once the lines have drifted that much. False: the entry has gone stale.
  const bool sight = lines.count > 0;
  auto meets = [&](const Cell::Entry& e, float drift) {
    const Vec3 r(drift);
    return (sight && e.hi.y >= lines.lowest - drift && glm::all(glm::lessThanEqual(e.lo, lines.hi + r)) &&
            glm::all(glm::lessThanEqual(lines.lo - r, e.hi))) ||
           (probe && e.lo.y <= probeAt.y + drift && e.lo.x <= probeAt.x + drift && probeAt.x <= e.hi.x + drift &&
            e.lo.z <= probeAt.z + drift && probeAt.z <= e.hi.z + drift);
  };
  // Reads an entry. At a full reading every shape near the lines is tested
  // and marked if it could matter while the lines stay within kDrift of
  // where they are; in between, only the marked ones are tested. Either
  // way every object near the lines is checked for having started to move.
  auto read = [&](const Cell::Entry& e, bool full) {
    if (!meets(e, kDrift)) return true;
    Holder& h = holders_[e.holder];
    if (!h.live || h.gen != e.gen || h.moving) return false;
    if (h.checked != look_) {
      h.checked = look_;
      if (MovedSincePlaced(h)) {
        MarkMoving(e.holder);
        return false;
      }
    }
    Part& part = h.parts[e.part];
    if (part.seen == look_) return true;
    part.seen = look_;
    if (full) {
      const bool matters = !meets(e, 0.0f) ||
                           TestPart(lines, e.holder, part, probe, probeAt, ground, Vec3(0.0f), kDrift);
      part.watched = matters ? gridReading_ : 0;
    } else if (part.watched == gridReading_ && meets(e, 0.0f)) {
      TestPart(lines, e.holder, part, probe, probeAt, ground, Vec3(0.0f));
    }
    return true;
  };
  // Nothing in the grid moves: while the lines and the probe stay within
  // kDrift of where they were at the last full reading of the cells, only
  // the shapes it marked are tested again, with whatever came into the grid
  // since (marked against these lines, within twice the drift).
  auto same = [](const Vec3& a, const Vec3& b) { return glm::all(glm::lessThan(glm::abs(a - b), Vec3(kDrift))); };
  bool full = exhaustive || !gridValid_ || gridEnds_.size() != lines.count || !same(gridEye_, lines.eye) ||
              gridProbed_ != probe || (probe && !same(gridProbe_, probeAt));
  for (size_t i = 0; !full && i < lines.count; ++i) full = !same(gridEnds_[i], lines.ends[i]);
  if (full) {
    ++gridReading_;
    gridEye_ = lines.eye;
    gridEnds_.assign(lines.ends, lines.ends + lines.count);
    gridProbe_ = probeAt;
    gridProbed_ = probe;
    gridValid_ = true;
  } else {
    for (uint32_t slot : gridFresh_) {
      Holder& h = holders_[slot];
      if (!h.live || h.moving || !h.placed) continue;
      for (uint32_t i = 0; i < h.parts.size(); ++i) {
        Part& p = h.parts[i];
        if (meets(Cell::Entry{p.centre - p.half, p.centre + p.half, slot, i, h.gen}, 2.0f * kDrift))
          p.watched = gridReading_;
      }
    }
  }
  auto readAll = [&](std::vector<Cell::Entry>& entries) {
    const size_t before = entries.size();
    entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const Cell::Entry& e) { return !read(e, full); }),
                  entries.end());
    entries_ -= before - entries.size();
  };
  for (int x = CellOf(lo.x - kDrift); x <= CellOf(hi.x + kDrift); ++x)
    for (int z = CellOf(lo.z - kDrift); z <= CellOf(hi.z + kDrift); ++z) {
      const auto at = grid_.find(CellKey(x, z));
      if (at != grid_.end()) readAll(at->second.entries);
    }
  readAll(wide_);
  gridFresh_.clear();
  // Objects that changed leave stale entries behind: once they outnumber
  // the rest, every cell is swept.
  if (entries_ > 2 * freshEntries_ + 4096) {
    for (auto& [key, cell] : grid_) {
      auto& entries = cell.entries;
      entries.erase(std::remove_if(entries.begin(), entries.end(),
                                   [this](const Cell::Entry& e) {
                                     const Holder& h = holders_[e.holder];
                                     return !h.live || h.gen != e.gen || h.moving;
                                   }),
                    entries.end());
    }
    entries_ = 0;
    for (const auto& [key, cell] : grid_) entries_ += cell.entries.size();
    freshEntries_ = entries_;
  }

  size_t keep = 0;
  for (uint32_t slot : moving_) {
    Holder& h = holders_[slot];
    if (!h.live || !h.moving || h.seen == look_) continue;
    h.seen = look_;
    moving_[keep++] = slot;
    if (OutOfReach(h, lo.z, hi.z) || !NearLines(lines, h, Vec3(0.0f), probe, probeAt)) continue;
    if (MovedSincePlaced(h)) Place(h);
    for (Part& part : h.parts) TestPart(lines, slot, part, probe, probeAt, ground, Vec3(0.0f));
  }
  moving_.resize(keep);
  for (uint32_t slot : moving_) holders_[slot].listed = true;
}

// The movers, every other frame: where they are, and where their course relative
// to the subject takes them before a fade could be complete.
void SightKeeper::LookAtMovers(const Lines& lines) {
  wantMovers_.clear();
  moverHits_.clear();
  ++moverPass_;
  const Node* who = subject.get();
  const Vec3 subjectAt = who ? who->position() : Vec3(0.0f);
  const Vec3 subjectStep = subjectKnown_ ? subjectAt - subjectLast_ : Vec3(0.0f);
  subjectLast_ = subjectAt;
  subjectKnown_ = who != nullptr;
  // The steps are over the frames since the last pass.
  const float dt = FrameSeconds() * static_cast<float>(kMoverEvery);
  const float leadFrames = dt > 1e-6f ? moverLeadSeconds / dt : 0.0f;
  float ground = -1e9f;
  if (!lines.count) return;
  // Each part of a mover on its own course: a runner knocked over falls
  // across the lines while its feet stay put. A mover whose parts are all
  // far from the lines, wherever their course leads, is passed by its
  // root alone.
  for (size_t m = 0; m < moverNodes_.size(); ++m) {
    const Node* root = moverNodes_[m];
    if (!root) continue;
    Reach& reach = reach_[m];
    const Vec3 rootAt = root->position();
    const float far = reach.radius + reach.speed * leadFrames + lines.fan;
    const bool tracked = reach.pass + 1 == moverPass_;
    reach.pass = moverPass_;
    if (tracked && !lines.Near(kMaxPoints, rootAt - lines.eye, far) &&
        !SphereMeetsBox(rootAt, far - lines.fan + anticipation, lines.lo, lines.hi)) {
      reach.tracked = false;
      continue;
    }
    const bool partsTracked = tracked && reach.tracked;
    reach.tracked = true;
    reach.radius = 0.0f;
    reach.speed = 0.0f;
    for (uint32_t slot : moverHolders_[m]) {
      Holder& h = holders_[slot];
      if (!h.live) continue;
      const Vec3 at = h.node->position();
      const Vec3 step = partsTracked ? at - h.last : Vec3(0.0f);
      h.last = at;
      const float moved = glm::length(step);
      const Vec3 ahead = moved > kJump ? Vec3(0.0f) : (step - subjectStep) * leadFrames;
      const float size = h.sphere.w * (h.placed ? h.scale : LargestScale(h.node->localToWorld()));
      reach.radius = std::max(reach.radius, glm::length(at - rootAt) + glm::length(Vec3(h.sphere)) + size);
      if (moved <= kJump) reach.speed = std::max(reach.speed, glm::length(step - subjectStep));
      if (!NearLines(lines, h, ahead, false, Vec3(0.0f))) continue;
      if (MovedSincePlaced(h)) Place(h);
      for (Part& part : h.parts) TestPart(lines, slot, part, false, Vec3(0.0f), ground, ahead);
    }
  }
}

void SightKeeper::BlockingShapes(std::vector<const Visual*>& out) const {
  for (const auto* hits : {&stillHits_, &moverHits_})
    for (const Hit& h : *hits) {
      const Holder& holder = holders_[h.holder];
      if (holder.live && holder.gen == h.gen && h.shape->color.a * h.shape->fade > kSolidAlpha) out.push_back(h.shape);
    }
}

// A group's shapes, found as its fade begins and again whenever a mover's
// shapes change (the leader's crown comes and goes); what was written on a
// shape already known is kept.
void SightKeeper::Gather(Fade& f) {
  std::vector<Visual*> shapes;
  std::vector<float> written;
  auto add = [&](Visual* v) {
    float w = -1.0f;
    for (size_t k = 0; k < f.shapes.size(); ++k)
      if (f.shapes[k] == v) w = f.written[k];
    shapes.emplace_back(v);
    written.push_back(w);
  };
  if (f.mover >= 0) {
    f.moverShapes = moverShapes_[static_cast<size_t>(f.mover)];
    for (uint32_t slot : moverHolders_[static_cast<size_t>(f.mover)])
      for (const Part& p : holders_[slot].parts) add(p.shape);
  } else {
    for (const Part& p : holders_[f.holder].parts)
      if (FadeGroupOf(*p.shape) == f.group) add(p.shape);
  }
  f.shapes.swap(shapes);
  f.written.swap(written);
}

// Each group moves towards see-through while wanted, back to solid after.
// A shape's fade is shared with others (a blink): what another wrote since
// this frame's last write stands, and the group's level multiplies it.
void SightKeeper::ApplyFades() {
  auto wanted = [this](uint64_t group) {
    for (const auto* wants : {&wantStill_, &wantMovers_})
      for (const Want& w : *wants)
        if (w.group == group) return true;
    return false;
  };
  for (const auto* wants : {&wantStill_, &wantMovers_})
    for (const Want& w : *wants)
      if (std::none_of(fades_.begin(), fades_.end(), [&w](const Fade& f) { return f.group == w.group; })) {
        Fade f;
        f.group = w.group;
        f.holder = w.holder;
        f.mover = w.mover;
        Gather(f);
        fades_.push_back(std::move(f));
      }
  const float dt = RealFrameSeconds();
  const float depth = 1.0f - seeThroughAlpha;
  for (size_t i = 0; i < fades_.size();) {
    Fade& f = fades_[i];
    bool in = wanted(f.group);
    // A mover on the edge of the lines is in the way at one look and not at
    // the next: it stays wanted a moment, so that it does not shimmer.
    if (in && f.mover >= 0) {
      f.hold = kMoverHoldSeconds;
    } else if (!in && f.hold > 0.0f) {
      f.hold -= dt;
      in = true;
    }
    f.level = in ? std::max(seeThroughAlpha, f.level - depth * dt / std::max(fadeInSeconds, 1e-3f))
                 : std::min(1.0f, f.level + depth * dt / std::max(fadeOutSeconds, 1e-3f));
    const bool done = !in && f.level >= 1.0f;
    if (f.mover >= 0 && f.moverShapes != moverShapes_[static_cast<size_t>(f.mover)]) Gather(f);
    for (size_t k = 0; k < f.shapes.size(); ++k) {
      Visual* v = f.shapes[k];
      const float base = v->fade == f.written[k] ? 1.0f : v->fade;
      v->fade = base * f.level;
      f.written[k] = v->fade;
    }
    if (done) {
      fades_[i] = std::move(fades_.back());
      fades_.pop_back();
    } else {
      ++i;
    }
  }
}

void SightKeeper::OnAfterFrame() {
  if (!list_) list_ = Engine::Get().FindSystem<RenderList>();
  RenderList* list = list_;
  bool moversChanged = movers.size() != moverNodes_.size();
  for (size_t m = 0; m < movers.size() && !moversChanged; ++m) moversChanged = movers[m].get() != moverNodes_[m];
  const bool rebuild = list && (!watching_ || subject.get() != builtFor_ || !list->watcher || moversChanged);
  if (rebuild) Rebuild();
  const bool lookNow = frame_++ % kLookEvery == 0 || rebuild;
  const bool moverLook = frame_ % kMoverEvery == 1 || rebuild;
  // Between looks the fades go on from what the last look found: the lines
  // are drawn only for a look.
  if (lookNow || moverLook) Look(lookNow, moverLook);
  ApplyFades();

  uint32_t blocked = 0;
  covered_ = false;
  for (const auto* hits : {&stillHits_, &moverHits_})
    for (const Hit& h : *hits) {
      const Holder& holder = holders_[h.holder];
      if (!holder.live || holder.gen != h.gen) continue;
      covered_ = true;
      if (h.shape->color.a * h.shape->fade > kSolidAlpha) blocked |= h.points;
    }
  visible_ = lineCount_ ? 1.0f - static_cast<float>(std::popcount(blocked)) / static_cast<float>(lineCount_) : 1.0f;
}

void SightKeeper::Look(bool still, bool moving) {
  Lines lines;
  lines.eye = node().position();
  targets_.clear();
  for (const Point& p : points)
    if (p.on && targets_.size() < kMaxPoints) targets_.push_back(p.on->ToWorldPoint(p.offset));
  // A subject wholly behind the camera (it shows the winner while the
  // player is still on the way) is not in the picture: nothing between can
  // hide it there, so there are no lines to keep clear.
  const Vec3 forward = node().forward();
  const bool behind = std::all_of(targets_.begin(), targets_.end(),
                                  [&](const Vec3& t) { return glm::dot(t - lines.eye, forward) <= 0.0f; });
  lines.count = behind ? 0 : targets_.size();
  lines.lo = lines.hi = lines.eye;
  lines.lowest = 1e30f;
  for (size_t i = 0; i < lines.count; ++i) {
    const Vec3 along = targets_[i] - lines.eye;
    const float length = glm::length(along);
    lines.ends[i] = length > kShortOf ? lines.eye + along * ((length - kShortOf) / length) : lines.eye;
    lines.middle += targets_[i];
    lines.lo = glm::min(lines.lo, lines.ends[i]);
    lines.hi = glm::max(lines.hi, lines.ends[i]);
    lines.lowest = std::min(lines.lowest, lines.ends[i].y);
  }
  lines.lo -= anticipation;
  lines.hi += anticipation;
  if (lines.count) lines.middle /= static_cast<float>(lines.count);
  for (size_t i = 0; i < lines.count; ++i) {
    lines.lengths[i] = glm::length(lines.ends[i] - lines.eye);
    lines.dirs[i] = lines.lengths[i] > 1e-6f ? (lines.ends[i] - lines.eye) / lines.lengths[i] : Vec3(0.0f);
  }
  lines.middleLength = glm::length(lines.middle - lines.eye);
  lines.toMiddle = lines.middleLength > 1e-6f ? (lines.middle - lines.eye) / lines.middleLength : Vec3(0.0f);
  // A narrow cone of lines: one fat segment from the eye to the points'
  // middle holds them all, a cheap first test for each shape.
  lines.fan = anticipation;
  for (const Vec3& t : targets_) lines.fan = std::max(lines.fan, glm::length(t - lines.middle) + anticipation);

  lineCount_ = lines.count;
  if (still) {
    wantStill_.clear();
    stillHits_.clear();
    const Node* probe = groundProbe.get();
    const Vec3 probeAt = probe ? probe->position() : Vec3(0.0f);
    float ground = -1e9f;
    LookAtStill(lines, probeAt, probe != nullptr, ground);
    if (probe)
      ground_ = ground > -1e8f ? ground : probeAt.y;
    else
      ground_ = 0.0f;
  }
  if (moving) LookAtMovers(lines);
}

}  // namespace eng
