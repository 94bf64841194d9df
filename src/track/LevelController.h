// The level catalogue and track assembler: picks the level from the profile,
// lays copies of the segment templates along +z and hands over to the race
// director, which puts the racers on the track.
#pragma once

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

  void OnCreate() override { instance = this; }
  void OnBeforeFirstFrame() override;
  void LoadLevel(int id);
  // The level being raced: the pick while `isClickLevel`, else the progress.
  int RacedLevel() const;
};
