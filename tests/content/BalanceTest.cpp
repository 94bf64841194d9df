// The shipped levels stay fair: the pilot plays all of them with seeds 1 to 5
// (what `crossing-rush --headless --balance` reports), and over those races
// no bot is knocked down more than six times in one race, the bots win
// between 15 % and 45 % of the races, every race ends within three minutes,
// and the levels get harder from the first ten to the last ten.
#include <gtest/gtest.h>

#include <iostream>

#include "content/Balance.h"

namespace {

// Mean of `value` over levels [first, last) of `levels`.
template <class F>
double MeanOver(const std::vector<content::BalanceLevel>& levels, size_t first, size_t last, F value) {
  double sum = 0;
  for (size_t k = first; k < last; ++k) sum += value(levels[k]);
  return last > first ? sum / static_cast<double>(last - first) : 0.0;
}

TEST(BalanceTest, TheShippedLevelsStayWithinTheirBounds) {
  const std::vector<content::BalanceLevel> levels = content::RunBalance(1, 5);
  ASSERT_EQ(levels.size(), 40u);
  int races = 0, botWins = 0;
  for (const content::BalanceLevel& l : levels) {
    SCOPED_TRACE("level " + std::to_string(l.level));
    EXPECT_EQ(l.unfinished, 0);
    EXPECT_LT(l.longestSeconds, content::kBalanceRaceLimit);
    for (size_t k = 1; k < l.knockDownsMost.size(); ++k) EXPECT_LE(l.knockDownsMost[k], 6) << "bot " << k;
    races += l.races;
    botWins += l.botWins;
  }
  EXPECT_EQ(races, 200);
  EXPECT_GE(botWins, races * 15 / 100);
  EXPECT_LE(botWins, races * 45 / 100);

  // Harder, ten levels at a time: more traffic to get through and longer
  // races against more bots.
  auto cars = [](const content::BalanceLevel& l) { return static_cast<double>(l.cars); };
  auto seconds = [](const content::BalanceLevel& l) { return l.meanSeconds; };
  auto bots = [](const content::BalanceLevel& l) { return static_cast<double>(l.bots); };
  for (size_t decade = 1; decade < 4; ++decade) {
    SCOPED_TRACE("levels " + std::to_string(decade * 10 + 1) + " to " + std::to_string(decade * 10 + 10));
    const size_t a = (decade - 1) * 10, b = decade * 10, c = (decade + 1) * 10;
    EXPECT_GT(MeanOver(levels, b, c, cars), MeanOver(levels, a, b, cars));
    EXPECT_GT(MeanOver(levels, b, c, seconds), MeanOver(levels, a, b, seconds));
    EXPECT_GE(MeanOver(levels, b, c, bots), MeanOver(levels, a, b, bots));
  }
  if (HasFailure()) std::cout << content::BalanceTable(levels);
}

}  // namespace
