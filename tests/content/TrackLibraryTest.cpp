// The shipped track content against the rules of the game, and the loader
// refusing broken files with a message that names the file, the entry and
// the rule.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "content/Settings.h"
#include "content/TrackLibrary.h"
#include "platform/anim/AnimPlayer.h"
#include "platform/path/PathHolder.h"
#include "platform/physics/HitBox.h"
#include "track/CarController.h"
#include "track/LaneFollower.h"
#include "track/RaftShuttle.h"
#include "track/RoadController.h"
#include "support/DataCopy.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Checks the track content from two sides: the shipped levels, vehicles and road segments against
// the game's rules, and the loader's answer to damaged data. The first half reads the shared
// library through this function, which reports a load error as a test failure and throws it on, so
// a test stops before using a library that did not load. The second half edits files in a copy of
// the data folder, loads that copy and compares the refusal with the expected message. The
// settings file, which has its own loader, is checked the same way at the end.
const content::TrackLibrary& Shipped() {
  try {
    return content::TrackLibrary::Shared();
  } catch (const content::ContentError& e) {
    ADD_FAILURE() << e.what();
    throw;
  }
}

TEST(TrackContentTest, TheLevelsGrowFromGentleToHardAndUseEveryKindOfRoad) {
  const auto& levels = Shipped().levels;
  ASSERT_GE(levels.size(), 40u);
  std::set<RoadType> used;
  bool solo = false;
  for (size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE(levels[i].IDLevel);
    const LevelDetail& l = levels[i];
    EXPECT_GE(l.listRoad.size(), 4u);
    EXPECT_LE(l.listRoad.size(), 16u);
    EXPECT_EQ(l.listRoad.back(), RoadType::RoadEnd);
    // A level may hold one water segment at most; the loader refuses a second raft as well, as a
    // case further down shows.
    EXPECT_EQ(std::count(l.listRoad.begin(), l.listRoad.end(), RoadType::WaterLane) <= 1, true);
    EXPECT_GE(l.numBot, 0);
    EXPECT_LE(l.numBot, 4);
    solo = solo || l.numBot == 0;
    // Star times for three, two and one star, in that order.
    ASSERT_EQ(l.stars.size(), 3u);
    // The times must rise strictly, because the best rating asks for the shortest time.
    EXPECT_LT(l.stars[0], l.stars[1]);
    EXPECT_LT(l.stars[1], l.stars[2]);
    if (i > 0) {
      // The number of bots never falls from one level to the next. While it stays the same, the
      // length may not fall either: eight segments with one bot may be followed by five with two
      // bots, but not by seven with one.
      EXPECT_GE(l.numBot, levels[i - 1].numBot);
      // A level that brings another bot may be shorter than the one before.
      if (l.numBot == levels[i - 1].numBot) {
        EXPECT_GE(l.listRoad.size(), levels[i - 1].listRoad.size());
      }
    }
    used.insert(l.listRoad.begin(), l.listRoad.end());
  }
  // Since the number of bots never falls, a level without bots can only exist if the first level
  // is one.
  EXPECT_TRUE(solo);
  EXPECT_EQ(levels.front().listRoad.size(), 4u);
  EXPECT_EQ(levels.back().numBot, 4);
  // The set holds each kind once, so a newly added road kind fails here until some level uses it.
  EXPECT_EQ(used.size(), static_cast<size_t>(kRoadTypeCount));
}

TEST(TrackContentTest, EveryVehicleKindHasATemplateThatKnocksRunnersOver) {
  const auto& lib = Shipped();
  // The upper bound is written out by hand, so a further vehicle kind goes unchecked until it is
  // raised.
  for (int kind = 1; kind <= 17; ++kind) {
    bool found = false;
    for (const auto& car : lib.carTemplates) {
      const auto* c = car->GetComponent<CarController>();
      // Templates without a CarController are passed over. Several templates may share a kind, and
      // the loop does not stop at the first match, so each of them is checked.
      if (!c || static_cast<int>(c->typeCar) != kind) continue;
      found = true;
      SCOPED_TRACE(car->name());
      EXPECT_NE(car->GetComponent<LaneFollower>(), nullptr);
      // The body runners touch is tagged "Car" and is solid.
      std::vector<eng::HitBox*> boxes;
      car->GetComponentsBelow(boxes);
      // Without this the loop over the boxes would pass a car that has none.
      ASSERT_FALSE(boxes.empty());
      for (auto* box : boxes) {
        EXPECT_EQ(box->node().tag(), "Car");
        EXPECT_FALSE(box->isSensor);
        // Looking upwards from a box must lead to the controller on the template's own root, so a
        // hit on any part of the body finds the right car.
        EXPECT_EQ(box->node().GetComponentAbove<CarController>(), c);
      }
      EXPECT_FALSE(car->isOn());  // copies are made hidden
    }
    EXPECT_TRUE(found) << "vehicle kind " << kind;
  }
  // This template is looked up by name, apart from the check by kind.
  EXPECT_NE(lib.FindCar("train"), nullptr);
}

// Everything the runners and the bots look for on a segment is where they
// look for it.
TEST(TrackContentTest, SegmentsCarryTheirHazardsAndPointsWhereTheRunnersLookForThem) {
  const auto& lib = Shipped();
  // Road kinds are numbered from one, so the loop includes kRoadTypeCount itself.
  for (int kind = 1; kind <= kRoadTypeCount; ++kind) {
    const RoadController* road = lib.Road(static_cast<RoadType>(kind));
    ASSERT_NE(road, nullptr) << RoadTypeName(kind);
    SCOPED_TRACE(RoadTypeName(kind));
    const eng::Node& root = road->node();
    EXPECT_EQ(static_cast<int>(road->roadType), kind);
    ASSERT_TRUE(road->checkPoint);
    // The point has to hang in the segment's own tree, so that it moves along when the segment is
    // placed.
    EXPECT_TRUE(road->checkPoint->IsDescendantOf(&root));
    // Paths, speeds and car lists are parallel, with one entry per lane at the same index, so a
    // missing entry would pair a lane with the wrong data or none.
    EXPECT_EQ(road->listPathMove.size(), road->listIDCar.size());
    EXPECT_EQ(road->listSpeedLane.size(), road->listIDCar.size());
    for (const auto& lane : road->listPathMove) {
      ASSERT_TRUE(lane);
      EXPECT_TRUE(lane->node().IsDescendantOf(&root));
    }
    std::vector<eng::HitBox*> volumes;
    root.GetComponentsBelow(volumes);
    for (const auto* v : volumes) {
      const std::string& tag = v->node().tag();
      // Water and raft are solid volumes, found from below through the RoadController above them.
      // The other volumes are sensors, and their tag must be one of the three named here, so a
      // misspelt tag fails.
      if (tag == "Water" || tag == "Raft") {
        EXPECT_FALSE(v->isSensor) << tag;
        EXPECT_NE(v->node().GetComponentAbove<RoadController>(), nullptr);
      } else {
        EXPECT_TRUE(v->isSensor) << tag;
        EXPECT_TRUE(tag == "Jump" || tag == "Jump1" || tag == "Floor") << tag;
      }
    }
    // The raft must be on the water segment and on no other kind.
    const bool raft = root.GetComponentBelow<RaftShuttle>() != nullptr;
    EXPECT_EQ(raft, kind == static_cast<int>(RoadType::WaterLane));
    // The node "bo" and the raft belong together: a segment has both or neither.
    EXPECT_EQ(root.FindDescendant("bo") != nullptr, raft);
  }
  const RoadController* end = lib.Road(RoadType::RoadEnd);
  ASSERT_TRUE(end->winPoint);
  std::vector<eng::AnimPlayer*> fans;
  end->node().GetComponentsBelow(fans);
  // An empty list would let the loop below pass without checking a single spectator.
  ASSERT_FALSE(fans.empty());
  for (const auto* fan : fans) {
    EXPECT_EQ(fan->node().tag(), "botEnd");
    ASSERT_TRUE(fan->controller);
    // A state index of 0 or more counts as found, so state 0 is valid.
    EXPECT_GE(fan->controller->FindState("Idle"), 0);
    EXPECT_GE(fan->controller->FindState("Cheer"), 0);
  }
  size_t fireworks = 0;
  // Only direct children of the segment are searched, so a firework nested deeper would not be
  // counted.
  for (const auto& child : end->node().children())
    if (child->tag() == "fireWork") {
      ++fireworks;
      EXPECT_LT(child->scaleInParent().x, 0.5f);
    }
  EXPECT_GT(fireworks, 0u);
}

// ---------------------------------------------------------------------------
// Broken files.

class BrokenContentTest : public test::DataCopyTest {
 public:
  // Loads the copy in dir, not the shipped folder. A load that succeeds gives the text "(loaded)",
  // which matches none of the expected messages.
  std::string LoadError() const {
    return Refusal([this] { content::TrackLibrary::Load(dir.string()); });
  }
};

// Shows that the untouched copy loads, so that the refusals below can be put down to the edits.
TEST_F(BrokenContentTest, TheShippedCopyLoads) { EXPECT_EQ(LoadError(), "(loaded)"); }

// One damaged data set: a label, the edit that does the damage and the message expected for it.
// The message is a bare pointer, so a text built at run time must be kept in a variable that
// outlives the table.
struct Broken {
  const char* what;
  std::function<void(BrokenContentTest&)> breakIt;
  const char* message;
};

TEST_F(BrokenContentTest, ABrokenFileIsRefusedWithTheFileTheEntryAndTheRule) {
  const std::string jump = "roads/RoadJump.json";
  const std::string two = "roads/RoadStraigh2Lane.json";
  const std::string levels = "levels.json";
  // Messages count from one while the edits index from zero, so lanes[0] is reported as lane 1.
  // Many expected texts stop early, where the rest adds nothing. The numbers are chosen to miss a
  // rule clearly: six cars 8 apart need 48 units on a path of 30, and a speed of 3.3 is 6.6 half
  // steps.
  const Broken cases[] = {
      {"mixed signs", [&](auto& t) { t.Edit(jump, [](json& j) {
                                       // The sign must be the same throughout a lane, so 3 and -1
                                       // clash although either would do alone.
                                       j["lanes"][0]["cars"] = {3, -1};
                                     }); },
       "roads/RoadJump.json: lane 1 mixes car numbers 3 and -1 (one sign per lane)"},
      {"car number 0", [&](auto& t) { t.Edit(two, [](json& j) {
                                        // Car numbers count from one in either direction, which
                                        // leaves no meaning for 0.
                                        j["lanes"][1]["cars"] = {1, 0};
                                      }); },
       "roads/RoadStraigh2Lane.json: lane 2: car number 0 is not one of 1 … 4 or -1 … -4"},
      {"car number past the templates", [&](auto& t) { t.Edit(two, [](json& j) { j["lanes"][0]["cars"] = {-5}; }); },
       "roads/RoadStraigh2Lane.json: lane 1: car number -5 is not one of 1 … 4"},
      {"lane without a path", [&](auto& t) { t.Edit(two, [](json& j) { j["lanes"][1].erase("path"); }); },
       "roads/RoadStraigh2Lane.json: lane 2 has no \"path\" (two points or more"},
      {"lane without a speed", [&](auto& t) { t.Edit(two, [](json& j) { j["lanes"][0].erase("speed"); }); },
       "roads/RoadStraigh2Lane.json: lane 1 has no \"speed\""},
      {"speed off the half steps", [&](auto& t) { t.Edit(two, [](json& j) { j["lanes"][0]["speed"] = 3.3; }); },
       "roads/RoadStraigh2Lane.json: lane 1: speed 3.3 must be a multiple of 0.5"},
      {"unknown car template", [&](auto& t) { t.Edit(two, [](json& j) { j["listCarTemp"][2] = "tank"; }); },
       "roads/RoadStraigh2Lane.json: listCarTemp 3: unknown car template \"tank\" (no cars/tank.json)"},
      {"cars meeting after the wrap",
       [&](auto& t) { t.Edit(two, [](json& j) { j["lanes"][0]["cars"] = {1, 1, 1, 1, 1, 1}; }); },
       "roads/RoadStraigh2Lane.json: lane 1: 6 cars 8 apart need 48 units of path but the path is 30 long"},
      {"no time to cross", [&](auto& t) { t.Edit(two, [](json& j) { j["timePerTurnCar"] = 1.0; }); },
       "roads/RoadStraigh2Lane.json: lane 1: cars 1 and 2 leave"},
      {"a typo in a key", [&](auto& t) { t.Edit(two, [](json& j) { j["listWayPont"] = j["wayPointCharac"]; }); },
       "roads/RoadStraigh2Lane.json: unknown key \"listWayPont\""},
      {"checkpoint off the route", [&](auto& t) { t.Edit(two, [](json& j) { j["checkPoint"][0] = 0.5; }); },
       "roads/RoadStraigh2Lane.json: \"checkPoint\" must be at x 0"},
      {"point outside the segment", [&](auto& t) { t.Edit(two, [](json& j) { j["wayPointCharac"][2] = 4.0; }); },
       "roads/RoadStraigh2Lane.json: \"wayPointCharac\" at z 4 lies outside the segment"},
      {"traffic without a checkpoint", [&](auto& t) { t.Edit(two, [](json& j) { j.erase("checkPoint"); }); },
       "roads/RoadStraigh2Lane.json: has traffic or water but no \"checkPoint\""},
      {"a segment too long", [&](auto& t) { t.Edit(two, [](json& j) { j["disRoadBefore"] = 20; }); },
       "roads/RoadStraigh2Lane.json: \"disRoadBefore\" 20 must be above 0 and at most 15"},
      {"a lane reaching into the next segment",
       [&](auto& t) { t.Edit(two, [](json& j) { j["lanes"][1]["path"][1][2] = 3.0; }); },
       "roads/RoadStraigh2Lane.json: lane 2 path point 2 at z 3 lies outside the segment, which spans z -2.64706"},
      {"water reaching into the next segment",
       [&](auto& t) { t.Edit("roads/WaterLane.json", [](json& j) { j["solids"][0]["size"][2] = 16.0; }); },
       "roads/WaterLane.json: solid 1 reaches out of the segment"},
      {"a raft without its stop", [&](auto& t) { t.Edit("roads/WaterLane.json", [](json& j) { j.erase("bo"); }); },
       "roads/WaterLane.json: has a raft but no \"bo\" point"},
      {"not JSON", [&](auto& t) { std::ofstream(t.dir / "roads/RoadTrain.json") << "{ \"lanes\": ["; },
       "roads/RoadTrain.json: is not valid JSON"},
      {"a vehicle without a body",
       [&](auto& t) { t.Edit("cars/bus.json", [](json& j) { j["colliders"] = json::array(); }); },
       "cars/bus.json: \"colliders\" holds 0 entries but must hold 1 … 64"},
      {"a level ending elsewhere",
       [&](auto& t) { t.Edit(levels, [](json& j) { j["levels"][2]["listRoad"].push_back("RoadJump"); }); },
       "levels.json: level 3 (\"Level 3 - Hop over\") ends with RoadJump (every level ends with RoadEnd"},
      {"five bots", [&](auto& t) { t.Edit(levels, [](json& j) { j["levels"][0]["numBot"] = 5; }); },
       "levels.json: level 1 (\"Level 1 - First steps\") \"numBot\" 5 must be a whole number 0 … 4"},
      {"a level name too long for its line",
       [&](auto& t) { t.Edit(levels, [](json& j) { j["levels"][0]["IDLevel"] = std::string(65, 'Z'); }); },
       "levels.json: level 1 (\"ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ\") \"IDLevel\" \"ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ\" must be 0 … 64 characters long"},
      {"no road", [&](auto& t) { t.Edit(levels, [](json& j) { j["levels"][1]["listRoad"] = json::array(); }); },
       "levels.json: level 2 (\"Level 2 - Crosswalk\") \"listRoad\" holds 0 entries but must hold 1"},
      {"unknown road kind",
       [&](auto& t) { t.Edit(levels, [](json& j) { j["levels"][0]["listRoad"][1] = "RoadStraight1Lane"; }); },
       "levels.json: level 1 (\"Level 1 - First steps\"): road 2 \"RoadStraight1Lane\" is not a road kind"},
      {"a kind without its template", [&](auto& t) { fs::remove(t.dir / "roads/RoadTrain.json"); },
       "levels.json: level 13 (\"Level 13 - Level crossing\") uses RoadTrain but roads/RoadTrain.json is missing"},
      {"a first segment without a checkpoint",
       [&](auto& t) {
         // Two edits are needed. RoadEnd loses its checkpoint, and the level is cut down to
         // RoadEnd alone, so that it is both first and last. The rule about the last segment is
         // thus still kept, and the refusal comes from the missing starting point.
         t.Edit("roads/RoadEnd.json", [](json& j) { j.erase("checkPoint"); });
         t.Edit(levels, [](json& j) { j["levels"][0]["listRoad"] = {"RoadEnd"}; });
       },
       "levels.json: level 1 (\"Level 1 - First steps\") starts with RoadEnd, which has no checkPoint (the player starts there)"},
      {"stars out of order", [&](auto& t) { t.Edit(levels, [](json& j) {
                                              // The second time, 11, is below the first, 12, while
                                              // the third is in order, so the message has to name
                                              // times 2 and 1.
                                              j["levels"][1]["stars"] = {12, 11, 20};
                                            }); },
       "levels.json: level 2 (\"Level 2 - Crosswalk\"): star time 2 (11) is not above star time 1 (12)"},
      {"two star times", [&](auto& t) { t.Edit(levels, [](json& j) {
                                          j["levels"][0]["stars"] = {9, 12};
                                        }); },
       "levels.json: level 1 (\"Level 1 - First steps\") \"stars\" holds 2 entries but must hold 3"},
      {"a star time of nothing",
       [&](auto& t) { t.Edit(levels, [](json& j) {
                        // The times still rise, 0 to 12 to 15, so only the rule that a time must
                        // be above 0 is broken.
                        j["levels"][0]["stars"] = {0, 12, 15};
                      }); },
       "levels.json: level 1 (\"Level 1 - First steps\") star time 1 0 must be above 0"},
      {"two rafts in a level",
       [&](auto& t) { t.Edit(levels, [](json& j) { j["levels"][8]["listRoad"][0] = "WaterLane"; }); },
       "levels.json: level 9 (\"Level 9 - River crossing\") has 2 segments with a raft (at most one"},
  };
  ExpectEachRefused(*this, cases);
}

// Numbers are checked as the JSON numbers they are, before anything narrows
// them: none of these may crash, hang, wrap round to a valid value or flood
// the terminal.
TEST_F(BrokenContentTest, OutlandishValuesAreRefusedBeforeTheyReachTheGame) {
  const std::string two = "roads/RoadStraigh2Lane.json";
  // About a million characters, 1048576 exactly, which a message must not repeat in full.
  const std::string huge(1 << 20, 'q');
  // The expected message keeps the first 80 characters of the name and then an ellipsis.
  const std::string hugeShape = "roads/RoadStraigh2Lane.json: ground 1: unknown shape \"" + std::string(80, 'q') +
                                "…\" (box,";
  // Column 11 is the opening quote of the endless string: the brace, the quoted key, the colon and
  // the space fill columns 1 to 10. The error points to where the string starts, not to the end of
  // the file.
  const std::string hugeToken = "roads/RoadTrain.json: is not valid JSON (line 1, column 11: a string is never closed)";
  // Overwrites a segment file with text as it stands, for content that a parsed JSON object could
  // not hold, such as 1e400. The inner lambda copies the text because it runs after this call has
  // returned. The stream is a temporary, so the file is written and closed before the load.
  auto raw = [](const std::string& text) {
    return [text](BrokenContentTest& t) { std::ofstream(t.dir / "roads/RoadTrain.json") << text; };
  };
  // A number in braces arrives as a JSON array with one element, which is the form the car list
  // needs. The numbers are copied into the inner lambda, since the parameter is gone by the time
  // it runs.
  auto cars = [&](json numbers) {
    return [&, numbers](BrokenContentTest& t) { t.Edit(two, [&](json& j) { j["lanes"][0]["cars"] = numbers; }); };
  };
  // The large integers are picked for what their low 32 bits would give: 4294967297 is 2^32 + 1
  // and would turn into 1, -4294967295 would also turn into 1, and 4294967298 would pass as an end
  // of path of 2. The smallest int is there because its negation does not fit an int. The value
  // 1e39 fits a double but lies beyond the float range, which ends near 3.4e38.
  const Broken cases[] = {
      {"the smallest int as a car", cars({-2147483648LL}),
       "roads/RoadStraigh2Lane.json: lane 1: car number -2147483648 is not one of 1 … 4 or -1 … -4"},
      {"one past the largest int as a car", cars({2147483648LL}),
       "roads/RoadStraigh2Lane.json: lane 1: car number 2147483648 is not one of 1 … 4"},
      {"a car number that wraps to 1", cars({4294967297LL}),
       "roads/RoadStraigh2Lane.json: lane 1: car number 4294967297 is not one of 1 … 4"},
      {"a car number that wraps to +1", cars({-4294967295LL}),
       "roads/RoadStraigh2Lane.json: lane 1: car number -4294967295 is not one of 1 … 4"},
      {"a fractional car", cars({1.5}), "roads/RoadStraigh2Lane.json: lane 1: car 1 must be a whole number"},
      {"a coordinate beyond float range",
       [&](auto& t) { t.Edit(two, [](json& j) { j["ground"][0]["at"][0] = 1e39; }); },
       "roads/RoadStraigh2Lane.json: ground 1 \"at\" [1e+39, "},
      {"a lane point far off",
       [&](auto& t) { t.Edit(two, [](json& j) { j["lanes"][0]["path"][0][0] = 5555555555LL; }); },
       "roads/RoadStraigh2Lane.json: lane 1 path point 1 [5555555555, "},
      {"a lane 4e7 units long",
       [&](auto& t) {
         t.Edit(two, [](json& j) {
           // The two ends lie 4e7 apart, but the expected message names the first point, so the
           // position is refused before the length matters.
           j["lanes"][0]["path"][0][0] = -2e7;
           j["lanes"][0]["path"][1][0] = 2e7;
         });
       },
       "roads/RoadStraigh2Lane.json: lane 1 path point 1 [-20000000, 0, "},
      {"a segment of 1e300", [&](auto& t) { t.Edit(two, [](json& j) { j["disRoadBefore"] = 1e300; }); },
       "roads/RoadStraigh2Lane.json: \"disRoadBefore\" 1e+300 must be above 0 and at most 15"},
      {"a lane speed beyond float range", [&](auto& t) { t.Edit(two, [](json& j) { j["lanes"][0]["speed"] = 1e39; }); },
       "roads/RoadStraigh2Lane.json: lane 1 \"speed\" 1e+39 must be above 0 and at most 50"},
      {"an interval of 1e300 s", [&](auto& t) { t.Edit(two, [](json& j) { j["timePerTurnCar"] = 1e300; }); },
       "roads/RoadStraigh2Lane.json: \"timePerTurnCar\" 1e+300 must be above 0 and at most 60"},
      {"bots that wrap to 1",
       [&](auto& t) { t.Edit("levels.json", [](json& j) { j["levels"][0]["numBot"] = 4294967297LL; }); },
       "levels.json: level 1 (\"Level 1 - First steps\") \"numBot\" 4294967297 must be a whole number 0 … 4"},
      {"an end of path that wraps to 2",
       [&](auto& t) { t.Edit("cars/bus.json", [](json& j) { j["endOfPath"] = 4294967298LL; }); },
       "cars/bus.json: \"endOfPath\" 4294967298 must be a whole number 0 … 2"},
      {"a repeat of a repeat filling the memory",
       [&](auto& t) {
         // The prop repeats a shape 1000 times and the segment repeats the prop 1000 times. That
         // would make at least a million shapes against a limit of 20000, although neither count
         // is refused by itself.
         t.Edit("props.json", [](json& j) { j["tree"][0]["repeat"] = {{"count", 1000}, {"step", {0, 0, 0}}}; });
         t.Edit(two, [](json& j) {
           j["scenery"] = {{{"prop", "tree"}, {"at", {0, 0, 0}}, {"repeat", {{"count", 1000}, {"step", {0, 0, 0}}}}}};
         });
       },
       "roads/RoadStraigh2Lane.json: placing its props makes more than 20000 shapes"},
      {"a yaw beyond float range",
       [&](auto& t) {
         // The prop and its position are valid, so the yaw is the only thing left to refuse.
         t.Edit(two, [](json& j) { j["scenery"] = {{{"prop", "tree"}, {"at", {0, 0, 0}}, {"yaw", 1e39}}}; });
       },
       "roads/RoadStraigh2Lane.json: scenery 1 \"yaw\" 1e+39 must be within ±360"},
      {"a number beyond double range", raw("{\"disRoadBefore\": 1e400}"),
       "roads/RoadTrain.json: is not valid JSON (line 1, column 19: the number 1e400 is beyond the range of a double)"},
      {"a folder in place of a segment",
       [&](auto& t) {
         // The file has to go first, because a folder cannot be created under a name that is
         // taken.
         fs::remove(t.dir / "roads/RoadTrain.json");
         fs::create_directory(t.dir / "roads/RoadTrain.json");
       },
       "roads/RoadTrain.json: cannot be opened (it is a folder, not a file)"},
      {"a folder in place of the props",
       [&](auto& t) {
         fs::remove(t.dir / "props.json");
         fs::create_directory(t.dir / "props.json");
       },
       "props.json: cannot be opened (it is a folder, not a file)"},
      {"a folder in place of a car", [&](auto& t) { fs::create_directory(t.dir / "cars/van.json"); },
       "cars/van.json: cannot be opened (it is a folder, not a file)"},
      {"no levels file", [&](auto& t) { fs::remove(t.dir / "levels.json"); },
       "levels.json: cannot be opened (there is no such file)"},
      {"a huge unknown shape name", [&](auto& t) { t.Edit(two, [&](json& j) { j["ground"][0]["shape"] = huge; }); },
       hugeShape.c_str()},
      {"a huge string that never ends", raw("{\"lanes\": \"" + huge), hugeToken.c_str()},
      {"a road kind with a NUL inside",
       [&](auto& t) {
         // The length 9 is given outright: seven letters, the NUL and the x. Without it the string
         // would end at the NUL and read as the valid kind RoadEnd. The expected message prints
         // the NUL as a question mark.
         t.Edit("levels.json", [](json& j) { j["levels"][0]["listRoad"][3] = std::string("RoadEnd\0x", 9); });
       },
       "levels.json: level 1 (\"Level 1 - First steps\"): road 4 \"RoadEnd?x\" is not a road kind"},
  };
  ExpectEachRefused(*this, cases, 400);
}

// The settings file under the same rules as the track files.
TEST_F(BrokenContentTest, ABrokenSettingsFileIsRefusedWithTheFileAndTheRule) {
  const std::string path = (dir / "settings.json").string();
  // Each message starts with a colon because the path is put in front of it when comparing. Some
  // texts break more than one rule and so pin the order of the checks: a text with a bad
  // adLoadSeconds but no applicationIdentifier is refused for the identifier, and an unknown key
  // is reported ahead of the missing ones.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"adLoadSeconds": 1e400})",
       ": is not valid JSON (line 1, column 19: the number 1e400 is beyond the range of a double)"},
      {R"({"adLoadSeconds": "nan"})", ": \"applicationIdentifier\" must be a non-empty string"},
      {R"({"applicationIdentifier": "a", "storePagePrefix": "https://b", "adsAppIdentifier": "c",
           "rewardedAdUnitIdentifier": "d", "adLoadSeconds": "nan", "adVideoSeconds": 5})",
       ": \"adLoadSeconds\" must be a number of seconds, 0 … 3600"},
      {R"({"applicationIdentifier": "a", "storePagePrefix": "https://b", "adsAppIdentifier": "c",
           "rewardedAdUnitIdentifier": "d", "adLoadSeconds": 1, "adVideoSeconds": 1e300})",
       ": \"adVideoSeconds\" must be a number of seconds, 0 … 3600"},
      {R"({"applicationIdentifier": "", "storePagePrefix": "https://b"})",
       ": \"applicationIdentifier\" must be a non-empty"},
      {R"({"applicationIdentifier": "a", "storePagePrefix": "file:///etc/passwd#"})",
       ": \"storePagePrefix\" must be an https: address of at most 1000 characters"},
      {R"({"applicationIdentifier": "a", "storePagePrefix": "--help"})",
       ": \"storePagePrefix\" must be an https: address"},
      {R"({"adLoadSecnds": 1})", ": unknown key \"adLoadSecnds\""},
      {"", ": is not valid JSON"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    // Each case replaces the text of the one before. The temporary stream closes at the end of the
    // statement, so the file is complete when it is loaded.
    std::ofstream(path, std::ios::trunc) << text;
    try {
      content::Settings::Load(path);
      ADD_FAILURE() << "loaded";
    } catch (const std::runtime_error& e) {
      // The message must begin with the full path given to Load, whereas the track files are named
      // relative to their data folder.
      EXPECT_EQ(std::string(e.what()).rfind(path + message, 0), 0u) << e.what();
    }
  }
  // The file left by the last case has to make room for a folder of the same name.
  fs::remove(path);
  fs::create_directory(path);
  // EXPECT_THROW looks only at the type of the exception. The inner block therefore compares the
  // text and throws the exception on; if Load threw nothing, the macro would fail.
  EXPECT_THROW(
      {
        try {
          content::Settings::Load(path);
        } catch (const std::runtime_error& e) {
          EXPECT_EQ(std::string(e.what()), path + ": cannot be opened (it is a folder, not a file)");
          throw;
        }
      },
      std::runtime_error);
}

}  // namespace
