// The game's log keeps only a ring of its newest lines in memory, whose
// count still tells a reader which lines are new.
#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace {

TEST(LogTest, KeepsARingOfTheNewestLines) {
  eng::Logger log;
  log.SetEcho(false);
  for (int i = 0; i < 100000; ++i) log.Write("line " + std::to_string(i));
  EXPECT_LT(log.Lines().size(), 2 * eng::Logger::kDefaultKept);
  EXPECT_EQ(log.Lines().back(), "line 99999");
  log.KeepLines(0);
  log.Write("gone");
  EXPECT_TRUE(log.Lines().empty());

  log.KeepLines(10);
  const size_t seen = log.Count();
  for (int i = 0; i < 1000; ++i) log.Write("line " + std::to_string(i));
  EXPECT_LE(log.Lines().size(), 20u);
  EXPECT_GE(log.Lines().size(), 10u);
  EXPECT_EQ(log.Lines().back(), "line 999");
  EXPECT_EQ(log.Count(), seen + 1000);
  // A reader that last looked 3 lines ago gets exactly those 3.
  EXPECT_EQ(log.LinesSince(log.Count() - 3), (std::vector<std::string>{"line 997", "line 998", "line 999"}));
  EXPECT_EQ(log.LinesSince(log.Count()).size(), 0u);
  // One that fell behind the ring gets what is left, oldest first.
  const auto behind = log.LinesSince(seen);
  EXPECT_EQ(behind.size(), log.Lines().size());
}

}  // namespace
