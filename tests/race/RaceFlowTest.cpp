// The race flow as a player meets it: menu, tutorial, name, fly-in,
// countdown, start, pause, the back key and every way out of the race.
#include <gtest/gtest.h>

#include "platform/store/KeyValueStore.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextInput.h"
#include "content/FocusPause.h"
#include "profile/GameData.h"
#include "profile/TimePlay.h"
#include "race/GameManager.h"
#include "menus/SoundController.h"
#include "runners/ButtonControll.h"
#include "runners/CameraFollow.h"
#include "support/FixtureTrack.h"
#include "support/Harness.h"
#include "track/RoadController.h"

namespace {

// Drives the whole race scene from the outside: a test clicks objects by name, lets frames or
// seconds pass on the harness clock, then reads which panels are live, the time scale, the store
// and the log. The fixture starts a new scene for each test and runs its first frame, so a test
// begins at the menu. Tests that must act before that first frame build their own harness instead.
// Timings build on one another: the fly-in takes three seconds, the countdown three more, and the
// bots wait one second after that.
class RaceFlowTest : public ::testing::Test {
 protected:
  void SetUp() override { Launch(); }

  void Launch() {
    test::Harness::Options o;
    o.loadRaceScene = true;
    o.track = test::FixtureTrack();
    // The old harness has to be destroyed before the new one is built. Assigning directly would
    // build the second while the first still lived, and the first one's teardown would then run
    // after the second one's setup.
    h.reset();
    h = std::make_unique<test::Harness>(o);
    h->Frames(1);
  }
  // Looked up anew on each call, because a launch or a reload puts another manager in place; a
  // reference kept across either would point at the old one.
  GameManager& gm() { return *GameManager::instance; }
  // False both for an object that is not live and for a name that is not found, so a misspelt name
  // satisfies EXPECT_FALSE. Keep the names exact in negative checks.
  bool Active(const char* name) {
    auto* o = h->Find(name);
    return o && o->isLive();
  }
  // A profile that has seen the tutorial and has a name: the race starts at once.
  void Veteran() {
    // Both values must be stored before BtnStart is clicked; without them the click leads through
    // the tutorial and the name panel first.
    h->store().WriteInt("showTut", 1);
    h->store().WriteText("name", "Rowan");
  }
  std::unique_ptr<test::Harness> h;
};

TEST_F(RaceFlowTest, AFreshLaunchWaitsAtTheMenu) {
  EXPECT_TRUE(Active("PanelStartGame"));
  EXPECT_FALSE(Active("PanelInGame"));
  // Longer than the three-second fly-in, so a race that started by itself would show by now.
  h->Seconds(5);
  EXPECT_TRUE(Active("PanelStartGame"));
  EXPECT_EQ(TimePlay::instance->time, 0);
  EXPECT_FALSE(TimePlay::instance->isClickLevel);
  // The label counts from one while the stored level counts from zero: a stored 2 reads "Level3"
  // further down.
  EXPECT_EQ(gm().txtLV->text, "Level1");
}

TEST_F(RaceFlowTest, TheVeryFirstRaceShowsTheTutorialThenAsksANameThenFliesIn) {
  h->Click("BtnStart");
  h->Frames(1);
  EXPECT_TRUE(h->Logged("load done"));
  EXPECT_TRUE(Active("PanelHowToPlay"));
  // Checked while the panel is still open: the flag is stored when the tutorial is shown, not when
  // it is closed.
  EXPECT_EQ(h->store().ReadInt("showTut"), 1);
  h->Click("BtnCloseTut");
  h->Frames(1);
  EXPECT_FALSE(Active("PanelHowToPlay"));
  ASSERT_TRUE(Active("PanelName"));
  // An empty name is ignored; the panel stays.
  h->Click("BtnConfirmName");
  h->Frames(1);
  EXPECT_TRUE(Active("PanelName"));
  // Type() names no target, so the field has to be clicked first.
  h->Click("InputName");
  h->Frames(1);
  // The literal is split because a hex escape takes in all hex digits that follow: "\x07e" would
  // be the single character 0x7E. Typed this way, the control character 7 is dropped and "Anne" is
  // what gets stored.
  h->Type(
      "Ann\x07"
      "e");
  h->Frames(1);
  h->Click("BtnConfirmName");
  h->Frames(1);
  EXPECT_FALSE(Active("PanelName"));
  EXPECT_EQ(h->store().ReadText("name"), "Anne");
  EXPECT_EQ(gm().character->name, "Anne");
  // The fly-in starts high above the last segment.
  const eng::Vec3 cam = gm().raceCamera->position();
  const eng::Vec3 last = gm().listRoadMap.back()->node().position();
  EXPECT_NEAR(cam.y, 10.5f, 0.6f);
  EXPECT_NEAR(cam.z, last.z, 1.0f);
}

TEST_F(RaceFlowTest, FlyInCountdownAndStartRunOnTimeAndZeroIsNeverShown) {
  Veteran();
  h->Click("BtnStart");
  h->Frames(1);
  EXPECT_FALSE(Active("PanelHowToPlay"));
  EXPECT_FALSE(Active("PanelName"));
  h->Seconds(3.0);
  ASSERT_TRUE(Active("PanelCountDown"));
  // The flight must end on the very spot given by the follow offset, so that the camera does not
  // jump when CameraFollow takes over.
  const eng::Vec3 expected = gm().character->node().position() + CameraFollow::kOffset;
  EXPECT_NEAR(eng::Distance(gm().raceCamera->position(), expected), 0.0f, 1e-3f);
  EXPECT_TRUE(gm().raceCamera->GetComponent<CameraFollow>()->enabled());

  std::vector<std::string> shown;
  int frames = 0;
  // Samples the text once a frame and records it only when it changes, so a "0" shown for even one
  // frame would add a fourth entry. The limit of 400 frames ends the loop if the panel fails to
  // close.
  while (Active("PanelCountDown") && frames < 400) {
    const std::string t = gm().txtCountDown->text;
    if (shown.empty() || shown.back() != t) shown.push_back(t);
    h->Frames(1);
    ++frames;
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
  // Three seconds at 60 frames a second are 180 frames.
  EXPECT_NEAR(frames, 180, 2);
  EXPECT_TRUE(Active("BtnControll"));
  // The bots set off one second of game time after the start.
  CharMovement& bot = *gm().listPlayer.at(1);
  EXPECT_FALSE(bot.isActiveAI);
  // Brackets the one-second wait: after 59 frames the bot still stands, after 61 it runs.
  h->Frames(59);
  EXPECT_EQ(bot.charState, CharState::STOP);
  h->Frames(2);
  EXPECT_EQ(bot.charState, CharState::MOVE);
  EXPECT_TRUE(bot.isActiveAI);
}

TEST_F(RaceFlowTest, TheTutorialFromTheMenuClosesWithoutARace) {
  Veteran();
  h->Click("BtnHowToPlay");
  h->Frames(1);
  ASSERT_TRUE(Active("PanelHowToPlay"));
  h->Click("BtnCloseTut");
  // Time enough for a fly-in to finish, so a race wrongly begun by closing the tutorial would have
  // reached its countdown.
  h->Seconds(5);
  EXPECT_TRUE(Active("PanelStartGame"));
  EXPECT_FALSE(Active("PanelName"));
  EXPECT_FALSE(Active("PanelCountDown"));
  EXPECT_FALSE(gm().raceCamera->GetComponent<CameraFollow>()->enabled());
}

TEST_F(RaceFlowTest, TheBackKeyOpensTheQuitPromptOnlyInTheMenu) {
  Veteran();
  h->Back();
  h->Frames(1);
  EXPECT_TRUE(Active("PopUpQuit"));
  EXPECT_TRUE(Active("PanelPopUp"));
  h->Click("BtnQuitNo");
  h->Frames(1);
  EXPECT_FALSE(Active("PopUpQuit"));
  h->Click("BtnStart");
  // One second in, the camera is still on its three-second flight.
  h->Seconds(1);
  h->Back();
  h->Frames(1);
  EXPECT_FALSE(Active("PopUpQuit"));
}

// The back key closes what is open over the menu before anything else: a
// second press on the bare menu then asks to quit, and a third closes that.
TEST_F(RaceFlowTest, TheBackKeyClosesWhatIsOpenFirstAndAsksToQuitOnlyFromTheBareMenu) {
  struct Case {
    const char* open;
    const char* shown;
  };
  // The cases share one scene without a relaunch, so each must end on the bare menu for the next
  // click to work. The third back press sees to that by closing the quit prompt.
  for (const Case c : {Case{"BtnLevels", "PanelLevel"}, Case{"BtnShop", "PanelShop"},
                       Case{"BtnSettings", "PanelSetting"}, Case{"BtnHowToPlay", "PanelHowToPlay"}}) {
    SCOPED_TRACE(c.open);
    Veteran();
    h->Click(c.open);
    h->Frames(1);
    ASSERT_TRUE(Active(c.shown));
    h->Back();
    h->Frames(1);
    EXPECT_FALSE(Active(c.shown));
    EXPECT_TRUE(Active("PanelStartGame"));
    EXPECT_FALSE(Active("PopUpQuit"));
    h->Back();
    h->Frames(1);
    EXPECT_TRUE(Active("PopUpQuit"));
    h->Back();
    h->Frames(1);
    EXPECT_FALSE(Active("PopUpQuit"));
    EXPECT_FALSE(Active("PanelPopUp"));
    EXPECT_FALSE(h->engine().app.quitRequested());
  }
  // Paused in a race, the back key resumes through the countdown.
  Veteran();
  h->Click("BtnStart");
  // Three seconds of fly-in, three of countdown and about one of racing. The pause tests below use
  // the same figure.
  h->Seconds(7);
  h->Click("BtnPause");
  h->Frames(1);
  ASSERT_TRUE(Active("PanelSetting"));
  h->Back();
  h->Frames(1);
  EXPECT_FALSE(Active("PanelSetting"));
  EXPECT_TRUE(Active("PanelCountDown"));
  EXPECT_FALSE(Active("PopUpQuit"));
}

TEST_F(RaceFlowTest, PauseFreezesTheGameAndResumeCountsDownInRealTimeUnlessAtTheEnd) {
  Veteran();
  h->Click("BtnStart");
  h->Seconds(7);
  ASSERT_TRUE(Active("BtnControll"));
  h->Click("BtnPause");
  h->Frames(1);
  EXPECT_EQ(eng::GameTimeScale(), 0.0f);
  h->Click("BtnResume");
  h->Frames(1);
  EXPECT_TRUE(Active("PanelCountDown"));
  // The time scale is 0 while this countdown runs, so it cannot count in game time. After 2.5
  // seconds the game is still frozen; the next 0.6 take it past three.
  h->Seconds(2.5);
  EXPECT_EQ(eng::GameTimeScale(), 0.0f);
  h->Seconds(0.6);
  EXPECT_EQ(eng::GameTimeScale(), 1.0f);
  EXPECT_FALSE(Active("PanelCountDown"));

  // With the end flag set, letting go of the pause restores the scale at once: no frame passes
  // between the calls, so no countdown can have run. ExitSetting() then clears the flag.
  gm().CheckIsEnd(true);
  gm().PauseGame(true);
  gm().PauseGame(false);
  EXPECT_EQ(eng::GameTimeScale(), 1.0f);
  gm().ExitSetting();
  EXPECT_FALSE(gm().isEnd);
}

TEST_F(RaceFlowTest, APauseDuringTheResumeCountdownWinsAndTheGameStaysFrozen) {
  Veteran();
  h->Click("BtnStart");
  h->Seconds(7);
  ASSERT_TRUE(Active("BtnControll"));
  h->Click("BtnPause");
  h->Frames(1);
  h->Click("BtnResume");
  h->Seconds(1.5);
  ASSERT_TRUE(Active("PanelCountDown"));
  h->Click("BtnPause");
  h->Frames(1);
  EXPECT_FALSE(Active("PanelCountDown"));
  // The interrupted countdown had about 1.5 seconds left. Three seconds would let it finish and
  // unfreeze the game if the second pause had not stopped it.
  h->Seconds(3);
  EXPECT_EQ(eng::GameTimeScale(), 0.0f);
  // Resuming again counts the whole three seconds, once.
  h->Click("BtnResume");
  h->Frames(1);
  // Just short of three seconds, with "1" still showing. Had the earlier countdown's remainder
  // been picked up, the game would be running by now.
  h->Seconds(2.8);
  EXPECT_EQ(eng::GameTimeScale(), 0.0f);
  EXPECT_EQ(gm().txtCountDown->text, "1");
  h->Seconds(0.3);
  EXPECT_EQ(eng::GameTimeScale(), 1.0f);
  EXPECT_FALSE(Active("PanelCountDown"));
}

TEST_F(RaceFlowTest, LosingFocusDuringTheResumeCountdownPausesAgain) {
  Veteran();
  h->Click("BtnStart");
  h->Seconds(7);
  ASSERT_TRUE(Active("BtnControll"));
  content::PauseOnFocusLost(h->engine());
  h->Frames(1);
  ASSERT_EQ(eng::GameTimeScale(), 0.0f);
  content::PauseOnFocusLost(h->engine());  // paused already: nothing more
  h->Frames(1);
  EXPECT_TRUE(Active("PanelSetting"));
  h->Click("BtnResume");
  h->Seconds(1.5);
  ASSERT_TRUE(Active("PanelCountDown"));
  // The time scale is 0 here just as at the ignored repeat above, so the scale alone cannot tell
  // an open pause panel from a resume countdown. In this case the call has to pause again.
  content::PauseOnFocusLost(h->engine());
  h->Frames(1);
  EXPECT_FALSE(Active("PanelCountDown"));
  EXPECT_TRUE(Active("PanelSetting"));
  h->Seconds(3);
  EXPECT_EQ(eng::GameTimeScale(), 0.0f) << "the race does not start while the player is away";
}

TEST_F(RaceFlowTest, APauseHoldsTheOpeningCountdownAndResumingGoesOnFromIt) {
  Veteran();
  h->Click("BtnStart");
  h->Seconds(3.05);  // the fly-in
  ASSERT_TRUE(Active("PanelCountDown"));
  // About 1.55 seconds of the countdown are gone and 1.45 remain, which shows as "2": the digit is
  // the time left, rounded up.
  h->Seconds(1.5);
  ASSERT_EQ(gm().txtCountDown->text, "2");
  h->Click("BtnPause");
  h->Frames(1);
  h->Seconds(4);
  EXPECT_EQ(gm().txtCountDown->text, "2");
  EXPECT_FALSE(Active("BtnControll"));
  EXPECT_EQ(eng::GameTimeScale(), 0.0f);
  h->Click("BtnResume");
  h->Frames(1);
  // Unlike a pause in the running race, this one adds no countdown of its own on resuming: the
  // scale is back after one frame and the held countdown carries on.
  EXPECT_EQ(eng::GameTimeScale(), 1.0f);
  // What was left of the three seconds, one digit a second, then the race.
  std::vector<std::string> shown;
  int frames = 0;
  while (!Active("BtnControll") && frames < 400) {
    const std::string t = gm().txtCountDown->text;
    if (shown.empty() || shown.back() != t) shown.push_back(t);
    h->Frames(1);
    ++frames;
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"2", "1"}));
  // About 1.45 seconds at 60 frames a second give some 87 frames; a countdown begun again would
  // take about 180.
  EXPECT_NEAR(frames, 88, 4);
  EXPECT_FALSE(Active("PanelCountDown"));
  EXPECT_EQ(eng::GameTimeScale(), 1.0f);
}

TEST_F(RaceFlowTest, LeavingTheRace) {
  Veteran();
  // Expected state after the reload. In this table the menu comes up just where the time ends at
  // 0; with a count above 0 the new scene goes straight into a race.
  struct Case {
    const char* command;
    int timeAfter;
    int levelAfter;
    bool menuAfter;
  };
  // Each starts from a race entered by a replay (time 1) at "level" 2.
  const Case cases[] = {
      {"Replay", 2, 2, false},         {"NextRace", 2, 2, false},  {"GoHome", 0, 2, true},
      {"ResetDataLevel", 1, 0, false}, {"NoReStore", 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Launch();
    Veteran();
    h->store().WriteInt("level", 2);
    TimePlay::instance->time = 1;
    // Frozen as if paused, which shows which commands restore the time scale themselves.
    eng::SetGameTimeScale(0);
    const std::string cmd = c.command;
    if (cmd == "Replay") gm().Replay();
    if (cmd == "NextRace") gm().NextRace();
    if (cmd == "GoHome") gm().GoHome();
    if (cmd == "ResetDataLevel") gm().ResetDataLevel();
    if (cmd == "NoReStore") gm().NoReStore();
    // Only going home and the reset bring the time scale back; the others keep it.
    if (cmd == "Replay" || cmd == "NextRace" || cmd == "NoReStore") eng::SetGameTimeScale(1);
    // The reload is not done within a single frame, so the results are read after three.
    h->Frames(3);
    EXPECT_EQ(TimePlay::instance->time, c.timeAfter);
    EXPECT_EQ(h->store().ReadInt("level"), c.levelAfter);
    EXPECT_EQ(eng::GameTimeScale(), 1.0f);
    EXPECT_EQ(Active("PanelStartGame"), c.menuAfter);
    if (cmd != "GoHome" && cmd != "ResetDataLevel") {
      EXPECT_GE(h->LoggedCount("load k ok"), 1u);
    }
  }
  // The step back never goes below the first level.
  Launch();
  h->store().WriteInt("level", 0);
  gm().NoReStore();
  h->Frames(3);
  EXPECT_EQ(h->store().ReadInt("level"), 0);
}

TEST_F(RaceFlowTest, AReplayGoesStraightIntoTheFlyIn) {
  Veteran();
  gm().Replay();
  // BtnStart is not clicked: the replay raises the count above 0, and that alone sends the new
  // scene into the race.
  h->Frames(3);
  EXPECT_FALSE(Active("PanelStartGame"));
  EXPECT_TRUE(Active("PanelInGame"));
  h->Seconds(3.1);
  EXPECT_TRUE(Active("PanelCountDown"));
}

TEST_F(RaceFlowTest, AChosenLevelRaisesTheProgressAndNamesTheLabel) {
  // The choice, 2, lies above the stored progress, 1, so the progress is raised to it. TimePlay
  // carries the flag across the reload.
  h->store().WriteInt("levelChoose", 2);
  h->store().WriteInt("level", 1);
  TimePlay::instance->isClickLevel = true;
  TimePlay::instance->time = 1;
  gm().Replay();
  h->Frames(3);
  EXPECT_EQ(h->store().ReadInt("level"), 2);
  EXPECT_EQ(gm().txtLV->text, "Level3");
  EXPECT_EQ(gm().listPlayer.size(), 1u);  // level 3 of the fixture has no bots
}

TEST(NameTest, NamesAreCleaned) {
  EXPECT_EQ(GameManager::CleanName("Rowan"), "Rowan");
  EXPECT_EQ(GameManager::CleanName("   "), "");
  // Split because "\x7fc" would be read as one escape too large for a char. The tab and the 0x7F
  // are removed, not turned into spaces.
  EXPECT_EQ(GameManager::CleanName("a\tb\x7f"
                                   "c"),
            "abc");
  // 21 letters are cut to 16.
  EXPECT_EQ(GameManager::CleanName("ABCDEFGHIJKLMNOPQRSTU"), "ABCDEFGHIJKLMNOP");
  // The limit counts characters, not bytes: the result has 16 characters but 20 bytes in UTF-8, as
  // each ë takes two. The space left at the end by the cut stays.
  EXPECT_EQ(GameManager::CleanName("Zoë Zoë Zoë Zoë Zoë"), "Zoë Zoë Zoë Zoë ");
}

}  // namespace

namespace {

TEST_F(RaceFlowTest, SpaceHoldsTheRunButtonToo) {
  Veteran();
  h->Click("BtnStart");
  h->Seconds(6.2);
  ASSERT_TRUE(Active("BtnControll"));
  CharMovement& player = *gm().character;
  h->engine().input.QueueKeyDown(eng::Key::Space);
  h->Frames(2);
  EXPECT_EQ(player.charState, CharState::MOVE);
  h->Seconds(1);
  EXPECT_GT(player.distanceTravelled, 1.5f);
  h->engine().input.QueueKeyUp(eng::Key::Space);
  h->Frames(2);
  EXPECT_EQ(player.charState, CharState::STOP);
  // 126 is the mask of a standing runner and 116 that of a running one; they differ in the bits
  // worth 2 and 8.
  EXPECT_EQ(player.lockMask(), 126);
}

TEST_F(RaceFlowTest, TheRunButtonRunsWhileHeldAndItsLatchesIgnoreRepeats) {
  Veteran();
  h->Click("BtnStart");
  h->Seconds(6.2);
  CharMovement& player = *gm().character;
  // Drops what was fired up to here, so the list compared below holds only this test's presses.
  player.animator->ClearFiredTriggers();
  h->Press("BtnControll");
  h->Frames(1);
  EXPECT_EQ(player.charState, CharState::MOVE);
  EXPECT_EQ(player.lockMask(), 116);
  h->Release("BtnControll");
  h->Frames(1);
  EXPECT_EQ(player.charState, CharState::STOP);
  EXPECT_EQ(player.lockMask(), 126);

  // The pointer events reach the latches; repeats without the other are ignored.
  auto& latch = *h->Get("BtnControll").GetComponent<ButtonControll>();
  // The list below has four entries: one pair from Press() and Release() above and one from these
  // four calls, whose repeats add nothing.
  latch.OnPointerDown();
  latch.OnPointerDown();
  latch.OnPointerUp();
  latch.OnPointerUp();
  EXPECT_EQ(player.animator->firedTriggers(),
            (std::vector<std::string>{"idleTorun", "runToidle", "idleTorun", "runToidle"}));
  // A press during a jump sets the latch but does not run; a second press is ignored.
  player.charState = CharState::JUMP;
  latch.OnPointerDown();
  EXPECT_EQ(player.charState, CharState::JUMP);
  player.charState = CharState::STOP;
  // The latch is still set from the press during the jump, so without a release in between even a
  // standing runner does not start.
  latch.OnPointerDown();
  EXPECT_EQ(player.charState, CharState::STOP);
}

}  // namespace

namespace {

TEST(RaceFlowFirstFrameTest, APressInTheVeryFirstFrameStillEntersTheRace) {
  test::Harness::Options o = test::FixtureRace();
  test::Harness h(o);
  h.Click("BtnStart");  // lands before the scene's start steps
  h.Seconds(3.2);
  EXPECT_TRUE(h.Get("PanelCountDown").isLive());
  // Exactly one load: the early press is neither lost nor handled twice.
  EXPECT_EQ(h.LoggedCount("load done"), 1u);
}

}  // namespace

namespace {

TEST(VolumeTest, SlidersShowTheStoredVolumesAndStoreWhatTheyAreMovedTo) {
  test::Harness::Options o;
  o.loadRaceScene = true;
  o.track = test::FixtureTrack();
  test::Harness h(o);
  // Stored before the first frame, in which the sliders take up their values.
  h.store().WriteInt("_FirstTime", 0);
  h.store().WriteFloat("sound", 0.25f);
  h.store().WriteFloat("music", 0.8f);
  h.Frames(1);
  GameManager& gm = *GameManager::instance;
  EXPECT_FLOAT_EQ(gm.sliderSound->value(), 0.25f);
  EXPECT_FLOAT_EQ(gm.sliderMusic->value(), 0.8f);
  gm.sliderMusic->SetValue(0.4f);
  EXPECT_FLOAT_EQ(h.store().ReadFloat("music"), 0.4f);
  auto* sound = SoundController::instance.get();
  ASSERT_NE(sound, nullptr);
  // Both sources play at half their slider: 0.4 gives 0.2 for the music, and the untouched 0.25
  // gives 0.125 for the sound.
  EXPECT_FLOAT_EQ(sound->audioMusic->volume(), 0.2f);
  EXPECT_FLOAT_EQ(sound->audioSound->volume(), 0.125f);
}

}  // namespace
