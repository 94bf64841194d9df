#include "platform/core/SightKeeper.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/RenderList.h"
#include "platform/core/Time.h"
#include "platform/core/Visual.h"

namespace eng {

uint64_t FadeGroupOf(const Visual& shape) {
  // Alone: the shape itself; in a group: its object and the group's number.
  if (shape.fadeGroup == 0) return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&shape));
  return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&shape.node())) * 131u +
         static_cast<uint64_t>(static_cast<uint32_t>(shape.fadeGroup));
}

namespace {

// A shape's unit cube seen from the eye, for testing lines from there: the
// eye and the cube's axes in the cube's own space, and how much of each axis
// lies across the ground.
struct CubeView {
  glm::mat3 inv{1.0f};
  Vec3 eye{0.0f};
  Vec3 across{0.0f};  // per axis: the margin's share, divided by the axis's length
  bool ok = false;
  CubeView(const Mat4& model, const Vec3& from) {
    const glm::mat3 basis(model);
    if (std::abs(glm::determinant(basis)) < 1e-12f) return;
    inv = glm::inverse(basis);
    eye = inv * (from - Vec3(model[3]));
    for (int k = 0; k < 3; ++k) {
      const float axis = glm::length(basis[k]);
      across[k] = axis > 1e-6f ? std::sqrt(basis[k].x * basis[k].x + basis[k].z * basis[k].z) / (axis * axis) : 0.0f;
    }
    ok = true;
  }
  // Whether the line from the eye to `to` meets the cube grown by `margin`
  // world units on each side across the ground only: things come into the
  // way sideways (a runner under a deck, a car across), and a slab on the
  // ground grown upwards would be in the way of the feet. Every shape fills
  // its unit cube, near enough for telling what is in the way.
  bool Hits(const Vec3& to, const Vec3& from, float margin) const {
    if (!ok) return false;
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
};

// Whether the segment a–b passes within `radius` of `centre`.
bool SegmentNearSphere(const Vec3& a, const Vec3& b, const Vec3& centre, float radius) {
  const Vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 0.0f ? std::clamp(glm::dot(centre - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  const Vec3 d = a + ab * t - centre;
  return glm::dot(d, d) <= radius * radius;
}

// A shape's matrix as drawn: its object's placement times its own.
Mat4 ShapeMatrix(const Visual& mesh) {
  Vec3 size = mesh.size;
  if (mesh.shape == Shape::Plane) size.y = 0.02f;
  const glm::mat3 r = glm::mat3_cast(mesh.rotation);
  const Mat4 local(Vec4(r[0] * size.x, 0.0f), Vec4(r[1] * size.y, 0.0f), Vec4(r[2] * size.z, 0.0f),
                   Vec4(mesh.offset, 1.0f));
  return mesh.node().localToWorld() * local;
}

// The lines stop this short of their points, so that the ground a foot or
// the ring rests on does not count as in the way.
constexpr float kShortOf = 0.12f;
// A shape this transparent (before fading) is not solid: it hides nothing.
constexpr float kSolidAlpha = 0.5f;
constexpr uint64_t kLookEvery = 6;

}  // namespace

// A shape this large is tested wherever it lies in its object; the rest are
// found by their place along the object's x axis.
constexpr float kBigShape = 3.0f;

void SightKeeper::OnSwitchOff() {
  if (auto* list = Engine::Get().FindSystem<RenderList>(); list && watching_) list->watcher = nullptr;
  watching_ = false;
  holders_.clear();
  holderOf_.clear();
}

void SightKeeper::Watch(Visual& mesh, bool added) {
  const Node* n = &mesh.node();
  const Node* who = subject.get();
  auto it = holderOf_.find(n);
  if (added) {
    if (it == holderOf_.end()) {
      it = holderOf_.emplace(n, holders_.size()).first;
      Holder h;
      h.node = n;
      h.subject = who && (n == who || n->IsDescendantOf(who));
      holders_.push_back(std::move(h));
    }
    Holder& h = holders_[it->second];
    const glm::mat3 r = glm::mat3_cast(mesh.rotation);
    const Vec3 half = 0.5f *
                      (glm::abs(r[0]) * mesh.size.x + glm::abs(r[1]) * mesh.size.y + glm::abs(r[2]) * mesh.size.z);
    h.shapes.push_back(&mesh);
    h.spheres.push_back(Vec4(mesh.offset, glm::length(half)));
    h.sorted = false;
    return;
  }
  if (it == holderOf_.end()) return;
  const size_t at = it->second;
  Holder& h = holders_[at];
  for (size_t i = 0; i < h.shapes.size(); ++i)
    if (h.shapes[i] == &mesh) {
      h.shapes.erase(h.shapes.begin() + static_cast<std::ptrdiff_t>(i));
      h.spheres.erase(h.spheres.begin() + static_cast<std::ptrdiff_t>(i));
      h.sorted = false;
      break;
    }
  if (!h.shapes.empty()) return;
  // The last holder takes the empty one's place.
  holderOf_.erase(it);
  if (at + 1 != holders_.size()) {
    holders_[at] = std::move(holders_.back());
    holderOf_[holders_[at].node] = at;
  }
  holders_.pop_back();
}

void SightKeeper::Rebuild() {
  holders_.clear();
  holderOf_.clear();
  builtFor_ = subject.get();
  auto* list = Engine::Get().FindSystem<RenderList>();
  if (!list) return;
  list->watcher = [this](Visual& v, bool added) { Watch(v, added); };
  watching_ = true;
  for (Visual* mesh : list->meshes())
    if (!mesh->destroyed()) Watch(*mesh, true);
}

// The big shapes first, the rest by their place along the object's x; and
// the box round them all.
void SightKeeper::Sort(Holder& h) {
  h.sorted = true;
  h.big = 0;
  h.smallRadius = 0.0f;
  Vec3 lo(1e30f), hi(-1e30f);
  for (const Vec4& sp : h.spheres) {
    lo = glm::min(lo, Vec3(sp) - sp.w);
    hi = glm::max(hi, Vec3(sp) + sp.w);
  }
  h.lo = lo;
  h.hi = hi;
  std::vector<size_t> order(h.shapes.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&h](size_t a, size_t b) {
    const bool bigA = h.spheres[a].w > kBigShape, bigB = h.spheres[b].w > kBigShape;
    if (bigA != bigB) return bigA;
    return h.spheres[a].x < h.spheres[b].x;
  });
  std::vector<Visual*> shapes;
  std::vector<Vec4> spheres;
  for (size_t i : order) {
    shapes.push_back(h.shapes[i]);
    spheres.push_back(h.spheres[i]);
    if (h.spheres[i].w > kBigShape)
      ++h.big;
    else
      h.smallRadius = std::max(h.smallRadius, h.spheres[i].w);
  }
  h.shapes.swap(shapes);
  h.spheres.swap(spheres);
}

void SightKeeper::OnAfterFrame() {
  // The lines and the ground are tested every sixth frame: they change
  // little in a frame, the anticipation covers the wait, and the fades
  // still move every frame.
  const bool lookNow = frame_++ % kLookEvery == 0 || builtFor_ != subject.get();
  const bool probeNow = lookNow;
  if (lookNow) {
    hits_.clear();
    wanted_.clear();
  }
  const Node* who = subject.get();
  if (lookNow) {
    targets_.clear();
    for (const Point& p : points)
      if (p.on) targets_.push_back(p.on->ToWorldPoint(p.offset));
  }
  const Vec3 eye = node().position();
  const Node* probe = probeNow ? groundProbe.get() : nullptr;
  const Vec3 probeAt = probe ? probe->position() : Vec3(0.0f);
  float ground = -1e9f;

  // One sphere round every line: most objects are far from all of them.
  Vec3 lo = eye, hi = eye;
  for (const Vec3& t : targets_) {
    lo = glm::min(lo, t);
    hi = glm::max(hi, t);
  }
  const Vec3 around = 0.5f * (lo + hi);
  const float aroundRadius = 0.5f * glm::length(hi - lo) + anticipation;
  std::vector<std::pair<Vec3, Vec3>> lines;
  lines.reserve(targets_.size());
  for (const Vec3& t : targets_) {
    const Vec3 along = t - eye;
    const float length = glm::length(along);
    lines.push_back({eye, length > kShortOf ? eye + along * ((length - kShortOf) / length) : eye});
  }

  auto* list = Engine::Get().FindSystem<RenderList>();
  if (list && (!watching_ || who != builtFor_ || !list->watcher)) Rebuild();
  auto& wanted = wanted_;
  // A narrow cone of lines: one fat segment from the eye to the points'
  // middle holds them all, a cheap first test for each shape.
  Vec3 middle(0.0f);
  for (const Vec3& t : targets_) middle += t;
  if (!targets_.empty()) middle /= static_cast<float>(targets_.size());
  float fan = anticipation;
  float lowest = 1e30f;
  for (const auto& line : lines) lowest = std::min(lowest, line.second.y);
  for (const Vec3& t : targets_) fan = std::max(fan, glm::length(t - middle) + anticipation);
  auto test = [&](const Holder& holder, const Visual* mesh, const Vec4& sphere, const Mat4& w, float scale, bool sight,
                  bool under) {
    if (mesh->color.a < kSolidAlpha) return;
    const Vec3 c(w * Vec4(Vec3(sphere), 1.0f));
    const float r = sphere.w * scale;
    sight = sight && SegmentNearSphere(eye, middle, c, r + fan);
    under = under && c.y - r <= probeAt.y && std::abs(probeAt.x - c.x) <= r && std::abs(probeAt.z - c.z) <= r;
    if (!sight && !under) return;
    const Mat4 m = ShapeMatrix(*mesh);
    const Vec3 centre(m[3]);
    const Vec3 ax(m[0]), ay(m[1]), az(m[2]);
    if (under) {
      const float halfX = 0.5f * (std::abs(ax.x) + std::abs(ay.x) + std::abs(az.x));
      const float halfZ = 0.5f * (std::abs(ax.z) + std::abs(ay.z) + std::abs(az.z));
      const float top = centre.y + 0.5f * (std::abs(ax.y) + std::abs(ay.y) + std::abs(az.y));
      if (top <= probeAt.y && top > ground && std::abs(probeAt.x - centre.x) <= halfX &&
          std::abs(probeAt.z - centre.z) <= halfZ)
        ground = top;
    }
    if (!sight) return;
    // The lines run down from the eye: a shape wholly below their lowest
    // end (the road under the feet) is never in the way.
    if (centre.y + 0.5f * (std::abs(ax.y) + std::abs(ay.y) + std::abs(az.y)) < lowest) return;
    const float radius = 0.5f * std::sqrt(glm::dot(ax, ax) + glm::dot(ay, ay) + glm::dot(az, az));
    const CubeView cube(m, eye);
    // What stands right beside the subject moves with it (a runner at its
    // side) and fades only once truly in the way; what is further up the
    // lines (a deck overhead, a car coming) is seen coming.
    const float ahead = anticipation * std::clamp((glm::length(centre - middle) - radius - 0.3f) / 2.0f, 0.25f, 1.0f);
    uint32_t near = 0, on = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      const auto& [a, b] = lines[i];
      if (!SegmentNearSphere(a, b, centre, radius + ahead)) continue;
      if (!cube.Hits(b, a, ahead)) continue;
      near |= 1u << i;
      if (cube.Hits(b, a, 0.0f)) on |= 1u << i;
    }
    if (!near) return;
    wanted.emplace(FadeGroupOf(*mesh), holder.node);
    if (on) hits_.push_back({mesh, on});
  };
  Vec3 fanWorldLo = eye, fanWorldHi = eye;
  for (const auto& line : lines) {
    fanWorldLo = glm::min(fanWorldLo, line.second);
    fanWorldHi = glm::max(fanWorldHi, line.second);
  }
  fanWorldLo -= anticipation;
  fanWorldHi += anticipation;
  for (Holder& holder : holders_) {
    if (!lookNow) break;
    if (holder.subject) continue;
    if (!holder.sorted) Sort(holder);
    const Mat4& w = holder.node->localToWorld();
    const float scale = std::sqrt(std::max(
        {glm::dot(Vec3(w[0]), Vec3(w[0])), glm::dot(Vec3(w[1]), Vec3(w[1])), glm::dot(Vec3(w[2]), Vec3(w[2]))}));
    // First in the world, by the sphere round the object's box against the
    // box round the lines and the column under the probe.
    const Vec3 mid(w * Vec4(0.5f * (holder.lo + holder.hi), 1.0f));
    const float r = 0.5f * glm::length(holder.hi - holder.lo) * scale;
    const bool nearFan = lookNow && !targets_.empty() && glm::all(glm::lessThanEqual(fanWorldLo - r, mid)) &&
                         glm::all(glm::lessThanEqual(mid, fanWorldHi + r));
    const bool nearProbe = probe && std::abs(probeAt.x - mid.x) <= r && std::abs(probeAt.z - mid.z) <= r &&
                           mid.y - r <= probeAt.y;
    if (!nearFan && !nearProbe) continue;
    // Then in the object's own space: its box against the sphere round the
    // lines, and against the probe.
    const Mat4& inv = holder.node->worldToLocal();
    const float toLocal = scale > 1e-6f ? 1.0f / scale : 0.0f;
    const Vec3 aroundHere(inv * Vec4(around, 1.0f));
    const Vec3 nearest = glm::clamp(aroundHere, holder.lo, holder.hi);
    const bool sight = nearFan && glm::length(nearest - aroundHere) <= aroundRadius * toLocal;
    const Vec3 probeHere(inv * Vec4(probeAt, 1.0f));
    const bool under = nearProbe && glm::all(glm::lessThanEqual(holder.lo - 0.01f, probeHere)) &&
                       glm::all(glm::lessThanEqual(probeHere, holder.hi + Vec3(0.01f, 1e30f, 0.01f)));
    if (!sight && !under) continue;
    // The box round the lines in the object's own space (it holds them:
    // they are straight), grown by the anticipation; and the column under
    // the probe. A shape's sphere that meets neither is skipped unread.
    Vec3 fanLo(1e30f), fanHi(-1e30f);
    if (sight) {
      const Vec3 eyeHere(inv * Vec4(eye, 1.0f));
      fanLo = fanHi = eyeHere;
      for (const auto& line : lines) {
        const Vec3 end(inv * Vec4(line.second, 1.0f));
        fanLo = glm::min(fanLo, end);
        fanHi = glm::max(fanHi, end);
      }
      const float grow = anticipation * toLocal;
      fanLo -= grow;
      fanHi += grow;
    }
    auto worth = [&](const Vec4& sp) {
      const bool inFan = sight && sp.x + sp.w >= fanLo.x && sp.x - sp.w <= fanHi.x && sp.y + sp.w >= fanLo.y &&
                         sp.y - sp.w <= fanHi.y && sp.z + sp.w >= fanLo.z && sp.z - sp.w <= fanHi.z;
      const bool inColumn = under && std::abs(sp.x - probeHere.x) <= sp.w && std::abs(sp.z - probeHere.z) <= sp.w &&
                            sp.y - sp.w <= probeHere.y;
      return inFan || inColumn;
    };
    for (size_t i = 0; i < holder.big; ++i)
      if (worth(holder.spheres[i])) test(holder, holder.shapes[i], holder.spheres[i], w, scale, sight, under);
    if (holder.big == holder.shapes.size()) continue;
    // The rest are sorted by their place along the object's x.
    float lo = 1e30f, hi = -1e30f;
    if (sight) {
      lo = fanLo.x - holder.smallRadius;
      hi = fanHi.x + holder.smallRadius;
    }
    if (under) {
      lo = std::min(lo, probeHere.x - holder.smallRadius);
      hi = std::max(hi, probeHere.x + holder.smallRadius);
    }
    auto first = std::lower_bound(holder.spheres.begin() + static_cast<std::ptrdiff_t>(holder.big),
                                  holder.spheres.end(), lo, [](const Vec4& s, float v) { return s.x < v; });
    for (auto it = first; it != holder.spheres.end() && it->x <= hi; ++it)
      if (worth(*it))
        test(holder, holder.shapes[static_cast<size_t>(it - holder.spheres.begin())], *it, w, scale, sight, under);
  }
  if (probe)
    ground_ = ground > -1e8f ? ground : probeAt.y;
  else if (!groundProbe)
    ground_ = 0.0f;

  // Each group moves towards see-through while wanted, back to solid after.
  const float dt = RealFrameSeconds();
  const float depth = 1.0f - seeThroughAlpha;
  for (const auto& [group, owner] : wanted) fades_.try_emplace(group, Fade{1.0f, owner});
  for (auto it = fades_.begin(); it != fades_.end();) {
    const bool in = wanted.count(it->first) > 0;
    float& f = it->second.level;
    f = in ? std::max(seeThroughAlpha, f - depth * dt / std::max(fadeInSeconds, 1e-3f))
           : std::min(1.0f, f + depth * dt / std::max(fadeOutSeconds, 1e-3f));
    it = (!in && f >= 1.0f) ? fades_.erase(it) : std::next(it);
  }
  // The shapes faded last frame go back to solid, then the faded groups'
  // shapes take their level.
  for (const Ref<Visual>& v : faded_)
    if (v) v->fade = 1.0f;
  faded_.clear();
  std::unordered_map<const Node*, bool> done;
  for (const auto& [group, fade] : fades_) {
    const auto at = holderOf_.find(fade.node);
    if (at == holderOf_.end() || !done.emplace(fade.node, true).second) continue;
    for (Visual* mesh : holders_[at->second].shapes) {
      const auto it = fades_.find(FadeGroupOf(*mesh));
      if (it == fades_.end()) continue;
      mesh->fade = it->second.level;
      faded_.emplace_back(mesh);
    }
  }

  if (!lookNow) return;
  uint32_t blocked = 0;
  covered_ = !hits_.empty();
  for (const Hit& h : hits_)
    if (h.shape->color.a * h.shape->fade > kSolidAlpha) blocked |= h.points;
  visible_ = targets_.empty() ? 1.0f
                              : 1.0f - static_cast<float>(std::popcount(blocked)) / static_cast<float>(targets_.size());
}

}  // namespace eng
