// Whatever the profile holds, the game plays on: a level past the catalogue
// shows the all-levels-finished popup and its controls lead on, coins and
// levels saturate, volumes play clamped, a name shows cut and cleaned, and the
// profile keeps what it held.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "menus/SoundController.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Slider.h"
#include "profile/SafeValues.h"
#include "profile/TimePlay.h"
#include "race/GameManager.h"
#include "support/FixtureTrack.h"
#include "support/Harness.h"
#include "support/RaceMoves.h"
#include "track/RoadController.h"

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int kFixtureLevels = 3;

class StoredValuesTest : public ::testing::Test {
 protected:
  // A returning player's launch with these values in the profile.
  void Launch(const std::vector<std::pair<std::string, eng::StoreValue>>& values) {
    h.reset();
    test::Harness::Options o = test::FixtureRace();
    h = std::make_unique<test::Harness>(o);
    for (const auto& [key, value] : values) {
      if (const auto* i = std::get_if<int32_t>(&value)) h->store().WriteInt(key, *i);
      if (const auto* f = std::get_if<float>(&value)) h->store().WriteFloat(key, *f);
      if (const auto* s = std::get_if<std::string>(&value)) h->store().WriteText(key, *s);
    }
    h->Frames(1);
  }
  bool Live(const char* name) {
    auto* o = h->Find(name);
    return o && o->isLive();
  }
  GameManager& gm() { return *GameManager::instance; }
  // From the menu into the race, until the run button shows.
  void EnterRace() {
    h->Click("BtnStart");
    h->Seconds(7.2);
  }
  std::unique_ptr<test::Harness> h;
};

TEST_F(StoredValuesTest, APickStoredPastTheLastLevelNeitherRaisesTheProgressNorLocksTheGame) {
  Launch({{"level", 0}, {"levelChoose", kFixtureLevels}});
  EXPECT_EQ(h->store().ReadInt("level"), 0);
  EXPECT_EQ(gm().txtLV->text, "Level1");
  EXPECT_FALSE(Live("PopUpFinish"));
  EnterRace();
  EXPECT_TRUE(Live("BtnControll"));
  ASSERT_EQ(gm().listPlayer.size(), 2u);

  // Raced as the pick, it is every level finished; the popup's restart leads
  // to the first level of normal play, not back to the popup.
  for (const char* way : {"BtnRestartLevels", "BtnStepBack"}) {
    SCOPED_TRACE(way);
    Launch({{"level", 1}, {"levelChoose", kFixtureLevels}});
    TimePlay::instance->isClickLevel = true;
    TimePlay::instance->time = 1;
    gm().Replay();
    h->Frames(3);
    ASSERT_TRUE(Live("PopUpFinish"));
    EXPECT_TRUE(gm().listPlayer.empty());
    h->Click(way);
    h->Frames(120);
    EXPECT_FALSE(Live("PopUpFinish"));
    EXPECT_FALSE(TimePlay::instance->isClickLevel);
    EXPECT_EQ(h->store().ReadInt("level"), 0);  // reset, or one back from 1
    EXPECT_FALSE(gm().listPlayer.empty());
    EXPECT_EQ(h->store().ReadInt("levelChoose"), kFixtureLevels);  // the profile keeps it
  }
}

TEST_F(StoredValuesTest, ALevelPastTheCatalogueShowsTheFinishedPopupWhereverItCameFrom) {
  struct Case {
    int32_t level, levelChoose;
    bool picked;
    const char* label;
  };
  const Case cases[] = {
      {kFixtureLevels, 0, false, "Level4"},
      {kMax, 0, false, "Level2147483647"},
      {0, kMax, true, "Level2147483647"},
      {0, kFixtureLevels + 5, true, "Level9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Launch({{"level", c.level}, {"levelChoose", c.levelChoose}});
    if (c.picked) {
      TimePlay::instance->isClickLevel = true;
      TimePlay::instance->time = 1;
      gm().Replay();
      h->Frames(3);
    }
    EXPECT_TRUE(Live("PopUpFinish"));
    EXPECT_EQ(gm().txtLV->text, c.label);
    EXPECT_TRUE(gm().listRoadMap.empty());
  }
  // The step back from the top of the int range does not wrap.
  Launch({{"level", kMax}});
  h->Click("BtnStepBack");
  h->Frames(120);
  EXPECT_EQ(h->store().ReadInt("level"), kMax - 1);
  // Nor from the bottom; a level below 0 is raced, and named, as the first.
  Launch({{"level", kMin}});
  EXPECT_EQ(gm().txtLV->text, "Level1");
  EXPECT_FALSE(gm().listRoadMap.empty());
  gm().NoReStore();
  h->Frames(120);
  EXPECT_EQ(h->store().ReadInt("level"), 0);
}

TEST_F(StoredValuesTest, AWinNearTheIntLimitPaysUpToItAndNoFurther) {
  for (const int32_t coins : {kMax - 30, kMax, kMin}) {
    SCOPED_TRACE(coins);
    Launch({{"coin", coins}});
    EnterRace();
    ASSERT_FALSE(gm().listPlayer.empty());
    test::HoldRunners();
    gm().listPlayer[0]->node().SetPosition(gm().listRoadMap.back()->winPoint->position());
    h->Seconds(4.2);
    ASSERT_TRUE(Live("PanelEnd"));
    EXPECT_EQ(h->store().ReadInt("coin"), coins == kMin ? kMin + 100 : kMax);
    EXPECT_EQ(h->store().ReadInt("level"), 1);
    EXPECT_EQ(gm().txtCoin->text, std::to_string(h->store().ReadInt("coin")));
  }
}

TEST_F(StoredValuesTest, VolumesPlayClampedAndTheProfileKeepsWhatItHeld) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float stored, plays;
  };
  for (const Case c :
       {Case{nan, 1.0f}, Case{inf, 1.0f}, Case{-inf, 0.0f}, Case{-3.0f, 0.0f}, Case{7.0f, 1.0f}, Case{0.4f, 0.4f}}) {
    SCOPED_TRACE(c.stored);
    Launch({{"sound", c.stored}, {"music", c.stored}});
    auto* sound = SoundController::instance.get();
    ASSERT_NE(sound, nullptr);
    EXPECT_FLOAT_EQ(sound->audioSound->volume(), c.plays * 0.5f);
    EXPECT_FLOAT_EQ(sound->audioMusic->volume(), c.plays * 0.5f);
    EXPECT_FLOAT_EQ(gm().sliderSound->value(), c.plays);
    EXPECT_FLOAT_EQ(gm().sliderMusic->value(), c.plays);
    const float kept = h->store().ReadFloat("sound");
    EXPECT_TRUE(std::isnan(c.stored) ? std::isnan(kept) : kept == c.stored);
  }
}

TEST_F(StoredValuesTest, ANameShowsCutAndCleanedAndStaysAsStored) {
  const std::string stored = "Rowan\x1b[31mTheVeryLongNameOfDoom\n";
  Launch({{"name", stored}});
  EnterRace();
  ASSERT_FALSE(gm().listPlayer.empty());
  EXPECT_EQ(gm().listPlayer[0]->name, "Rowan[31mTheVery");
  EXPECT_EQ(h->store().ReadText("name"), stored);
}

TEST(ShownNameTest, DropsControlsAndBrokenBytesAndCountsCharacters) {
  struct Case {
    const char* stored;
    const char* shown;
  };
  const Case cases[] = {
      {"Rowan", "Rowan"},
      {"", ""},
      {"a\tb\x7f"
       "c\r\n",
       "abc"},
      {"x\xc2\x85y", "xy"},  // a C1 control (NEL)
      {"bad\xff\xfe"
       "byte\xe2\x82",
       "badbyte"},  // stray and cut-off UTF-8
      {"re\xef\xbf\xbd"
       "ad",
       "read"},  // what the store put in place of a broken byte
      {"Zoë Zoë Zoë Zoë Zoë", "Zoë Zoë Zoë Zoë "},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOP"},
  };
  for (const Case& c : cases) EXPECT_EQ(profile::ShownName(c.stored), c.shown) << c.stored;
}

TEST(SaturatingAddTest, HoldsAtTheLimits) {
  EXPECT_EQ(profile::SaturatingAdd(kMax - 30, 100), kMax);
  EXPECT_EQ(profile::SaturatingAdd(kMin, -1), kMin);
  EXPECT_EQ(profile::SaturatingAdd(kMin, 100), kMin + 100);
  EXPECT_EQ(profile::SaturatingAdd(120, -20), 100);
}

}  // namespace
