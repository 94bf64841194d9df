// Engine core: the frame loop, tag queries, the profile store.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/store/SqliteStore.h"

namespace {

// Each benchmark finishes its set-up before the timed loop, so the loop measures just the repeated
// work: a frame, a tag lookup, a stored read or a stored write. Objects are created after the
// local Engine, since NewObject is handed no engine to put them in. The store cases share one
// per-process path, and each deletes its directory at the end so that the next starts without
// leftover rows.
class Spinner : public eng::ComponentT<Spinner> {
 public:
  float angle = 0;
  void OnFrame() override { angle += eng::FrameSeconds(); }
};

// 2,000 objects, 300 of them with an active component doing trivial work.
void BM_Frame_2000Objects300Components(benchmark::State& state) {
  eng::EngineConfig cfg;
  cfg.echoLog = false;
  eng::Engine engine(cfg);
  for (int i = 0; i < 2000; ++i) {
    auto& o = eng::NewObject("o" + std::to_string(i));
    if (i % 20 == 0) o.SetTag("Car");
    if (i < 300) o.AddComponent<Spinner>();
  }
  // One untimed frame first, so first-frame work stays out of the measurement.
  engine.RunFrame(1.0 / 60.0);
  for (auto _ : state) engine.RunFrame(1.0 / 60.0);
}
BENCHMARK(BM_Frame_2000Objects300Components)->Name("Frame/2000Objects300Components");

void BM_Tags_FindActiveCars(benchmark::State& state) {
  eng::EngineConfig cfg;
  cfg.echoLog = false;
  eng::Engine engine(cfg);
  const int objects = static_cast<int>(state.range(0));
  // Keeps the tagged count at 200 whatever the size: 10000 gives stride 50, 100000 gives 500.
  // Sizes below 200 would give stride 0 and a modulo by zero.
  const int stride = objects / 200;
  for (int i = 0; i < objects; ++i) {
    auto& o = eng::NewObject("o");
    if (i % stride == 0) o.SetTag("Car");
  }
  size_t found = 0;
  for (auto _ : state) {
    const auto& cars = eng::AllTagged("Car");
    found += cars.size();
    benchmark::DoNotOptimize(cars.data());
  }
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Tags_FindActiveCars)->Name("Tags/FindActiveCars")->Arg(10000)->Arg(100000);

std::string BenchStorePath() {
  auto dir = std::filesystem::temp_directory_path() / ("cr-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return (dir / "profile.db").string();
}

void BM_Store_Read(benchmark::State& state) {
  auto path = BenchStorePath();
  eng::SqliteStore store(path);
  for (int i = 0; i < 60; ++i) store.WriteInt("k" + std::to_string(i), i);
  // Built once outside the loop, so constructing the string isn't timed.
  const std::string key = "k42";
  for (auto _ : state) benchmark::DoNotOptimize(store.ReadInt(key));
  std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}
BENCHMARK(BM_Store_Read)->Name("Store/Read");

void BM_Store_SetFile(benchmark::State& state) {
  auto path = BenchStorePath();
  eng::SqliteStore store(path);
  int i = 0;
  const std::string key = "coin";
  // The increment makes each write store a new value.
  for (auto _ : state) store.WriteInt(key, ++i);
  std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}
BENCHMARK(BM_Store_SetFile)->Name("Store/SetFile");

}  // namespace
