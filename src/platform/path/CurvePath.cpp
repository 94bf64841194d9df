// The curve is built once and then only read, so all the work happens in the
// constructor: control points, a dense polyline of samples with their arc
// length, direction and normal. Reading a distance is a binary search in that
// table and a blend of two neighbouring samples.
//
// Control points: each point gets one tangent direction, the bisector of the
// unit vectors from its previous neighbour and towards its next one. Both of
// its controls lie on that line through it, so the tangent does not break at
// the point. How far out they sit depends on how sharply the segment turns
// away from its tangents (ControlLength): points taken from a circle give back
// that circle, and a straight run stays evenly paced. The ends of an open
// curve mirror their neighbour's tangent, as an arc would.
#include "platform/path/CurvePath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

namespace {

constexpr int kMinStepsPerSegment = 32;
constexpr int kMaxStepsPerSegment = 256;
constexpr float kMaxStepLength = 0.5f;  // long segments get more samples
constexpr float kTiny = 1e-6f;

const Vec3 kWorldUp(0.0f, 1.0f, 0.0f);

struct Segment {
  Vec3 p0, c0, c1, p1;
  Vec3 At(float t) const {
    const float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * u * u * t * c0 + 3.0f * u * t * t * c1 + t * t * t * p1;
  }
  Vec3 Derivative(float t) const {
    const float u = 1.0f - t;
    return 3.0f * u * u * (c0 - p0) + 6.0f * u * t * (c1 - c0) + 3.0f * t * t * (p1 - c1);
  }
};

Vec3 SafeNormalize(const Vec3& v, const Vec3& fallback) {
  const float len = glm::length(v);
  return len > kTiny ? v / len : fallback;
}

// World up × direction: horizontal, on the right of the direction of travel.
// Straight up or down has no such side; there the previous normal (or +x when
// there is none) is carried over, freed of its part along the direction.
Vec3 DefaultNormal(const Vec3& direction, const Vec3& previous) {
  const Vec3 side = glm::cross(kWorldUp, direction);
  if (glm::length(side) > 1e-4f) return glm::normalize(side);
  for (const Vec3& ref : {previous, Vec3(1, 0, 0), Vec3(0, 0, 1)}) {
    const Vec3 n = ref - direction * glm::dot(ref, direction);
    if (glm::length(n) > 1e-4f) return glm::normalize(n);
  }
  return Vec3(1, 0, 0);
}

// Turns `normal` about `axis` by `radians`, right-handed: +x about +z by 90°
// gives +y, which is what makes a level stretch stand upright at 90°.
Vec3 TurnAbout(const Vec3& normal, const Vec3& axis, float radians) {
  return normal * std::cos(radians) + glm::cross(axis, normal) * std::sin(radians);
}

// The mirror image of `tangent` across the plane halfway along `chord`: the
// tangent at the other end of a circular arc along that chord.
Vec3 MirrorTangent(const Vec3& tangent, const Vec3& chord) {
  const Vec3 c = SafeNormalize(chord, Vec3(0.0f));
  if (glm::length(tangent) <= kTiny) return c;
  return SafeNormalize(2.0f * glm::dot(tangent, c) * c - tangent, c);
}

// How far a control sits from its point along the tangent, for a chord of
// `chordLength` that the tangent leaves at an angle whose cosine is `cosine`.
// A cubic that follows a circular arc has its controls at
// chord × 2 / (3 (1 + cos)): a third of the chord on a straight line, two
// thirds on a half circle, which is also the cap for sharper turns.
float ControlLength(float chordLength, float cosine) {
  const float k = 2.0f / (3.0f * (1.0f + std::max(cosine, 0.0f)));
  return chordLength * std::clamp(k, 1.0f / 3.0f, 2.0f / 3.0f);
}

std::vector<Segment> BuildSegments(const std::vector<Vec3>& pts, bool closed) {
  const size_t n = pts.size();
  std::vector<Segment> segments;
  if (n < 2) return segments;

  // One tangent per point, shared by its incoming and outgoing segment.
  std::vector<Vec3> tangent(n, Vec3(0.0f));
  for (size_t i = 0; i < n; ++i) {
    if (!closed && (i == 0 || i + 1 == n)) continue;
    const Vec3& prev = pts[(i + n - 1) % n];
    const Vec3& next = pts[(i + 1) % n];
    const Vec3 dir = SafeNormalize(pts[i] - prev, Vec3(0.0f)) + SafeNormalize(next - pts[i], Vec3(0.0f));
    // A point where the route doubles back has no bisector; it becomes a cusp.
    tangent[i] = SafeNormalize(dir, Vec3(0.0f));
  }
  if (!closed) {
    tangent[0] = MirrorTangent(tangent[1], pts[1] - pts[0]);
    tangent[n - 1] = MirrorTangent(tangent[n - 2], pts[n - 1] - pts[n - 2]);
    if (n == 2) tangent[0] = tangent[1] = SafeNormalize(pts[1] - pts[0], Vec3(0.0f));
  }

  const size_t count = closed ? n : n - 1;
  segments.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const size_t j = (i + 1) % n;
    const Vec3 chord = pts[j] - pts[i];
    const float len = glm::length(chord);
    const Vec3 c = SafeNormalize(chord, Vec3(0.0f));
    const Vec3 c0 = pts[i] + tangent[i] * ControlLength(len, glm::dot(tangent[i], c));
    const Vec3 c1 = pts[j] - tangent[j] * ControlLength(len, glm::dot(tangent[j], c));
    segments.push_back({pts[i], c0, c1, pts[j]});
  }
  return segments;
}

int StepsFor(const Segment& s) {
  // The control polygon is never shorter than the curve.
  const float hull = glm::length(s.c0 - s.p0) + glm::length(s.c1 - s.c0) + glm::length(s.p1 - s.c1);
  const int byLength = static_cast<int>(std::ceil(hull / kMaxStepLength));
  return std::clamp(byLength, kMinStepsPerSegment, kMaxStepsPerSegment);
}

}  // namespace

CurvePath::CurvePath(const std::vector<Vec3>& points, bool closed, float normalsAngleDegrees)
    : points_(points), closed_(closed && points.size() > 1) {
  if (points_.empty()) return;
  if (points_.size() == 1) {
    const Vec3 dir(0, 0, 1);
    const Vec3 normal = TurnAbout(DefaultNormal(dir, Vec3(0)), dir, normalsAngleDegrees * kDeg2Rad);
    samples_.push_back({points_[0], dir, normal, 0.0f});
    poses_.push_back({points_[0], 0.0f, samples_[0].rotation});
    return;
  }

  const std::vector<Segment> segments = BuildSegments(points_, closed_);
  size_t total = 1;
  std::vector<int> steps;
  steps.reserve(segments.size());
  for (const Segment& s : segments) {
    steps.push_back(StepsFor(s));
    total += static_cast<size_t>(steps.back());
  }
  samples_.reserve(total);

  float distance = 0.0f;
  for (size_t si = 0; si < segments.size(); ++si) {
    const Segment& seg = segments[si];
    // Each segment starts where the previous one ended; skip the repeat.
    for (int k = (si == 0 ? 0 : 1); k <= steps[si]; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(steps[si]);
      const Vec3 p = seg.At(t);
      if (!samples_.empty()) distance += glm::length(p - samples_.back().point);
      samples_.push_back({p, seg.Derivative(t), Vec3(0.0f), distance});
    }
  }
  length_ = distance;

  // Directions: the curve's own tangent; where it vanishes (a control on its
  // point), the chord to the neighbouring sample.
  const size_t last = samples_.size() - 1;
  for (size_t i = 0; i <= last; ++i) {
    Vec3 chord = i < last ? samples_[i + 1].point - samples_[i].point : samples_[i].point - samples_[i - 1].point;
    if (glm::length(chord) <= kTiny && i > 0) chord = samples_[i - 1].direction;
    const Vec3 fallback = SafeNormalize(chord, i > 0 ? samples_[i - 1].direction : Vec3(0, 0, 1));
    samples_[i].direction = SafeNormalize(samples_[i].direction, fallback);
  }

  if (length_ > 0.0f) {
    const size_t count = samples_.size();
    sliceScale_ = static_cast<float>(count) / length_;
    slices_.resize(count + 1);
    size_t i = 0;
    for (size_t k = 0; k <= count; ++k) {
      const float start = static_cast<float>(k) / sliceScale_;
      while (i + 1 < count && samples_[i + 1].distance <= start) ++i;
      // A lookup reads the slice's sample and the next one: the last sample
      // never starts a slice, even where rounding puts a slice start on it.
      slices_[k] = static_cast<unsigned>(std::min(i, count - 2));
    }
  }

  const float angle = normalsAngleDegrees * kDeg2Rad;
  Vec3 previous(0.0f);
  for (Sample& s : samples_) {
    const Vec3 base = DefaultNormal(s.direction, previous);
    previous = base;
    s.normal = glm::normalize(TurnAbout(base, s.direction, angle));
    s.rotation = FrameRotation(s);
  }
  poses_.reserve(samples_.size());
  for (const Sample& s : samples_) poses_.push_back({s.point, s.distance, s.rotation});
}

float CurvePath::Fraction(float distance, EndOfPath end) const {
  if (length_ <= 0.0f) return 0.0f;
  const float f = distance / length_;
  switch (end) {
    case EndOfPath::Wrap: return f - std::floor(f);
    case EndOfPath::BackAndForth: {
      const float g = f - 2.0f * std::floor(f * 0.5f);  // 0 … 2
      return g <= 1.0f ? g : 2.0f - g;
    }
    case EndOfPath::Stop: break;
  }
  return std::clamp(f, 0.0f, 1.0f);
}

size_t CurvePath::StepAt(float distance) const {
  const size_t slice = std::min(static_cast<size_t>(distance * sliceScale_), slices_.size() - 1);
  size_t i = slices_[slice];
  while (i + 2 < samples_.size() && samples_[i + 1].distance <= distance) ++i;
  return i;
}

CurvePath::Sample CurvePath::Lerp(float distance) const {
  if (samples_.empty()) return {Vec3(0.0f), Vec3(0, 0, 1), Vec3(0, 1, 0), 0.0f};
  if (distance <= 0.0f || samples_.size() == 1) return samples_.front();
  if (distance >= length_) return samples_.back();
  const size_t i = StepAt(distance);
  const Sample& a = samples_[i];
  const Sample& b = samples_[i + 1];
  const float span = b.distance - a.distance;
  const float t = span > 0.0f ? (distance - a.distance) / span : 0.0f;

  Sample out;
  out.distance = distance;
  out.point = glm::mix(a.point, b.point, t);
  out.direction = SafeNormalize(glm::mix(a.direction, b.direction, t), t < 0.5f ? a.direction : b.direction);
  const Vec3 nearer = t < 0.5f ? a.normal : b.normal;
  Vec3 normal = glm::mix(a.normal, b.normal, t);
  normal -= out.direction * glm::dot(normal, out.direction);
  out.normal = SafeNormalize(normal, nearer);
  return out;
}

Vec3 CurvePath::PointAt(float distance, EndOfPath end) const { return LerpPoint(Fraction(distance, end) * length_); }

// Only the position: the sampled frames are not needed for it.
Vec3 CurvePath::LerpPoint(float distance) const {
  if (samples_.empty()) return Vec3(0.0f);
  if (distance <= 0.0f || samples_.size() == 1) return samples_.front().point;
  if (distance >= length_) return samples_.back().point;
  const size_t i = StepAt(distance);
  const Sample& a = samples_[i];
  const Sample& b = samples_[i + 1];
  const float span = b.distance - a.distance;
  return glm::mix(a.point, b.point, span > 0.0f ? (distance - a.distance) / span : 0.0f);
}

Vec3 CurvePath::DirectionAt(float distance, EndOfPath end) const {
  return Lerp(Fraction(distance, end) * length_).direction;
}

Vec3 CurvePath::NormalAt(float distance, EndOfPath end) const { return Lerp(Fraction(distance, end) * length_).normal; }

Quat CurvePath::RotationAt(float distance, EndOfPath end) const {
  return FrameRotation(Lerp(Fraction(distance, end) * length_));
}

// Between two samples the frame turns little: the rotations stored with the
// samples are blended rather than rebuilt from the frame.
void CurvePath::PoseAt(float distance, EndOfPath end, Vec3& point, Quat& rotation) const {
  uint32_t hint = 0;
  PoseAt(distance, end, point, rotation, hint);
}

void CurvePath::PoseAt(float distance, EndOfPath end, Vec3& point, Quat& rotation, uint32_t& hint) const {
  if (poses_.empty()) {
    point = Vec3(0.0f);
    rotation = Quat(1, 0, 0, 0);
    return;
  }
  const float d = Fraction(distance, end) * length_;
  const size_t n = poses_.size();
  size_t i = 0;
  float t = 0.0f;
  if (n > 1 && d >= length_) {
    i = n - 2;
    t = 1.0f;
  } else if (n > 1 && d > 0.0f) {
    // The step is the last one that starts at or before d; from a hint that
    // lies past d walk back first, from one that lies too far back jump.
    i = hint < n - 1 ? hint : n - 2;
    if (poses_[i].distance > d || (i + 8 < n && poses_[i + 8].distance <= d)) {
      const size_t slice = std::min(static_cast<size_t>(d * sliceScale_), slices_.size() - 1);
      i = slices_[slice];
    }
    while (i + 2 < n && poses_[i + 1].distance <= d) ++i;
    const float span = poses_[i + 1].distance - poses_[i].distance;
    t = span > 0.0f ? (d - poses_[i].distance) / span : 0.0f;
  }
  hint = static_cast<uint32_t>(i);
  Blend(i, t, point, rotation);
}

void CurvePath::Blend(size_t i, float t, Vec3& point, Quat& rotation) const {
  const Pose& a = poses_[i];
  const Pose& b = poses_.size() > 1 ? poses_[i + 1] : a;
  point = glm::mix(a.point, b.point, t);
  // Blend along the shorter way: near a half turn the two may have opposite signs.
  const Quat qb = glm::dot(a.rotation, b.rotation) < 0.0f ? -b.rotation : b.rotation;
  Quat q = glm::normalize(Quat(a.rotation.w + (qb.w - a.rotation.w) * t, a.rotation.x + (qb.x - a.rotation.x) * t,
                               a.rotation.y + (qb.y - a.rotation.y) * t, a.rotation.z + (qb.z - a.rotation.z) * t));
  if (q.w < 0.0f) q = -q;
  rotation = q;
}

Quat CurvePath::FrameRotation(const Sample& s) {
  // Local +z onto the direction, local +y onto the normal; the columns of a
  // right-handed frame (right, up, forward).
  const Vec3 forward = s.direction;
  const Vec3 up = SafeNormalize(s.normal - forward * glm::dot(s.normal, forward), s.normal);
  const Vec3 right = glm::cross(up, forward);
  Quat q = glm::normalize(glm::quat_cast(glm::mat3(right, up, forward)));
  // One of the two equal quaternions, always the same one: callers read its
  // components (the movers take a yaw from y).
  if (q.w < 0.0f) q = -q;
  return q;
}

bool CurvePath::SampleBounds(Vec3& lo, Vec3& hi) const {
  if (samples_.empty()) return false;
  lo = hi = samples_.front().point;
  for (const Sample& s : samples_) {
    lo = glm::min(lo, s.point);
    hi = glm::max(hi, s.point);
  }
  return true;
}

float CurvePath::ClosestDistance(const Vec3& point) const {
  if (samples_.size() < 2) return 0.0f;
  float best = std::numeric_limits<float>::max();
  float bestDistance = 0.0f;
  for (size_t i = 0; i + 1 < samples_.size(); ++i) {
    const Vec3& a = samples_[i].point;
    const Vec3 ab = samples_[i + 1].point - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(point - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const Vec3 d = a + ab * t - point;
    const float dist2 = glm::dot(d, d);
    if (dist2 < best) {
      best = dist2;
      bestDistance = glm::mix(samples_[i].distance, samples_[i + 1].distance, t);
    }
  }
  return bestDistance;
}

}  // namespace eng
