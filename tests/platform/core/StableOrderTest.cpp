// The game's one stable sort must give exactly the order the standard one
// gives (the state lines and the drawing order depend on it): equal keys in
// their first order, across the insertion runs and every merge width.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/StableOrder.h"

namespace {

TEST(StableOrderTest, GivesTheStandardStableOrder) {
  std::mt19937 random(7);
  for (size_t n : {0u, 1u, 2u, 15u, 16u, 17u, 31u, 33u, 64u, 100u, 257u, 1000u}) {
    for (int keys : {1, 3, 1000}) {
      std::vector<std::pair<int, size_t>> v(n);
      for (size_t i = 0; i < n; ++i) v[i] = {static_cast<int>(random() % static_cast<unsigned>(keys)), i};
      auto expected = v;
      const auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
      std::stable_sort(expected.begin(), expected.end(), byKey);
      eng::StableSort(v.begin(), v.end(), byKey);
      EXPECT_EQ(v, expected) << n << " elements, " << keys << " keys";
    }
  }
}

TEST(StableOrderTest, MovesElementsThatCannotBeCopied) {
  std::vector<std::unique_ptr<std::string>> v;
  for (const char* s : {"d", "b", "a", "b", "c"}) v.push_back(std::make_unique<std::string>(s));
  const std::string* secondB = v[3].get();
  eng::StableSort(v.begin(), v.end(), [](const auto& a, const auto& b) { return *a < *b; });
  std::string joined;
  for (const auto& s : v) joined += *s;
  EXPECT_EQ(joined, "abbcd");
  EXPECT_EQ(v[2].get(), secondB);
}

}  // namespace
