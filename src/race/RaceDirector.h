// What the rest of the game may ask of the race director, split by who asks:
// a runner, a road, a screen (the menus and the ad service). `GameManager` implements all three; the callers
// include this header alone, so none of them depends on the director's own
// header and the director alone knows its screens.
//
// There is one handle on the live director: GameManager::instance reads it
// typed as the whole director, the views below read it as what their caller
// may ask.
#pragma once

#include <functional>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace eng {
class Node;
}
class CharMovement;
class RoadController;

// What a runner may ask: who races, the track it is put back on, the run
// button, the mini-map, the camera, and the finish with its result screen.
class RunnerAsks {
 public:
  // The player's runner, the bots of the scene, and the racers of this race
  // (the player first, then the racing bots).
  virtual CharMovement* Player() const = 0;
  virtual const std::vector<eng::Ref<CharMovement>>& Bots() const = 0;
  virtual const std::vector<eng::Ref<CharMovement>>& Racers() const = 0;
  // The segments in track order (a removed one stays listed, empty).
  virtual const std::vector<eng::Ref<RoadController>>& Roads() const = 0;
  // The hold-to-run button: shown or hidden, and its press and release
  // latches cleared so that the next press and release are both handled.
  virtual void ShowRunButton(bool shown) = 0;
  virtual void ClearRunButton() = 0;
  // The length of the mini-map bar, from its start to its end.
  virtual float MiniMapLength() const = 0;
  virtual eng::Node* RaceCamera() const = 0;
  // The finish: armed while a race is on; the first finisher disarms it, the
  // bystanders cheer and the run button goes.
  virtual bool FinishArmed() const = 0;
  virtual void Finish(CharMovement& winner) = 0;
  // The result screen, opened by the finisher some time after the finish.
  virtual void ShowResult(bool playerWon) = 0;

 protected:
  ~RunnerAsks() = default;
};

// What a road may ask: whether every racer is past a point.
class RoadAsks {
 public:
  // True when `passed` holds for the position of every racer of this race.
  virtual bool EveryRacer(const std::function<bool(const eng::Vec3&)>& passed) const = 0;

 protected:
  ~RoadAsks() = default;
};

// What a screen may ask: a scene reload and whether one is under way, a new
// look for the bots, and the two popups a screen may raise.
class ScreenAsks {
 public:
  virtual eng::Routine LoadYourAsyncScene() = 0;
  virtual bool ReloadUnderWay() const = 0;
  virtual void SkinBot() = 0;
  virtual void ShowNotEnoughCoins() = 0;
  virtual void ShowAdError() = 0;

 protected:
  ~ScreenAsks() = default;
};

class RaceDirector : public eng::Component, public RunnerAsks, public RoadAsks, public ScreenAsks {
 public:
  // Found as itself by component lookups, as the types of ComponentT are.
  bool IsKind(const void* kind) const override {
    return kind == eng::Component::KindOf<RaceDirector>() || eng::Component::IsKind(kind);
  }

  // The live director, seen as what the caller may ask, or null.
  static RunnerAsks* ForRunner() { return live_.get(); }
  static RoadAsks* ForRoad() { return live_.get(); }
  static ScreenAsks* ForScreen() { return live_.get(); }

 protected:
  // The one handle: set by the director as it is created; it reads as empty
  // once that director goes with its scene.
  static inline eng::Ref<RaceDirector> live_;
};
