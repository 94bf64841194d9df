// NEXT and REPLAY start the background reload; pressing them again before the
// new scene is in place must not count another race (the rate prompt reads
// the count).
#include <gtest/gtest.h>

#include <memory>

#include "profile/TimePlay.h"
#include "race/GameManager.h"
#include "support/FixtureTrack.h"
#include "support/Harness.h"
#include "support/RaceMoves.h"
#include "track/RoadController.h"

namespace {

TEST(ReloadGuardTest, NextOrReplayPressedTwiceBeforeTheSwapCountsOneRace) {
  for (const char* control : {"BtnNext", "BtnReplay"}) {
    SCOPED_TRACE(control);
    test::Harness::Options o = test::FixtureRace();
    test::Harness h(o);
    h.Frames(1);
    test::StartAndHoldRunners(h);
    GameManager& gm = *GameManager::instance;
    ASSERT_EQ(gm.listPlayer.size(), 2u);
    // The player wins for NEXT, the bot for REPLAY.
    test::PutPastFinish(*gm.listPlayer[std::string(control) == "BtnNext" ? 0 : 1]);
    h.Seconds(4.2);
    ASSERT_TRUE(h.Find(control)->isLive());
    h.Click(control);
    h.Click(control);
    h.Frames(1);
    ASSERT_TRUE(h.Find(control)->isLive());  // the old copy runs one more frame
    h.Click(control);
    h.Frames(3);
    EXPECT_EQ(TimePlay::instance->time, 1);
    EXPECT_EQ(h.LoggedCount("load done"), 2u);  // the new copy went straight into the race
  }
}

}  // namespace
