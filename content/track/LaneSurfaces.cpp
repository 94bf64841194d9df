#include "content/track/LaneSurfaces.h"

#include <algorithm>
#include <cmath>

#include "platform/core/StableOrder.h"

namespace content::track {

using eng::Vec3;
using eng::Vec4;

namespace {

const Vec4 kAsphalt = {0.074f, 0.083f, 0.111f, 1.0f};  // #4d525e
const Vec4 kKerb = {0.58f, 0.58f, 0.56f, 1.0f};
const Vec4 kPaint = {0.90f, 0.90f, 0.86f, 1.0f};
const Vec4 kYellow = {0.888f, 0.533f, 0.076f, 1.0f};  // #f2c14e
const Vec4 kGravel = {0.26f, 0.23f, 0.20f, 1.0f};
const Vec4 kSleeper = {0.19f, 0.10f, 0.045f, 1.0f};
const Vec4 kRail = {0.45f, 0.48f, 0.52f, 1.0f};

constexpr float kDetailRange = 18.0f;  // markings and sleepers near the track only
constexpr float kCurveStep = 2.0f;     // piece length along a curved lane

// Walks the path in pieces of at most `step`; a two-point path is straight
// and needs one piece.
template <class Fn>
void Pieces(const eng::CurvePath& path, float step, Fn fn) {
  const float length = path.length();
  const int n = path.points().size() <= 2 ? 1 : std::max(1, static_cast<int>(std::ceil(length / step)));
  for (int k = 0; k < n; ++k) {
    const float d0 = length * static_cast<float>(k) / static_cast<float>(n);
    const float d1 = length * static_cast<float>(k + 1) / static_cast<float>(n);
    fn(path.PointAt(d0, eng::EndOfPath::Stop), path.PointAt(d1, eng::EndOfPath::Stop), d0, d1);
  }
}

// An upper bound on the steps from `first` by `step` below `end`, with room
// for rounding. Loops over distances count in integers up to it: a float
// distance stepped by a fraction stops growing once it is large (at 2^24
// adding 0.7 changes nothing), and the loop would never end.
long MostSteps(float first, float step, float end) {
  const double span = static_cast<double>(end) - static_cast<double>(first);
  if (!(span > 0.0)) return 0;
  return static_cast<long>(std::ceil(span / static_cast<double>(step) * 1.01)) + 2;
}

// The horizontal side of the path at `distance` that points towards −z.
Vec3 SideTowardsMinusZ(const eng::CurvePath& path, float distance) {
  const Vec3 f = path.DirectionAt(distance, eng::EndOfPath::Stop);
  Vec3 side = glm::cross(Vec3(0, 1, 0), f);
  side = glm::length(side) > 1e-5f ? glm::normalize(side) : Vec3(0, 0, -1);
  return side.z <= 0.0f ? side : -side;
}

void EdgeLine(const eng::CurvePath& path, float offset, const std::string& kind, ShapeList& out) {
  if (kind == "none") return;
  auto along = [&](float d) { return path.PointAt(d, eng::EndOfPath::Stop) + SideTowardsMinusZ(path, d) * offset; };
  const float length = path.length();
  if (kind == "dashed") {
    // Dashes 0.5 long, 1.25 apart, the last one ending before the path does.
    const long most = MostSteps(0.3f, 1.25f, length);
    float d = 0.3f;
    for (long k = 0; k < most && d + 0.5f < length; ++k, d += 1.25f) {
      const Vec3 a = along(d), b = along(d + 0.5f);
      if (std::abs(a.x) > kDetailRange) continue;
      out.push_back(Slab(a, b, 0.07f, 0.01f, 0.017f, kPaint));
    }
    return;
  }
  Pieces(path, kCurveStep, [&](const Vec3&, const Vec3&, float d0, float d1) {
    const Vec3 a = along(d0), b = along(d1);
    if (kind == "kerb") {
      out.push_back(Slab(a, b, 0.16f, 0.1f, 0.06f, kKerb, 0.02f));
    } else if (kind == "solid") {
      out.push_back(Slab(a, b, 0.07f, 0.01f, 0.017f, kPaint));
    } else if (kind == "double") {
      const Vec3 side = SideTowardsMinusZ(path, 0.5f * (d0 + d1)) * 0.06f;
      out.push_back(Slab(a + side, b + side, 0.05f, 0.01f, 0.017f, kYellow));
      out.push_back(Slab(a - side, b - side, 0.05f, 0.01f, 0.017f, kYellow));
    }
  });
}

}  // namespace

void LaneSurface(const eng::CurvePath& path, const LaneLook& look, std::optional<Vec3> crossing, ShapeList& out) {
  if (look.surface == "asphalt") {
    Pieces(path, kCurveStep, [&](const Vec3& a, const Vec3& b, float, float) {
      out.push_back(Slab(a, b, look.width, 0.06f, 0.008f, kAsphalt, 0.06f));
    });
  } else if (look.surface == "rails") {
    Pieces(path, kCurveStep, [&](const Vec3& a, const Vec3& b, float, float) {
      out.push_back(Slab(a, b, look.width + 0.4f, 0.1f, 0.03f, kGravel, 0.04f));
    });
    const long most = MostSteps(0.35f, 0.7f, path.length());
    float d = 0.35f;
    for (long k = 0; k < most && d < path.length(); ++k, d += 0.7f) {
      const Vec3 p = path.PointAt(d, eng::EndOfPath::Stop);
      if (std::abs(p.x) > kDetailRange) continue;
      const Vec3 f = path.DirectionAt(d, eng::EndOfPath::Stop);
      out.push_back(Slab(p - f * 0.11f, p + f * 0.11f, look.width, 0.05f, 0.06f, kSleeper));
    }
    for (const float side : {-0.42f, 0.42f})
      Pieces(path, kCurveStep, [&](const Vec3&, const Vec3&, float d0, float d1) {
        const Vec3 a = path.PointAt(d0, eng::EndOfPath::Stop) + SideTowardsMinusZ(path, d0) * side;
        const Vec3 b = path.PointAt(d1, eng::EndOfPath::Stop) + SideTowardsMinusZ(path, d1) * side;
        out.push_back(Slab(a, b, 0.07f, 0.09f, 0.13f, kRail, 0.02f));
      });
  }
  EdgeLine(path, look.width * 0.5f, look.edges[0], out);
  EdgeLine(path, -look.width * 0.5f, look.edges[1], out);
  if (look.zebra && crossing) {
    // Stripes across the lane where the runners' route crosses it.
    const float at = path.ClosestDistance(*crossing);
    for (int k = -3; k <= 3; ++k) {
      const float d = at + 0.42f * static_cast<float>(k);
      const Vec3 p = path.PointAt(d, eng::EndOfPath::Stop);
      const Vec3 f = path.DirectionAt(d, eng::EndOfPath::Stop);
      out.push_back(Slab(p - f * 0.11f, p + f * 0.11f, look.width - 0.18f, 0.01f, 0.017f, kPaint));
    }
  }
}

std::optional<Vec3> RouteCrossing(const std::vector<Vec3>& route, const eng::CurvePath& lane) {
  if (route.size() < 2) return std::nullopt;
  // The route points, 21 to a stretch, and for each how near the lane it can
  // come at best: every point of the lane lies in the box of its samples, so
  // no nearer than that box on the ground (less a little, for rounding).
  struct Candidate {
    Vec3 p;
    float bound;
    float d = -1.0f;  // measured: how near it comes
    Vec3 q{0.0f};
  };
  std::vector<Candidate> points;
  points.reserve((route.size() - 1) * 21);
  Vec3 lo(0.0f), hi(0.0f);
  const bool boxed = lane.SampleBounds(lo, hi);
  for (size_t i = 0; i + 1 < route.size(); ++i)
    for (int k = 0; k <= 20; ++k) {
      const Vec3 p = glm::mix(route[i], route[i + 1], static_cast<float>(k) / 20.0f);
      const float dx = std::max(std::max(lo.x - p.x, p.x - hi.x), 0.0f);
      const float dz = std::max(std::max(lo.z - p.z, p.z - hi.z), 0.0f);
      points.push_back({p, boxed ? std::sqrt(dx * dx + dz * dz) - 1e-3f : 0.0f});
    }
  // Measured from the most promising on, until no bound can beat the best.
  std::vector<size_t> byBound(points.size());
  for (size_t i = 0; i < byBound.size(); ++i) byBound[i] = i;
  eng::StableSort(byBound.begin(), byBound.end(),
                  [&points](size_t a, size_t b) { return points[a].bound < points[b].bound; });
  float best = 1e30f;
  for (const size_t i : byBound) {
    Candidate& c = points[i];
    if (c.bound > best) break;
    c.q = lane.PointAt(lane.ClosestDistance(c.p), eng::EndOfPath::Stop);
    c.d = glm::length(Vec3(c.p.x - c.q.x, 0.0f, c.p.z - c.q.z));
    best = std::min(best, c.d);
  }
  // The first along the route to come that near, as a walk along it finds.
  for (const Candidate& c : points)
    if (c.d >= 0.0f && c.d == best) return c.q;
  return Vec3(0.0f);
}

}  // namespace content::track
