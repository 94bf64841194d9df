// Traffic lights as shipped: poles with three lamps on the crossing and the
// multi-lane roads, their times checked at load, the cycle seen through the
// state line of a race scene (standing still while the game is paused), and
// the traffic going on whatever they show.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "content/Settings.h"
#include "content/StateDump.h"
#include "content/TrackLibrary.h"
#include "platform/core/Visual.h"
#include "race/GameManager.h"
#include "support/Harness.h"
#include "track/CarController.h"
#include "track/LaneFollower.h"
#include "track/LightTrafficController.h"
#include "track/RoadController.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// The pointers belong to components in the segment's tree, so they are good only while that
// segment lives.
std::vector<LightTrafficController*> LightsOf(const eng::Node& segment) {
  std::vector<LightTrafficController*> out;
  segment.GetComponentsBelow(out);
  return out;
}

// Walks the loaded templates themselves; no scene or engine is started. The crossing is found by
// its name, a multi-lane road by having two or more entries in its car list, and each road counts
// once however many lights it has.
TEST(TrafficLightContentTest, TheCrossingAndSeveralMultiLaneRoadsHavePolesWithThreeLitLamps) {
  const auto& lib = content::TrackLibrary::Shared();
  int multiLane = 0;
  for (size_t k = 0; k < lib.roadTemplates.size(); ++k) {
    const auto& road = lib.roadTemplates[k];
    // A template slot may be empty, so this comes before the name is read.
    if (!road) continue;
    SCOPED_TRACE(road->name());
    const auto lights = LightsOf(*road);
    if (road->name() == "RoadCross1Land") {
      EXPECT_GE(lights.size(), 1u);
    }
    if (!lights.empty() && road->GetComponent<RoadController>()->listIDCar.size() >= 2) ++multiLane;
    for (const LightTrafficController* light : lights) {
      EXPECT_GE(light->timeGreen, 0.0f);
      EXPECT_GE(light->timeYellow, 0.0f);
      EXPECT_GE(light->timeRed, 0.0f);
      // One time may be zero, but not all three, or the cycle would have no length.
      EXPECT_GT(light->timeGreen + light->timeYellow + light->timeRed, 0.0f);
      // The pole's dark lenses stay; each lamp is its own object of glowing shapes.
      EXPECT_FALSE(light->node().GetComponents<eng::Visual>().empty());
      for (const eng::Ref<eng::Node>* lamp : {&light->green, &light->yellow, &light->red}) {
        // A fatal check, because the next lines dereference the lamp.
        ASSERT_TRUE(*lamp);
        EXPECT_EQ((*lamp)->parent(), &light->node());
        EXPECT_TRUE((*lamp)->isOn());
        const auto shapes = (*lamp)->GetComponents<eng::Visual>();
        ASSERT_FALSE(shapes.empty());
        for (const eng::Visual* v : shapes) EXPECT_TRUE(v->unlit);
      }
    }
  }
  EXPECT_GE(multiLane, 3);
}

TEST(TrafficLightContentTest, TheStateLineFollowsTheCycleAPauseHoldsItAndTheCarsKeepTheirLaneSpeeds) {
  test::Harness::Options o;
  o.loadRaceScene = true;
  o.returningPlayer = "Tester";
  test::Harness h(o);  // level 1: two crossings, each with two lights of 3 / 1 / 2 s
  content::StateDump dump;
  // Each call takes a new dump and runs no frames itself, so it shows the lights as they stand at
  // that moment.
  auto lights = [&] { return json::parse(dump.Next(h.engine()))["lights"]; };
  h.Frames(1);
  const json first = lights();
  ASSERT_EQ(first.size(), 4u) << first;
  // In each sample exactly one lamp reads false, and it moves from green to yellow to red as the
  // samples are taken at about 0, 1.5 and 3.5 s.
  for (const json& l : first) EXPECT_EQ(l, (json{{"green", false}, {"yellow", true}, {"red", true}}));
  h.Seconds(1.5);
  for (const json& l : lights()) EXPECT_EQ(l, (json{{"green", true}, {"yellow", false}, {"red", true}}));
  h.Seconds(2.0);
  for (const json& l : lights()) EXPECT_EQ(l, (json{{"green", true}, {"yellow", true}, {"red", false}}));

  // The settings panel pauses the game: the lamps hold until it closes.
  h.Click("BtnSettings");
  // Taken after the click, so it is the paused state. The times add up to 6 s: a cycle that ran on
  // from about 3.5 s for 10 s more would stand at 13.5 s, which is 1.5 s into a round, where
  // yellow was the false one, and the comparison would fail.
  const json held = lights();
  h.Seconds(10);
  EXPECT_EQ(lights(), held);
  h.Click("BtnResume");
  bool changed = false;
  // Up to 8 s of frames, longer than one 6 s round, so a running cycle has to leave the held state
  // within the loop.
  for (int i = 0; i < 60 * 8 && !changed; ++i) {
    h.Frames(1);
    changed = lights() != held;
  }
  EXPECT_TRUE(changed);

  // A whole cycle on: every car that is out drives at its lane's speed.
  h.Seconds(7.5);
  GameManager* gm = GameManager::instance.get();
  ASSERT_TRUE(gm);
  int driving = 0;
  for (const auto& road : gm->listRoadMap) {
    if (!road) continue;
    for (size_t lane = 0; lane < road->cars().size(); ++lane)
      for (const auto& car : road->cars()[lane].listCarPerLand) {
        if (!car || !car->node().isOn()) continue;
        ++driving;
        // The follower's speed is compared with its sign, the lane's through the absolute value,
        // since a car's speed may be negative while the lane list holds the size alone.
        EXPECT_FLOAT_EQ(car->node().GetComponent<LaneFollower>()->speed, car->speed);
        EXPECT_FLOAT_EQ(std::abs(car->speed), road->listSpeedLane[lane]);
      }
  }
  // Without this the loop could pass having checked no car.
  EXPECT_GT(driving, 0);
}

// Works on a private copy of the shipped data, so a test can spoil a road file and load the whole
// library from it.
class BrokenLightTest : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    // The process id keeps test processes running side by side apart. Leftovers under the same
    // name are removed first, because the copy fails on files that already exist.
    dir = fs::temp_directory_path() / ("cr-lights-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(content::DataDir(), dir, fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Applies one change, loads, and returns the error text, or "(loaded)" when nothing was thrown.
  // The parsed original is written back afterwards, so changes don't pile up from case to case.
  std::string LoadWith(const std::function<void(json&)>& change) {
    const fs::path file = dir / "roads/RoadCross1Land.json";
    json j = json::parse(std::ifstream(file));
    const json original = j;
    change(j);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // load reads it.
    std::ofstream(file) << j.dump(2);
    std::string error = "(loaded)";
    try {
      content::TrackLibrary::Load(dir.string());
    } catch (const content::ContentError& e) {
      error = e.what();
    }
    std::ofstream(file) << original.dump(2);
    return error;
  }
};

TEST_F(BrokenLightTest, ALightWithoutItsThreeTimesOrWithANegativeOneIsRefused) {
  struct Case {
    const char* what;
    std::function<void(json&)> change;
    const char* message;
  };
  // Messages count lights from 1 and the JSON from 0: a bad time in lights[1] is reported as light
  // 2. The last case expects a normal load, as zero is within the range.
  const Case cases[] = {
      {"negative", [](json& j) { j["lights"][1]["timeRed"] = -0.5; },
       "roads/RoadCross1Land.json: light 2 \"timeRed\" -0.5 must be between 0 and 60 (each light has its own three times"},
      {"missing", [](json& j) { j["lights"][0].erase("timeYellow"); },
       "roads/RoadCross1Land.json: light 1 has no \"timeYellow\" (each light has its own three times"},
      {"not a number", [](json& j) { j["lights"][0]["timeGreen"] = "3"; },
       "roads/RoadCross1Land.json: light 1 \"timeGreen\" must be a number (each light"},
      {"a typo", [](json& j) { j["lights"][0]["timeRead"] = 2; },
       "roads/RoadCross1Land.json: light 1: unknown key \"timeRead\""},
      {"no place", [](json& j) { j["lights"][0].erase("at"); }, "roads/RoadCross1Land.json: light 1 has no \"at\""},
      {"not a list", [](json& j) { j["lights"] = json::object(); },
       "roads/RoadCross1Land.json: \"lights\" must be a list"},
      {"zero lasts a frame", [](json& j) { j["lights"][0]["timeGreen"] = 0; }, "(loaded)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string error = LoadWith(c.change);
    // Searching backwards from position 0 can match only at the start, so each message is a
    // required prefix and the rest of the error text is free.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
  }
}

}  // namespace
