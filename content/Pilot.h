// The pilot behind --autoplay: plays the game through its controls as a
// careful player would. It presses start, types a name when asked, holds the
// run button and lets go for near cars, waits for rafts, and on the result
// screen presses next or replay. One line per finished race.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <unordered_map>

#include "content/PilotPlan.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"

namespace eng {
class Engine;
class Node;
}  // namespace eng
class GameManager;

namespace content {

struct RaceReport {
  int level = 0;  // 1-based, as on screen
  std::string winner;
  int playerRank = 0;  // 1 = first
  int coins = 0;
  double seconds = 0;  // game time from the start to the finish
  bool playerWon() const { return playerRank == 1; }
  std::string Line() const;
};

class Pilot {
 public:
  // `seed` draws the pilot's reaction times, so that a replay of a level is
  // not the same race again.
  explicit Pilot(uint64_t seed = 1) : random_(seed) {}

  // Called once per finished race, when its result screen is up.
  std::function<void(const RaceReport&)> onRace;
  std::string name = "Pilot";

  // Looks at the scene and queues this frame's input. Call before RunFrame.
  void Tick(eng::Engine& engine);

  int racesFinished() const { return races_; }

 private:
  bool Click(eng::Engine& engine, const char* control);
  // The scene's control of that name, looked up once per scene.
  eng::Node* Control(eng::Engine& engine, const char* name);
  bool Active(eng::Engine& engine, const char* name);
  void Press(eng::Engine& engine, eng::Node& control, bool down);
  bool ClosesPopup(eng::Engine& engine);
  void OnResultScreen(eng::Engine& engine, GameManager& gm);
  // The tutorial, the name entry and the menu's start; true while on one.
  bool PassesMenus(eng::Engine& engine);
  // Holds or lets go of the run button.
  void Race(eng::Engine& engine);
  bool WantsToRun(eng::Engine& engine);
  bool WaitsForRaft(eng::Engine& engine, const CharMovement& me);

  int races_ = 0;
  bool holding_ = false;
  bool reported_ = false;
  bool typed_ = false;
  int cooldown_ = 0;  // frames to wait between menu clicks
  int resultFrames_ = 0;
  double raceSeconds_ = 0;
  float waited_ = 0;  // seconds the pilot has been holding back
  bool racing_ = false;
  std::mt19937_64 random_;
  // Frames from seeing a gap to pressing the button: 0.15 to 0.4 s.
  static constexpr int kReactionFrames[2] = {9, 24};
  int reactIn_ = -1;  // frames left before the press; -1: none coming
  plan::SlowLanes slow_;
  plan::RunnerWay way_;
  plan::Traffic traffic_;
  static constexpr int kReplanFrames = 3;
  int planAge_ = 0;
  bool lastRun_ = false;
  const void* scene_ = nullptr;
  std::unordered_map<std::string, eng::Ref<eng::Node>> controls_;
};

}  // namespace content
