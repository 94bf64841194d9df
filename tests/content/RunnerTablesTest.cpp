// The runners' tables in content/data/runners.json: the shipped file keeps the
// bots' names as written, and a broken file is refused with the entry and the rule.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "content/RunnerModel.h"
#include "content/Settings.h"
#include "content/TrackLibrary.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Reads the shipped file through the shared tables, so the literals here have to change together
// with runners.json.
TEST(RunnerTablesTest, TheShippedNamesStandAsWrittenAndEveryTriggerLeadsToAState) {
  const content::RunnerTables& t = content::RunnerTables::Shared();
  // The count is an ASSERT because the fixed indices below are unchecked: a shorter list would be
  // read past its end.
  ASSERT_EQ(t.listNameBot.size(), 27u);
  EXPECT_EQ(t.listNameBot.front(), "Agatha");
  // "Kelsey" stands twice, at 4 and at 12, and both must survive; a loader that dropped duplicates
  // would fail here and on the count of 27.
  EXPECT_EQ(t.listNameBot[4], "Kelsey");
  EXPECT_EQ(t.listNameBot[12], "Kelsey");
  EXPECT_EQ(t.listNameBot.back(), "Vincent");
  EXPECT_EQ(t.looks.size(), 5u);
  const eng::AnimGraph& g = *t.runnerAnimGraph;
  // Each trigger needs at least one transition that names it. Where that transition goes is not
  // looked at here; the "transition to nowhere" case below covers an unknown target.
  for (const char* trigger : {"idleTorun", "runToidle", "falldown", "fallTowater", "jumpDu", "winCl4", "backIdle"})
    EXPECT_TRUE(std::any_of(g.transitions.begin(), g.transitions.end(), [&](const eng::AnimTransition& tr) {
      return tr.trigger == trigger;
    })) << trigger;
  // The index is signed, and a negative one must stop the test here: cast to size_t it would
  // become a huge subscript.
  const int fall = g.FindState("Fall");
  ASSERT_GE(fall, 0);
  EXPECT_EQ(g.states[static_cast<size_t>(fall)].hooks.size(), 1u);
  // at(0) throws on a state without events, which fails the test instead of reading past the list.
  EXPECT_EQ(g.states[static_cast<size_t>(fall)].events.at(0).operation, "OnFallDone");
}

// Each case makes one change to the shipped JSON, writes it to a scratch directory and compares
// the whole message of the ContentError that Load throws.
TEST(RunnerTablesTest, ABrokenFileIsRefusedWithTheEntryAndTheRule) {
  struct Case {
    const char* what;
    std::function<void(json&)> breakIt;
    const char* message;
  };
  // Messages count from 1 while the JSON indices count from 0: looks[2] is reported as "look 3",
  // and states[1] with events[0] as "state 2 event 1".
  const Case cases[] = {
      {"a bad colour", [](json& j) { j["looks"][2]["skin"] = "#fde9d"; },
       "runners.json: look 3 \"skin\" must be \"#rrggbb\" or \"#rrggbbaa\""},
      {"a bot without a look", [](json& j) { j["looks"].erase(4); },
       "runners.json: \"looks\" must list 5 looks: the player's, then the 4 bots'"},
      {"an empty name", [](json& j) { j["listNameBot"][13] = ""; },
       "runners.json: \"listNameBot\" entry 14 must be a non-empty string of at most 64 characters"},
      {"a name too long for its line", [](json& j) { j["listNameBot"][2] = std::string(65, 'x'); },
       "runners.json: \"listNameBot\" entry 3 must be a non-empty string of at most 64 characters"},
      {"an event calling what no one does",
       [](json& j) { j["runnerAnimGraph"]["states"][1]["events"][0]["call"] = "CreateSmoke"; },
       "runners.json: \"runnerAnimGraph\" state 2 event 1 \"call\" \"CreateSmoke\" is no operation of AnimationController"},
      {"a bystander event",
       [](json& j) {
         // json::array makes the outer list an array of one event; the inner key and value pairs
         // become that event's object.
         j["bystanderAnimGraph"]["states"][0]["events"] = json::array({{{"at", 0.5}, {"call", "CreatSmoke"}}});
       },
       "runners.json: \"bystanderAnimGraph\" state 1 event 1 \"call\" \"CreatSmoke\" is no operation of Bystander"},
      {"a transition to nowhere", [](json& j) { j["runnerAnimGraph"]["transitions"][1]["to"] = "Sleep"; },
       "runners.json: \"runnerAnimGraph\" transition 2: \"Sleep\" is not one of its states"},
      {"an unknown hook", [](json& j) { j["runnerAnimGraph"]["states"][4]["hooks"][0] = "Finish"; },
       "runners.json: \"runnerAnimGraph\" state 5: unknown hook \"Finish\" (AnimationFinish)"},
      {"an event past the clip", [](json& j) { j["runnerAnimGraph"]["states"][1]["events"][0]["at"] = 1.5; },
       "runners.json: \"runnerAnimGraph\" state 2 event 1 \"at\" 1.5 must be between 0 and 1 (a fraction of the clip)"},
      {"a typo in a key", [](json& j) { j["bystanderAnimGraph"]["states"][0]["lenght"] = 1; },
       "runners.json: \"bystanderAnimGraph\" state 1: unknown key \"lenght\""},
  };
  // The process id keeps test processes running side by side out of each other's files.
  const fs::path dir = fs::temp_directory_path() / ("cr-runners-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  json shipped;
  {
    std::ifstream in(fs::path(content::DataDir()) / "runners.json");
    shipped = json::parse(in);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case: the look erased by the second case would otherwise still be
    // missing in the later ones and hide their own messages.
    json j = shipped;
    c.breakIt(j);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load opens it.
    std::ofstream(dir / "runners.json") << j.dump(2);
    // Stays as it is when Load throws nothing, so an accepted broken file shows up as "(loaded)"
    // in the failed comparison.
    std::string error = "(loaded)";
    try {
      content::RunnerTables::Load(dir.string());
    } catch (const content::ContentError& e) {
      error = e.what();
    }
    EXPECT_EQ(error, c.message);
  }
  fs::remove_all(dir);
}

// Colours take an alpha here as in every other content file.
TEST(RunnerTablesTest, AColourMayCarryAnAlpha) {
  const fs::path dir = fs::temp_directory_path() / ("cr-runners-alpha-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  json j;
  {
    std::ifstream in(fs::path(content::DataDir()) / "runners.json");
    j = json::parse(in);
  }
  // The last two digits are the alpha: 80 in hex is 128, so 128/255 or about 0.5 is expected. The
  // crown below has six digits and must come out fully opaque.
  j["looks"][0]["shirt"] = "#ffffff80";
  j["crown"] = "#000000";
  std::ofstream(dir / "runners.json") << j.dump(2);
  const content::RunnerTables tables = content::RunnerTables::Load(dir.string());
  // The tables are held by value, so the directory can go before the checks.
  fs::remove_all(dir);
  EXPECT_FLOAT_EQ(tables.looks[0].shirt.r, 1.0f);
  EXPECT_FLOAT_EQ(tables.looks[0].shirt.a, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(tables.crown.a, 1.0f);
}

}  // namespace
