// Sound as the player hears it: a random background track, looping at half
// the stored music volume; effects at half the stored sound volume, started
// even at volume 0; jump and car-hit sounds for the player only; one win
// sound per race.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "menus/SoundController.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/SoundEmitter.h"
#include "platform/physics/HitBox.h"
#include "race/GameManager.h"
#include "support/FixtureTrack.h"
#include "support/Harness.h"
#include "support/RaceMoves.h"
#include "track/RoadController.h"

namespace {

class SoundControllerTest : public ::testing::Test {
 protected:
  // A launch (a returning player's unless told otherwise); `track` empty: the shipped levels.
  void Launch(content::TrackProvider track = test::FixtureTrack(), uint64_t seed = 7,
              const std::string& returningPlayer = "Rowan") {
    h.reset();
    test::Harness::Options o;
    o.loadRaceScene = true;
    o.track = std::move(track);
    o.returningPlayer = returningPlayer;
    o.seed = seed;
    h = std::make_unique<test::Harness>(o);
  }
  SoundController& sound() { return *SoundController::instance; }
  eng::AudioSystem& speakers() { return h->engine().GetSystem<eng::AudioSystem>(); }
  const eng::SilentOutput& output() { return static_cast<const eng::SilentOutput&>(speakers().output()); }
  size_t Played(const std::string& clip, size_t since = 0) {
    const auto names = speakers().OneShotsSince(since);
    return static_cast<size_t>(std::count(names.begin(), names.end(), clip));
  }
  void StartRace() {
    h->Click("BtnStart");
    h->Seconds(7.2);
    for (const auto& r : GameManager::instance->listPlayer) Hold(*r);
  }
  void Hold(CharMovement& r) {
    r.isActiveAI = false;
    r.Stop();
  }
  std::unique_ptr<test::Harness> h;
};

TEST_F(SoundControllerTest, VolumesAreHalfTheStoredValuesAndFollowTheSlidersAtOnce) {
  Launch(test::FixtureTrack(), 7, "");
  h->Frames(1);  // first launch: both stored as 1
  EXPECT_FLOAT_EQ(sound().audioMusic->volume(), 0.5f);
  EXPECT_FLOAT_EQ(sound().audioSound->volume(), 0.5f);
  GameManager& gm = *GameManager::instance;
  gm.sliderMusic->SetValue(0.4f);
  EXPECT_FLOAT_EQ(sound().audioMusic->volume(), 0.2f);
  EXPECT_FLOAT_EQ(sound().audioSound->volume(), 0.5f);
  // Sound 0: the effect still starts, silent; the music keeps its volume.
  gm.sliderSound->SetValue(0.0f);
  EXPECT_FLOAT_EQ(sound().audioSound->volume(), 0.0f);
  sound().PlayAudioClick();
  ASSERT_EQ(Played("click"), 1u);
  EXPECT_EQ(output().plays().back().clip, "click");
  EXPECT_FLOAT_EQ(output().plays().back().volume, 0.0f);
  EXPECT_FLOAT_EQ(sound().audioMusic->volume(), 0.2f);
}

TEST_F(SoundControllerTest, ARandomTrackFromTheListStartsOnceAndLoops) {
  std::set<std::string> heard;
  for (uint64_t seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
    Launch(test::FixtureTrack(), seed);
    h->Seconds(1);
    std::vector<eng::PlayRecord> music;
    for (const auto& p : output().plays())
      if (p.loop) music.push_back(p);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].clip, sound().audioMusic->clip->name);
    EXPECT_TRUE(sound().audioMusic->isSounding());
    heard.insert(music[0].clip);
  }
  EXPECT_EQ(heard, (std::set<std::string>{"Sunny Crossing", "Rush Hour"}));
}

TEST_F(SoundControllerTest, AOneTrackListPlaysThatTrackAtEveryStart) {
  for (uint64_t seed : {1, 2, 3, 4}) {
    Launch(test::FixtureTrack(), seed);
    SoundController& controller = *h->FindComponent<SoundController>();
    controller.listClipBG.resize(1);
    const std::string only = controller.listClipBG[0]->name;
    h->Frames(1);
    EXPECT_EQ(controller.audioMusic->clip->name, only);
  }
}

TEST_F(SoundControllerTest, OnlyThePlayersJumpsAndCarHitsAreHeard) {
  Launch({});  // the shipped levels: the third has cars and a jump
  h->store().WriteInt("level", 2);
  h->Frames(1);
  StartRace();
  GameManager& gm = *GameManager::instance;
  ASSERT_EQ(gm.listPlayer.size(), 2u);
  CharMovement& player = *gm.listPlayer[0];
  CharMovement& bot = *gm.listPlayer[1];
  const size_t before = speakers().oneShotCount();
  // A car on the road near the runners' way (not one down in the jump's trench).
  auto carAt = [] {
    const eng::Node* nearest = nullptr;
    for (const eng::Node* c : eng::AllTagged("Car"))
      if (c->position().y > -0.1f && (!nearest || std::abs(c->position().x) < std::abs(nearest->position().x)))
        nearest = c;
    return nearest->position();
  };
  bot.node().SetPosition(carAt());
  h->Frames(2);
  ASSERT_EQ(bot.charState, CharState::HURT);
  EXPECT_EQ(Played("carbreak", before), 0u);
  player.node().SetPosition(carAt());
  h->Frames(2);
  ASSERT_EQ(player.charState, CharState::HURT);
  EXPECT_EQ(Played("carbreak", before), 1u);

  h->Seconds(3);  // both are back at their checkpoints
  for (const auto& r : gm.listPlayer) Hold(*r);
  auto jumpAt = [] {
    eng::Node* jump = eng::FirstTagged("Jump");
    return jump->position() + jump->GetComponent<eng::HitBox>()->center;
  };
  bot.node().SetPosition(jumpAt());
  h->Frames(2);
  ASSERT_EQ(bot.charState, CharState::JUMP);
  EXPECT_EQ(Played("jump", before), 0u);
  player.node().SetPosition(jumpAt());
  h->Frames(2);
  ASSERT_EQ(player.charState, CharState::JUMP);
  EXPECT_EQ(Played("jump", before), 1u);
}

TEST_F(SoundControllerTest, TheWinSoundPlaysOncePerRaceWhoeverWins) {
  for (int finisher : {0, 1}) {
    SCOPED_TRACE(finisher);
    Launch();
    h->Frames(1);
    StartRace();
    GameManager& gm = *GameManager::instance;
    CharMovement& r = *gm.listPlayer[static_cast<size_t>(finisher)];
    test::PutPastFinish(r);
    h->Frames(1);
    EXPECT_EQ(Played("win"), 1u);
    // The other runner reaching the finish too, and the result screen, add nothing.
    CharMovement& other = *gm.listPlayer[static_cast<size_t>(1 - finisher)];
    test::PutPastFinish(other);
    h->Seconds(4.5);
    ASSERT_TRUE(h->Find("PanelEnd")->isLive());
    EXPECT_EQ(Played("win"), 1u);
  }
}

}  // namespace
