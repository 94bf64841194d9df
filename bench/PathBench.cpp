// The Bezier path: building a route through many waypoints (done at race set-up
// for every racer) and one sample (every mover, every frame).
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/path/CurvePath.h"

namespace {

// A winding, climbing route of `count` waypoints about 5 units apart.
std::vector<eng::Vec3> Route(int count) {
  std::vector<eng::Vec3> pts;
  for (int i = 0; i < count; ++i) {
    const float t = static_cast<float>(i);
    pts.push_back({6.0f * std::sin(t * 0.37f), 2.0f * std::sin(t * 0.11f), 5.0f * t});
  }
  return pts;
}

void BM_Path_Build200Points(benchmark::State& state) {
  const auto pts = Route(200);
  for (auto _ : state) {
    eng::CurvePath path(pts, false, 90.0f);
    benchmark::DoNotOptimize(path.length());
  }
}
BENCHMARK(BM_Path_Build200Points)->Name("Path/Build200Points")->Unit(benchmark::kMicrosecond);

void BM_Path_Sample(benchmark::State& state) {
  const eng::CurvePath path(Route(200), false, 90.0f);
  float d = 0.0f;
  const float step = path.length() / 997.0f;  // walk the whole route, never the same spot twice in a row
  for (auto _ : state) {
    eng::Vec3 p = path.PointAt(d, eng::EndOfPath::Wrap);
    eng::Quat q = path.RotationAt(d, eng::EndOfPath::Wrap);
    benchmark::DoNotOptimize(p);
    benchmark::DoNotOptimize(q);
    d += step;
  }
}
BENCHMARK(BM_Path_Sample)->Name("Path/SamplePointAndRotation");

}  // namespace
