// The profile's first launch, later launches, and the race counter.
#include <gtest/gtest.h>

#include "platform/store/KeyValueStore.h"
#include "profile/GameData.h"
#include "profile/TimePlay.h"
#include "support/Harness.h"

namespace {

// Checks what GameData stores and reads back on first and later launches, and that TimePlay keeps
// one instance across a scene reload. A profile test adds a GameData object and runs a frame
// before reading; values that stand for an earlier profile go into the store before that object
// exists. The list built here is compared, order included, with the writes the harness recorded.
// Other tests read through the getters, also for keys that are absent or hold the wrong type.
std::vector<std::string> FirstLaunchWrites() {
  std::vector<std::string> w;
  // Item keys count from 1, such as c1 to c9, and 9 + 6 + 6 + 6 + 6 + 9 gives 42 of them.
  for (auto [prefix, n] :
       std::vector<std::pair<std::string, int>>{{"c", 9}, {"f", 6}, {"h", 6}, {"g", 6}, {"w", 6}, {"cl", 9}})
    for (int i = 1; i <= n; ++i) w.push_back(prefix + std::to_string(i));
  // cl1 and w1 are written a second time here, so 42 + 15 makes 57 writes but just 55 distinct
  // keys, the 42 + 13 checked in the tests.
  for (const char* k : {"name", "_FirstTime", "cl1", "w1", "coin", "level", "levelChoose", "clothes", "glass", "face",
                        "hat", "color", "sound", "music", "WinCelebration"})
    w.push_back(k);
  return w;
}

TEST(GameDataTest, FirstLaunchWritesTheDefaultsInOrderAndNoTutorialFlag) {
  test::Harness h;
  auto& data = eng::NewObject("GameData").AddComponent<GameData>();
  h.Frames(1);
  auto& store = h.store();
  EXPECT_EQ(h.Writes(), FirstLaunchWrites());
  EXPECT_EQ(data.listItemClothes.size() + data.listItemFace.size() + data.listItemHat.size() +
                data.listItemGlass.size() + data.listItemCelebration.size() + data.listItemColor.size(),
            42u);
  // Both keys were written twice, and the value left must be 1. std::get throws if the stored type
  // is not a 32-bit integer.
  for (const auto& [key, value] : store.Entries()) {
    if (key == "cl1" || key == "w1") {
      EXPECT_EQ(std::get<int32_t>(value), 1) << key;
    }
  }
  EXPECT_FALSE(store.Has("showTut"));
  EXPECT_EQ(data.GetName(), "");
  EXPECT_EQ(data.GetClothes(), -1);
  EXPECT_EQ(data.GetGlass(), -1);
  EXPECT_EQ(data.GetFace(), -1);
  EXPECT_EQ(data.GetHat(), -1);
  EXPECT_EQ(data.GetColor(), 0);
  EXPECT_FLOAT_EQ(data.GetSound(), 1.0f);
  EXPECT_FLOAT_EQ(data.GetMusic(), 1.0f);
  EXPECT_TRUE(data.IsOwned("cl1"));
  EXPECT_FALSE(data.IsOwned("c1"));
  EXPECT_EQ(store.Entries().size(), 42u + 13u);
}

TEST(GameDataTest, ALaterLaunchWritesNothingAndAMissingKeyIsNotRepaired) {
  test::Harness h;
  h.store().WriteInt("_FirstTime", 0);
  h.store().WriteInt("coin", 250);
  // Taken after the two seeding writes, so a higher count later can only come from the launch.
  const size_t before = h.Writes().size();
  auto& data = eng::NewObject("GameData").AddComponent<GameData>();
  h.Frames(1);
  EXPECT_EQ(h.Writes().size(), before);
  EXPECT_EQ(data.GetCoin(), 250);
  EXPECT_EQ(data.GetClothes(), 0);         // absent: the type's default, not -1
  EXPECT_FLOAT_EQ(data.GetMusic(), 1.0f);  // absent: the fresh volume, not mute
}

// A profile whose marker is gone still holds the player's progress: the first
// launch fills in only what is missing, and says so.
TEST(GameDataTest, AMissingMarkerKeepsTheStoredProgressAndFillsOnlyTheGaps) {
  test::Harness h;
  h.store().WriteInt("coin", 300);
  h.store().WriteInt("level", 3);
  h.store().WriteInt("c4", 1);
  h.store().WriteText("name", "Rowan");
  h.store().WriteText("sound", "loud");  // text where a float belongs
  auto& data = eng::NewObject("GameData").AddComponent<GameData>();
  h.Frames(1);
  EXPECT_EQ(data.GetCoin(), 300);
  EXPECT_EQ(data.GetLevel(), 3);
  EXPECT_TRUE(data.IsOwned("c4"));
  EXPECT_EQ(data.GetName(), "Rowan");
  EXPECT_TRUE(h.store().Has("_FirstTime"));
  // The launch filled this gap with -1; with the marker present, the same missing key stays absent
  // and reads 0.
  EXPECT_EQ(data.GetClothes(), -1);
  EXPECT_TRUE(data.IsOwned("cl1"));
  EXPECT_EQ(h.store().Entries().size(), 42u + 13u);
  EXPECT_FLOAT_EQ(data.GetSound(), 1.0f);  // kept as it was, played at the default
  EXPECT_EQ(h.store().ReadText("sound"), "loud");
  EXPECT_FLOAT_EQ(data.GetMusic(), 1.0f);
  // Of the 55 keys, 5 were seeded and one is the marker itself, which leaves 49. The unusable
  // sound text counts as kept.
  EXPECT_TRUE(h.Logged(
      "profile: the first-launch marker was missing; kept 5 stored values and gave 49 missing ones their defaults"));
}

TEST(GameDataTest, RestoreResetsOnlyTheLevel) {
  test::Harness h;
  auto& data = eng::NewObject("GameData").AddComponent<GameData>();
  h.Frames(1);
  // The level and the chosen level get different nonzero values, so resetting the wrong one would
  // show.
  data.SetLevel(7);
  data.SetLevelChoose(5);
  data.SetCoin(30);
  data.Restore();
  EXPECT_EQ(data.GetLevel(), 0);
  EXPECT_EQ(data.GetLevelChoose(), 5);
  EXPECT_EQ(data.GetCoin(), 30);
}

TEST(TimePlayTest, SurvivesReloadsAndOnlyOneCopyExists) {
  test::Harness h;
  // The builder runs for each load of scene 0, so the background reload below creates a second
  // TimePlay that must not replace the first.
  h.engine().RegisterScene(0, [] { eng::NewObject("TimePlay").AddComponent<TimePlay>(); });
  h.engine().LoadScene(0);
  h.Frames(1);
  TimePlay* first = TimePlay::instance.get();
  ASSERT_NE(first, nullptr);
  first->time = 2;
  first->isClickLevel = true;
  auto load = h.engine().LoadSceneInBackground(0);
  h.Frames(3);
  ASSERT_TRUE(load->done);
  EXPECT_EQ(TimePlay::instance.get(), first);
  EXPECT_EQ(first->time, 2);
  EXPECT_TRUE(first->isClickLevel);  // cleared once after launch only
  // Counts root objects among the kept ones and in the active scene, so a duplicate built by the
  // reload is found beside the survivor.
  int copies = 0;
  for (const auto* scene : {&h.engine().keptObjects()})
    for (const auto& root : scene->roots()) copies += root->GetComponent<TimePlay>() ? 1 : 0;
  for (const auto& root : h.engine().activeScene().roots()) copies += root->GetComponent<TimePlay>() ? 1 : 0;
  EXPECT_EQ(copies, 1);
}

}  // namespace
