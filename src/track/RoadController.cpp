#include "track/RoadController.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/Engine.h"
#include "race/RaceDirector.h"
#include "track/CarController.h"
#include "track/LaneFollower.h"
#include "track/LaneTraffic.h"
#include "track/TrafficMap.h"

void RoadController::OnBeforeFirstFrame() {
  // From the first car on, the physics step knows where the traffic can be.
  TrafficMap::Of(eng::Engine::Get());
  InitCarPerLand();
  for (const ListCar& lane : listCar) StartRoutine(StartMove(lane.listCarPerLand));
}

void RoadController::OnFrame() {
  if (CheckPassRoad()) eng::Destroy(node());
}

void RoadController::InitCarPerLand() {
  listCar.clear();
  listCar.reserve(listIDCar.size());
  eng::Node* parent = carContain ? carContain.get() : &node();
  std::vector<LaneFollower*> followers;
  for (size_t i = 0; i < listIDCar.size(); ++i) {
    ListCar lane;
    const float laneSpeed = i < listSpeedLane.size() ? listSpeedLane[i] : 0.0f;
    eng::PathHolder* lanePath = i < listPathMove.size() ? listPathMove[i].get() : nullptr;
    // Each lane's cars start a seeded part of their spacing along the lane.
    const float lead = eng::Engine::Get().random.BetweenF(0.0f, 1.0f) * laneSpeed * timePerTurnCar;
    for (const int n : listIDCar[i].listIDCarPerLand) {
      // The content loader refuses such numbers; a hand-made segment that
      // has one simply gets no car for it.
      const size_t index = static_cast<size_t>(std::abs(n)) - 1;
      if (n == 0 || index >= listCarTemp.size() || !listCarTemp[index]) continue;
      eng::Node& copy = eng::Duplicate(*listCarTemp[index], parent);
      CarController* car = copy.GetComponent<CarController>();
      const float signedSpeed = n > 0 ? laneSpeed : -laneSpeed;
      if (car) {
        car->IDLane = static_cast<int>(i);
        car->road = this;
      }
      if (auto* follower = copy.GetComponent<LaneFollower>()) {
        follower->lanePath = lanePath;
        follower->speed = signedSpeed;
        follower->SetLead(lead);
        followers.push_back(follower);
      }
      if (car) car->speed = signedSpeed;
      // Mirrored front to back so that it faces the way it drives.
      if (n < 0) copy.SetScaleInParent({1.0f, 1.0f, -1.0f});
      if (car) {
        lane.listCarPerLand.emplace_back(car);
        car->checkPoint = checkPoint;
      }
      copy.SetOn(false);
    }
    listCar.push_back(std::move(lane));
  }
  // Made now, right after the cars, so that its step takes their place in
  // the frame's order.
  if (LaneTraffic::oneStepPerSegment && !followers.empty()) {
    LaneTraffic& traffic = node().AddComponent<LaneTraffic>();
    for (LaneFollower* follower : followers) follower->StepWith(traffic);
  }
}

eng::Routine RoadController::StartMove(std::vector<eng::Ref<CarController>> listCarLane) {
  for (size_t i = 0; i < listCarLane.size(); ++i) {
    co_await eng::WaitSeconds(timePerTurnCar);
    if (CarController* car = listCarLane[i].get()) {
      car->node().SetOn(true);
      car->checkPoint = checkPoint;
    }
  }
}

void RoadController::SetSpeedLaneDown(int id, float speed) {
  (void)speed;  // a lane always slows to a stop
  if (id < 0 || static_cast<size_t>(id) >= listCar.size()) return;
  for (const auto& ref : listCar[static_cast<size_t>(id)].listCarPerLand) {
    CarController* car = ref.get();
    if (!car) continue;
    const eng::RoutineId routine = StartRoutine(car->SlowDown());
    slowDowns_.push_back({car, routine});
  }
}

void RoadController::SetSpeedLaneUp(int id, float speed) {
  if (id < 0 || static_cast<size_t>(id) >= listCar.size()) return;
  for (const auto& ref : listCar[static_cast<size_t>(id)].listCarPerLand) {
    CarController* car = ref.get();
    if (!car) continue;
    // Stopping a routine that has already ended does nothing.
    for (const SlowDownRun& run : slowDowns_)
      if (run.car == car) StopRoutine(run.routine);
    std::erase_if(slowDowns_, [car](const SlowDownRun& run) { return run.car == car; });
    car->SetSpeed(speed);
  }
}

bool RoadController::CheckPass(const eng::Vec3& posChar, const eng::Vec3& posRoad) {
  return posChar.z - posRoad.z >= 10.0f;
}

bool RoadController::CheckPassRoad() const {
  RoadAsks* director = RaceDirector::ForRoad();
  if (!director) return true;
  const eng::Vec3 origin = node().position();
  return director->EveryRacer([origin](const eng::Vec3& racer) { return CheckPass(racer, origin); });
}
