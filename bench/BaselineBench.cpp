// A fixed amount of work that owes nothing to the game: the yardstick other
// figures are divided by, so that a busy machine slows both alike and the
// ratio still says whether the game got faster. It mixes what a race frame
// does: walking scattered records, float maths, a little sorting.
#include <benchmark/benchmark.h>

#include "Baseline.h"

namespace {

void BM_Baseline(benchmark::State& state) {
  bench::BaselineWork work;
  for (auto _ : state) benchmark::DoNotOptimize(work.Run());
}
BENCHMARK(BM_Baseline)->Name("Baseline/FixedWork");

}  // namespace
