// The level catalogue and track assembler: picks the level from the profile,
// lays copies of the segment templates along +z and hands the laid track to
// whoever the scene connects (the race director, which puts the racers on
// it). The catalogue knows nothing of the race: it is told where to hand over.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "track/LevelDetail.h"
#include "track/RoadController.h"

class LevelController : public eng::ComponentT<LevelController> {
 public:
  static inline eng::Ref<LevelController> instance;

  int nowLevel = 0;
  int nowLevelChoose = 0;
  std::vector<LevelDetail> Level;
  std::vector<eng::Ref<RoadController>> listRoadTmp;
  eng::Ref<eng::Node> roadTransform;
  // Where the built track goes: the segments in track order and the level's
  // bot count. Unset, the track is laid and handed to no one.
  std::function<void(std::vector<eng::Ref<RoadController>> track, int numBot)> trackLaid;
  // Asked for a level past the last: every level is won and no track is built.
  std::function<void()> everyLevelWon;

  void OnCreate() override { instance = this; }
  void OnBeforeFirstFrame() override;
  void LoadLevel(int id);
  // The level being raced: the pick while `isClickLevel`, else the progress.
  int RacedLevel() const;
};
