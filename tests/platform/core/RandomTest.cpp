// Draws are made by our own rule, the same in every standard library, so the
// browser build races exactly as the native one: a fixed seed gives a fixed
// sequence, every value in range, and an empty range gives its start.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Random.h"

namespace {

TEST(RandomTest, DrawsFollowOneRuleWhateverTheStandardLibrary) {
  std::mt19937_64 gen(1);
  std::vector<uint64_t> got;
  for (int i = 0; i < 8; ++i) got.push_back(eng::DrawBelow(gen, 6));
  // The sequence the native build has always raced with: GCC's library
  // draws the same way for this generator, so no stored race changed.
  EXPECT_EQ(got, (std::vector<uint64_t>{0, 0, 2, 0, 2, 5, 2, 0}));

  eng::RandomSource random(7);
  for (int i = 0; i < 1000; ++i) {
    const int v = random.Between(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
    const float f = random.BetweenF(2.0f, 3.0f);
    ASSERT_GE(f, 2.0f);
    ASSERT_LE(f, 3.0f);
  }
  EXPECT_EQ(random.Between(5, 5), 5);
  EXPECT_EQ(random.Between(5, 2), 5);
  EXPECT_EQ(eng::DrawBelow(gen, 1), 0u);
}

}  // namespace
