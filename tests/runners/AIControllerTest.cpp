// The bots' steering around cars and rafts, as a table of scenes.
#include <gtest/gtest.h>

#include "race/GameManager.h"
#include "runners/AIController.h"
#include "runners/CharController.h"
#include "runners/CharMovement.h"
#include "support/Harness.h"

namespace {

// Checks a bot's choice between standing and running by placing tagged cars, rafts and "bo" points
// around it and running one frame of steering. Each row builds its own small world by hand,
// without the race scene. One frame runs the start steps; the row's state is set after it, and the
// second frame decides.
struct Thing {
  const char* tag;
  eng::Vec3 at;
};

struct Case {
  const char* what;
  std::vector<Thing> things;
  CharState from;
  bool inRaft;
  CharState expected;
  // These defaults let a row leave out both flags; the last two rows set them to hold the steering
  // back.
  bool raceStarted = true;
  bool activeAI = true;
};

TEST(AIControllerTest, StandsForCarsAndRaftsAndRunsOtherwise) {
  using S = CharState;
  // The bot stands at the origin; the track runs towards +z.
  const Case cases[] = {
      {"car at 0.9", {{"Car", {0.9f, 0, 0}}}, S::MOVE, false, S::STOP},
      {"car at 1.1", {{"Car", {1.1f, 0, 0}}}, S::STOP, false, S::MOVE},
      {"raft ahead at 5.0", {{"Raft", {0, 0, 5}}, {"bo", {0, 0, 12}}}, S::MOVE, false, S::STOP},
      {"raft ahead at 1.5", {{"Raft", {0, 0, 1.5f}}, {"bo", {0, 0, 12}}}, S::STOP, false, S::MOVE},
      {"raft ahead at 0.5", {{"Raft", {0, 0, 0.5f}}, {"bo", {0, 0, 12}}}, S::STOP, false, S::MOVE},
      {"riding, bo at 4.5", {{"Raft", {0, 0, 0.1f}}, {"bo", {0, 0, 4.5f}}}, S::MOVE, true, S::STOP},
      {"riding, bo at 3.5", {{"Raft", {0, 0, 0.1f}}, {"bo", {0, 0, 3.5f}}}, S::STOP, true, S::MOVE},
      {"past the raft", {{"Raft", {0, 0, -3}}, {"bo", {0, 0, 12}}}, S::STOP, false, S::MOVE},
      {"the first raft counts",
       {{"Raft", {0, 0, 20}}, {"Raft", {0, 0, 4}}, {"bo", {0, 0, 30}}},
       S::STOP,
       false,
       S::MOVE},
      {"raft without a bo point", {{"Raft", {0, 0, 4}}}, S::STOP, false, S::MOVE},
      {"a car beats a passing raft",
       {{"Raft", {0, 0, 1.5f}}, {"bo", {0, 0, 12}}, {"Car", {0.5f, 0, 0}}},
       S::STOP,
       false,
       S::STOP},
      {"before the start", {{"Car", {5, 0, 0}}}, S::STOP, false, S::STOP, false},
      {"steering off", {{"Car", {0.5f, 0, 0}}}, S::MOVE, false, S::MOVE, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::Harness h;
    auto& gm = eng::NewObject("GameManager").AddComponent<GameManager>();
    auto& playerObject = eng::NewObject("Player");
    playerObject.SetPosition({0, 0, -50});
    auto& player = playerObject.AddComponent<CharMovement>();
    // The flag is true while the race is still waiting to begin, hence the negation.
    playerObject.AddComponent<CharController>().start = !c.raceStarted;
    gm.character = &player;
    auto& botObject = eng::NewObject("Bot");
    auto& bot = botObject.AddComponent<CharMovement>();
    bot.typeChar = TypeCharacter::Bot;
    auto& ai = botObject.AddComponent<AIController>();
    ai.gameManager = &gm;
    ai.isBot = true;
    // Creation order matters: in "the first raft counts" the raft at 20 is made first and decides,
    // not the nearer one at 4.
    for (const Thing& t : c.things) {
      auto& o = eng::NewObject(t.tag);
      o.SetTag(t.tag);
      o.SetPosition(t.at);
    }
    h.Frames(1);  // start steps
    bot.charState = c.from;
    bot.inRaft = c.inRaft;
    bot.isActiveAI = c.activeAI;
    h.Frames(1);
    EXPECT_EQ(CharStateName(bot.charState), CharStateName(c.expected));
  }
}

}  // namespace
