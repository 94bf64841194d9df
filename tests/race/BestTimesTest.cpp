// Best times, stars and the ghost of the best run, played as a player plays
// them: a win on the fixture's short level, a slower win picked again from the
// level screen, and a replay raced against the ghost of the first.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "content/StateDump.h"
#include "profile/GameData.h"
#include "race/BestTimes.h"
#include "race/GameManager.h"
#include "race/GhostRunner.h"
#include "race/RaceClock.h"
#include "support/FixtureTrack.h"
#include "support/Harness.h"

namespace {

// The fixture's first level without its bot, with star times the fixture's
// short track earns three stars at when run straight through.
content::TrackProvider StarredTrack() {
  return [] {
    content::TrackSource source = test::FixtureTrack()();
    source.levels[0].numBot = 0;
    source.levels[0].stars = {5.0f, 7.0f, 9.0f};
    return source;
  };
}

class BestTimesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::Harness::Options o = test::FixtureRace();
    o.track = StarredTrack();
    h = std::make_unique<test::Harness>(o);
    h->Frames(1);
  }
  nlohmann::json State() { return nlohmann::json::parse(dump.Next(h->engine())); }
  RaceClock& clock() { return *h->FindComponent<RaceClock>(); }
  GhostRunner& ghost() { return *h->FindComponent<GhostRunner>(); }
  bool RunButtonUp() { return h->Find("BtnControll") && h->Find("BtnControll")->isLive(); }
  // Frames until the run button shows (the fly-in and countdown), at most 10 s.
  void UntilRunButton() {
    for (int i = 0; i < 600 && !RunButtonUp(); ++i) h->Frames(1);
    ASSERT_TRUE(RunButtonUp());
  }
  // Waits `waitFrames` on the start line, then holds run until the result shows.
  void RaceToResult(int waitFrames) {
    finished = false;
    UntilRunButton();
    h->Frames(waitFrames);
    h->Press("BtnControll");
    for (int i = 0; i < 60 * 30 && !h->Find("PanelEnd")->isLive(); ++i) {
      const eng::Vec3 before = h->Find("Player")->position();
      h->Frames(1);
      // The finish is seen in the frame after the step that reached it.
      if (clock().finished() && !finished) {
        finished = true;
        finishedAt = before;
      }
    }
    ASSERT_TRUE(h->Find("PanelEnd")->isLive());
  }
  // From the result screen to the menu (the rate prompt after a replay is put
  // off), or mid-race through the pause panel's home button.
  void Home() {
    if (h->Find("PopUpRate") && h->Find("PopUpRate")->isLive()) h->Click("BtnRateLater");
    h->Frames(1);
    if (h->Find("PanelEnd")->isLive()) {
      h->Click("BtnHome");
    } else {
      h->Click("BtnPause");
      h->Frames(1);
      h->Click("BtnSettingHome");
    }
    h->Frames(2);
  }
  void PickLevel1() {
    Home();
    h->Click("BtnLevels");
    h->Frames(1);
    h->Click("Level1");
    h->Frames(3);
  }
  std::unique_ptr<test::Harness> h;
  content::StateDump dump;
  bool finished = false;
  eng::Vec3 finishedAt{0.0f};  // where the player's last step of the race took it
};

TEST_F(BestTimesTest, AWinKeepsItsTimeAsTheBestAndASlowerWinLeavesIt) {
  h->Click("BtnStart");
  RaceToResult(0);
  const float best = h->store().ReadFloat("best1");
  ASSERT_GT(best, 0.0f);
  nlohmann::json result = State()["result"];
  EXPECT_FLOAT_EQ(result["time"].get<float>(), best);
  EXPECT_EQ(result["newBest"], true);
  EXPECT_EQ(result["stars"], StarsFor({5.0f, 7.0f, 9.0f}, best));
  EXPECT_EQ(result["stars"], 3) << "the fixture's star times expect a straight run in under 5 s, not " << best;
  EXPECT_EQ(h->Get("TxtRaceTime").GetComponent<eng::Text>()->text, BestTimes::TimeText(best));
  EXPECT_TRUE(h->Find("TxtNewBest")->isLive());
  // The best and its run were saved with the level and the pay.
  EXPECT_FALSE(h->store().ReadText("bestRun1").empty());

  // Two and a half seconds on the start line: a slower win.
  PickLevel1();
  RaceToResult(150);
  result = State()["result"];
  EXPECT_FLOAT_EQ(h->store().ReadFloat("best1"), best);
  EXPECT_EQ(result["newBest"], false);
  EXPECT_NEAR(result["time"].get<double>(), best + 2.5, 0.05);
  EXPECT_EQ(result["stars"], StarsFor({5.0f, 7.0f, 9.0f}, result["time"].get<double>()));
  EXPECT_FALSE(h->Find("TxtNewBest")->isLive());

  // The level button shows the best and its stars.
  Home();
  h->Click("BtnLevels");
  h->Frames(1);
  const nlohmann::json button = State()["levels"]["buttons"][0];
  EXPECT_FLOAT_EQ(button["best"].get<float>(), best);
  EXPECT_EQ(button["stars"], 3);
  EXPECT_EQ(State()["levels"]["buttons"][1]["stars"], 0);
}

TEST(StarsTest, EachStarTimeIsTheLongestFinishThatEarnsIt) {
  const std::vector<float> stars = {10.0f, 20.0f, 30.0f};
  struct Case {
    double seconds;
    int earned;
  };
  for (Case c :
       {Case{9.0, 3}, Case{10.0, 3}, Case{10.01, 2}, Case{20.0, 2}, Case{29.9, 1}, Case{30.5, 0}, Case{0.0, 0}}) {
    EXPECT_EQ(StarsFor(stars, c.seconds), c.earned) << c.seconds;
  }
  EXPECT_EQ(StarsFor({}, 5.0), 0);
}

TEST_F(BestTimesTest, TheGhostRepeatsTheBestRunAndFinishesAtItsTimeToTheFrame) {
  h->Click("BtnStart");
  RaceToResult(20);
  const int bestTicks = clock().ticks();
  ASSERT_GT(bestTicks, 0);

  // Raced again, the player stands still: the ghost runs the best alone.
  PickLevel1();
  UntilRunButton();
  ASSERT_TRUE(ghost().shown());
  nlohmann::json racers = State()["racers"];
  ASSERT_EQ(racers.back()["typeChar"], "Ghost");
  EXPECT_EQ(GameManager::instance->listPlayer.size(), 1u) << "the ghost is no racer";
  int frames = 0;
  while (!ghost().finished() && frames < 60 * 30) {
    h->Frames(1);
    ++frames;
  }
  EXPECT_EQ(frames, bestTicks) << "the ghost reaches the finish at the best time";
  EXPECT_LT(eng::Distance(ghost().node().position(), finishedAt), 0.02f);
  // It touched nothing and the race goes on: the ghost never finishes a race.
  EXPECT_FALSE(h->Find("PanelEnd")->isLive());
  EXPECT_EQ(GameManager::instance->listPlayer.front()->timesDown(), 0);
  EXPECT_TRUE(GameManager::instance->checkDis);
  EXPECT_EQ(State()["racers"].back()["charState"], "FINISH");
}

TEST_F(BestTimesTest, TheGhostStaysAwayWhenSwitchedOffOrWhenItsRunIsBroken) {
  h->Click("BtnStart");
  RaceToResult(0);
  const std::string run = h->store().ReadText("bestRun1");

  GameData::Instance->SetGhost(false);
  PickLevel1();
  UntilRunButton();
  EXPECT_FALSE(ghost().shown());
  EXPECT_NE(State()["racers"].back()["typeChar"], "Ghost");
  EXPECT_EQ(h->store().ReadText("bestRun1"), run) << "switched off, the run is kept";

  GameData::Instance->SetGhost(true);
  h->store().WriteText("bestRun1", run.substr(0, run.size() / 2));
  PickLevel1();
  UntilRunButton();
  EXPECT_FALSE(ghost().shown());
  EXPECT_EQ(h->LoggedCount("best run of level 1 dropped: a key is cut short"), 1u);
  EXPECT_FALSE(h->store().Has("bestRun1"));
}

TEST(RunTimelineTest, KeepsOnlyTheTurnsAndReplaysThePlacesBetweenThem) {
  RunTimeline run;
  run.seed = 12345678901234567ULL;
  // Standing, a straight run at an even pace, a stop, a knock back.
  for (int t = 0; t <= 10; ++t) run.Note(t, {0, 0, 0});
  for (int t = 11; t <= 70; ++t) run.Note(t, {0, 0, 0.1f * static_cast<float>(t - 10)});
  for (int t = 71; t <= 80; ++t) run.Note(t, {0, 0, 6.0f});
  run.Note(81, {0, 0, 2.0f});
  run.End(81);
  EXPECT_EQ(run.keys().size(), 5u);
  EXPECT_LT(eng::Distance(run.At(40), {0, 0, 3.0f}), 1e-4f);
  EXPECT_LT(eng::Distance(run.At(75.5), {0, 0, 6.0f}), 1e-4f);
  EXPECT_LT(eng::Distance(run.At(200), {0, 0, 2.0f}), 1e-4f);

  const auto back = RunTimeline::Parse(run.Text());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->seed, run.seed);
  EXPECT_EQ(back->endTick(), 81);
  EXPECT_EQ(back->Text(), run.Text());
}

TEST(RunTimelineTest, ATextThatIsNoWholeRunIsRefusedWithItsReason) {
  struct Case {
    const char* text;
    const char* why;
  };
  for (Case c :
       {Case{"", "not a stored run"}, Case{"run2 1 10 1 0 0 0 0", "not a stored run"},
        Case{"run1 1 10", "no seed, end or key count"}, Case{"run1 1 0 1 0 0 0 0", "the end is out of range"},
        Case{"run1 1 10 99 0 0 0 0", "the key count is out of range"},
        Case{"run1 1 10 2 0 0 0 0 5 1 2", "a key is cut short"},
        Case{"run1 1 10 2 5 0 0 0 5 1 2 3", "the ticks are out of order"},
        Case{"run1 1 10 1 0 nan 0 0", "a key is cut short"}, Case{"run1 1 10 1 0 1e30 0 0", "a place is out of range"},
        Case{"run1 1 10 1 0 0 0 0 junk", "text after the last key"}}) {
    std::string why;
    EXPECT_FALSE(RunTimeline::Parse(c.text, &why)) << c.text;
    EXPECT_EQ(why, c.why) << c.text;
  }
}

}  // namespace
