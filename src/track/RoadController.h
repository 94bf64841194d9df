// One road segment: the runner points (waypoints, checkpoint, finish) and its
// lanes of traffic. It creates all its cars hidden when it comes to life,
// lets them onto their lanes one per interval, stops and restores a lane, and
// removes itself with everything below it once every racer is 10 units past
// its origin.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/path/PathCreator.h"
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
  eng::Ref<eng::GameObject> checkPoint;
  eng::Ref<eng::GameObject> wayPointCharac;
  eng::Ref<eng::GameObject> winPoint;
  std::vector<eng::Ref<eng::GameObject>> listWayPoint;
  std::vector<eng::Ref<eng::GameObject>> listCarTemp;
  std::vector<eng::Ref<eng::PathCreator>> listPathMove;
  std::vector<float> listSpeedLane;
  eng::Ref<eng::GameObject> carContain;
  float disRoadBefore = 5.0f;

  void Start() override;
  void Update() override;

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
};
