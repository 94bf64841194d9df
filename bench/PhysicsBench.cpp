// The physics step on a race track: five runners with bodies among the boxes
// of a track laid along z (cars in four lanes, jump and floor volumes, water),
// a few of them touching a runner at any time. The runners move every step,
// as they do in a race.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/HitBox.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsBody.h"

namespace {

class EventCounter : public eng::ComponentT<EventCounter> {
 public:
  long events = 0;
  void OnVolumeEntered(eng::HitBox&) override { ++events; }
  void OnContactBegin(eng::HitBox&) override { ++events; }
  void OnContactStep(eng::HitBox&) override { ++events; }
  void OnContactEnd(eng::HitBox&) override { ++events; }
};

constexpr float kSegmentLength = 30.0f;
constexpr int kPerSegment = 50;  // 500 colliders make a track of 300 units

struct Track {
  std::vector<eng::Node*> runners;
  std::vector<eng::Node*> cars;
  float length = 0;
};

// Segments of 30 units, each a root with its boxes as children (cars one
// level deeper, under a lane), as the track builder lays them out.
Track BuildTrack(int colliders) {
  Track t;
  const int segments = colliders / kPerSegment;
  t.length = static_cast<float>(segments) * kSegmentLength;
  for (int s = 0; s < segments; ++s) {
    auto& segment = eng::NewObject("segment" + std::to_string(s));
    segment.SetPosition(eng::Vec3(0, 0, static_cast<float>(s) * kSegmentLength));
    std::vector<eng::Node*> lanes;
    for (int l = 0; l < 4; ++l) {
      auto& lane = eng::NewObject("lane", &segment);
      lane.SetPositionInParent(eng::Vec3((static_cast<float>(l) - 1.5f) * 1.6f, 0, 0));
      lanes.push_back(&lane);
    }
    for (int i = 0; i < kPerSegment; ++i) {
      const float z = (static_cast<float>(i) + 0.5f) * kSegmentLength / kPerSegment;
      eng::Node* o = nullptr;
      eng::Vec3 size(1.0f);
      bool trigger = false;
      if (i % 10 == 0) {  // a jump or floor volume across the road
        o = &eng::NewObject(i % 20 == 0 ? "jump" : "floor", &segment);
        o->SetTag(i % 20 == 0 ? "Jump" : "Floor");
        o->SetPositionInParent(eng::Vec3(0, 0, z));
        size = eng::Vec3(6.4f, 1.0f, 0.5f);
        trigger = true;
      } else if (i % 25 == 7) {  // water below the road
        o = &eng::NewObject("water", &segment);
        o->SetTag("Water");
        o->SetPositionInParent(eng::Vec3(0, -1.2f, z));
        size = eng::Vec3(6.4f, 0.2f, 1.0f);
      } else {
        auto& car = eng::NewObject("car", lanes[static_cast<size_t>(i % 4)]);
        car.SetPositionInParent(eng::Vec3(0, 0, z));
        car.SetRotationInParent(eng::YawQuat(i % 8 < 4 ? 0.0f : eng::kPi));
        o = &eng::NewObject("carBody", &car);
        o->SetTag("Car");
        size = eng::Vec3(0.9f, 0.8f, 1.8f);
        t.cars.push_back(&car);
      }
      auto& c = o->AddComponent<eng::HitBox>();
      c.size = size;
      c.isSensor = trigger;
    }
  }
  for (int r = 0; r < 5; ++r) {
    auto& runner = eng::NewObject("runner" + std::to_string(r));
    runner.AddComponent<eng::PhysicsBody>();
    runner.AddComponent<EventCounter>();
    runner.SetPosition(eng::Vec3(0.3f * static_cast<float>(r - 2), 0, 1.0f + 0.4f * static_cast<float>(r)));
    auto& hitbox = eng::NewObject("hitbox", &runner);
    hitbox.AddComponent<eng::HitBox>().size = eng::Vec3(0.4f, 1.0f, 0.4f);
    t.runners.push_back(&runner);
  }
  return t;
}

void RunStep(benchmark::State& state, bool moveCars) {
  eng::EngineConfig cfg;
  cfg.echoLog = false;
  eng::Engine engine(cfg);
  Track track = BuildTrack(static_cast<int>(state.range(0)));
  auto& world = engine.GetSystem<eng::PhysicsWorld>();
  world.FixedStep();
  long steps = 0;
  size_t contacts = 0;
  for (auto _ : state) {
    for (eng::Node* r : track.runners) {
      eng::Vec3 p = r->position();
      p.z = p.z + 0.08f > track.length ? 0.0f : p.z + 0.08f;
      r->SetPosition(p);
    }
    if (moveCars)
      for (eng::Node* car : track.cars) car->SetPositionInParent(car->positionInParent() + eng::Vec3(0, 0, 0.01f));
    world.FixedStep();
    contacts += world.contactCount();
    ++steps;
  }
  long events = 0;
  for (eng::Node* r : track.runners) events += r->GetComponent<EventCounter>()->events;
  state.counters["colliders"] = static_cast<double>(world.colliderCount());
  state.counters["contacts"] = static_cast<double>(contacts) / static_cast<double>(steps);
  state.counters["runnerEvents"] = static_cast<double>(events) / static_cast<double>(steps);
}

void BM_Physics_Step(benchmark::State& state) { RunStep(state, false); }
BENCHMARK(BM_Physics_Step)->Name("Physics/Step5Bodies")->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Every car moving too: every box's world placement is recomputed.
void BM_Physics_StepMovingCars(benchmark::State& state) { RunStep(state, true); }
BENCHMARK(BM_Physics_StepMovingCars)
    ->Name("Physics/Step5BodiesMovingCars")
    ->Arg(500)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
