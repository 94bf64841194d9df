// The yardstick work of Baseline/FixedWork, also timed inside benchmarks that
// report themselves as a ratio to it.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

namespace bench {

class BaselineWork {
 public:
  BaselineWork() : records_(1 << 14), keys_(512) {
    // A fixed shuffle: record i points at a scattered next one.
    uint64_t x = 88172645463325252ull;
    std::vector<uint32_t> order(records_.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    for (size_t i = order.size() - 1; i > 0; --i) {
      x ^= x << 13, x ^= x >> 7, x ^= x << 17;
      std::swap(order[i], order[x % (i + 1)]);
    }
    for (size_t i = 0; i < order.size(); ++i) {
      Record& r = records_[order[i]];
      r.next = order[(i + 1) % order.size()];
      r.v[0] = static_cast<float>(i % 97) * 0.01f;
      r.v[1] = static_cast<float>(i % 89) * 0.02f;
      r.v[2] = static_cast<float>(i % 83) * 0.03f;
      r.v[3] = 1.0f;
    }
  }

  // About twenty microseconds on a quiet machine.
  float Run() {
    float sum = 0.0f;
    uint32_t at = 0;
    for (int k = 0; k < 1500; ++k) {
      Record& r = records_[at];
      const float n = std::sqrt(r.v[0] * r.v[0] + r.v[1] * r.v[1] + r.v[2] * r.v[2] + r.v[3] * r.v[3]);
      for (float& c : r.v) c = c / n + 0.001f;
      sum += r.v[1];
      at = r.next;
    }
    uint64_t x = seed_++;
    for (uint32_t& key : keys_) {
      x ^= x << 13, x ^= x >> 7, x ^= x << 17;
      key = static_cast<uint32_t>(x);
    }
    std::sort(keys_.begin(), keys_.end());
    return sum + static_cast<float>(keys_[keys_.size() / 2] & 0xFF);
  }

  // Seconds per run, as the median of a few timed batches.
  double SecondsPerRun(int batches = 5, int runs = 20) {
    std::vector<double> times;
    float sink = 0.0f;
    for (int b = 0; b < batches; ++b) {
      const auto start = std::chrono::steady_clock::now();
      for (int i = 0; i < runs; ++i) sink += Run();
      times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs);
    }
    benchmark::DoNotOptimize(sink);
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
  }

 private:
  struct Record {
    float v[4];
    uint32_t next;
    uint32_t pad[11];  // a record a cache line, like a scene object's hot part
  };
  std::vector<Record> records_;
  std::vector<uint32_t> keys_;
  uint64_t seed_ = 1;
};

}  // namespace bench
