// What the runners and the track ask of the race director, and nothing more:
// the racers, the track's segments, the run button, the mini-map's length,
// the finish, the result screen and the rate prompt. `GameManager` (src/race)
// implements it, so the runners and the track never include the director
// and the director alone knows its screens.
#pragma once

#include <functional>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {
class Node;
}
class CharMovement;
class RoadController;

class RaceDirector : public eng::Component {
 public:
  // The live director of the scene (set as it is created), or empty.
  static inline eng::Ref<RaceDirector> current;

  // Found as itself by component lookups, as the types of ComponentT are.
  bool IsKind(const std::type_info& type) const override {
    return type == typeid(RaceDirector) || eng::Component::IsKind(type);
  }

  // The racers: the player's runner, the bots of the scene, and the racers
  // of this race (the player first, then the racing bots).
  virtual CharMovement* Player() const = 0;
  virtual const std::vector<eng::Ref<CharMovement>>& Bots() const = 0;
  virtual const std::vector<eng::Ref<CharMovement>>& Racers() const = 0;

  // The track: the segments in track order, rebuilt by the level catalogue.
  virtual std::vector<eng::Ref<RoadController>>& RoadMap() = 0;
  // Every level is won: the popup says so.
  virtual void ShowEveryLevelWon() = 0;
  // The field set-up on the built track.
  virtual void InitWayPointCharacter() = 0;
  virtual void InitListPlayer(std::function<void()> callBack) = 0;
  virtual void CreatWayPointBot() = 0;

  // The hold-to-run button: shown or hidden, and its press and release
  // latches cleared so that the next press and release are both handled.
  virtual void ShowRunButton(bool shown) = 0;
  virtual void ClearRunButton() = 0;

  // The length of the mini-map bar, from its start to its end.
  virtual float MiniMapLength() const = 0;
  virtual eng::Node* RaceCamera() const = 0;

  // The finish: armed while a race is on; the first finisher disarms it.
  virtual bool FinishArmed() const = 0;
  virtual void ArmFinish() = 0;
  virtual void Finish(CharMovement& winner) = 0;
  virtual void EndWin() = 0;

  // The result screen, in the order the finisher opens it.
  virtual void ShowPanelEnd() = 0;
  virtual void SortListPLayer() = 0;
  virtual void Win() = 0;
  virtual void Lose() = 0;
  virtual void ShowRanks() = 0;
  virtual void ShowRate() = 0;
};
