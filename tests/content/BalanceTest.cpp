// The shipped levels stay fair: the pilot plays all of them with seeds 1 to 5
// (what `crossing-rush --headless --balance` reports), and over those races
// no bot is knocked down more than six times in one race, every race ends
// within three minutes, no level before the thirtieth is lost in all five
// races, and the levels get harder ten at a time: the bots' share of the wins
// rises from about a tenth in the first ten to about two fifths in the last.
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
  int races = 0;
  double share[4] = {0, 0, 0, 0};  // the bots' wins per race with bots, ten levels at a time
  int withBots[4] = {0, 0, 0, 0};
  for (const content::BalanceLevel& l : levels) {
    SCOPED_TRACE("level " + std::to_string(l.level));
    EXPECT_EQ(l.unfinished, 0);
    EXPECT_LT(l.longestSeconds, content::kBalanceRaceLimit);
    for (size_t k = 1; k < l.knockDownsMost.size(); ++k) EXPECT_LE(l.knockDownsMost[k], 6) << "bot " << k;
    if (l.level < 30) {
      EXPECT_LT(l.botWins, l.races) << "the bots win every race";
    }
    races += l.races;
    const size_t decade = static_cast<size_t>(l.level - 1) / 10;
    if (l.bots > 0 && decade < 4) {
      share[decade] += l.botWins;
      withBots[decade] += l.races;
    }
  }
  EXPECT_EQ(races, 200);
  for (size_t d = 0; d < 4; ++d) share[d] = withBots[d] > 0 ? share[d] / withBots[d] : 0.0;
  EXPECT_LE(share[0], 0.15);
  EXPECT_GE(share[3], 0.35);

  // Harder, ten levels at a time: the bots win more often, the races are
  // longer and no fewer bots run.
  auto seconds = [](const content::BalanceLevel& l) { return l.meanSeconds; };
  auto bots = [](const content::BalanceLevel& l) { return static_cast<double>(l.bots); };
  for (size_t decade = 1; decade < 4; ++decade) {
    SCOPED_TRACE("levels " + std::to_string(decade * 10 + 1) + " to " + std::to_string(decade * 10 + 10));
    const size_t a = (decade - 1) * 10, b = decade * 10, c = (decade + 1) * 10;
    EXPECT_GT(share[decade], share[decade - 1]);
    EXPECT_GT(MeanOver(levels, b, c, seconds), MeanOver(levels, a, b, seconds));
    EXPECT_GE(MeanOver(levels, b, c, bots), MeanOver(levels, a, b, bots));
  }
  if (HasFailure()) std::cout << content::BalanceTable(levels);
}

}  // namespace
