// One road segment: the runner points (waypoints, checkpoint, finish) and its
// lanes of traffic. It creates all its cars hidden when it comes to life,
// lets them onto their lanes one per interval, stops and restores a lane, and
// removes itself with everything below it once every racer is 10 units past
// its origin.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/path/PathHolder.h"
#include "track/RoadType.h"

class CarController;

struct ListIDCar {
  std::vector<int> listIDCarPerLand;
};

struct ListCar {
  std::vector<eng::Ref<CarController>> listCarPerLand;
};

class RoadController : public eng::ComponentT<RoadController> {
 public:
  RoadType roadType = static_cast<RoadType>(0);
  float timePerTurnCar = 2.0f;
  std::vector<ListIDCar> listIDCar;
  eng::Ref<eng::Node> checkPoint;
  eng::Ref<eng::Node> wayPointCharac;
  eng::Ref<eng::Node> winPoint;
  std::vector<eng::Ref<eng::Node>> listWayPoint;
  std::vector<eng::Ref<eng::Node>> listCarTemp;
  std::vector<eng::Ref<eng::PathHolder>> listPathMove;
  std::vector<float> listSpeedLane;
  eng::Ref<eng::Node> carContain;
  float disRoadBefore = 5.0f;

  void OnBeforeFirstFrame() override;
  void OnFrame() override;

  eng::Routine StartMove(std::vector<eng::Ref<CarController>> listCarLane);
  void SetSpeedLaneDown(int id, float speed);
  void SetSpeedLaneUp(int id, float speed);
  bool CheckPassRoad() const;
  static bool CheckPass(const eng::Vec3& posChar, const eng::Vec3& posRoad);

  const std::vector<ListCar>& cars() const { return listCar; }

 private:
  void InitCarPerLand();
  std::vector<ListCar> listCar;
  struct SlowDownRun {
    CarController* car;
    eng::RoutineId routine;
  };
  std::vector<SlowDownRun> slowDowns_;
  mutable size_t keeper_ = 0;  // the racer found short of the segment last time
};
