// A probe component for the physics tests: it writes every notification it
// hears to a shared trace as "<id> <event> <other collider's object>", and can
// run a reaction, so a test sees who heard what, in which order, and what a
// callback changing the world does to the rest of the step.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/HitBox.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsBody.h"

namespace physics_test {

class PhysicsProbe : public eng::ComponentT<PhysicsProbe> {
 public:
  std::string id;
  std::vector<std::string>* trace = nullptr;
  std::function<void(const std::string& event, eng::HitBox& other)> react;

  void OnVolumeEntered(eng::HitBox& other) override { Hear("trigger", other); }
  void OnContactBegin(eng::HitBox& other) override { Hear("enter", other); }
  void OnContactStep(eng::HitBox& other) override { Hear("stay", other); }
  void OnContactEnd(eng::HitBox& other) override { Hear("exit", other); }

 private:
  void Hear(const std::string& event, eng::HitBox& other) {
    if (trace) trace->push_back(id + " " + event + " " + other.node().name());
    if (react) react(event, other);
  }
};

struct BoxSetup {
  eng::Vec3 position{0.0f};
  eng::Vec3 size{1.0f};
  bool trigger = false;
  bool body = false;
  eng::Node* parent = nullptr;
};

// An object named `name` with a box collider, optionally a body, and a probe
// whose id is the object's name.
inline eng::HitBox& MakeBox(const std::string& name, const BoxSetup& setup, std::vector<std::string>* trace) {
  auto& o = eng::NewObject(name, setup.parent);
  o.SetPositionInParent(setup.position);
  if (setup.body) o.AddComponent<eng::PhysicsBody>();
  auto& c = o.AddComponent<eng::HitBox>();
  c.size = setup.size;
  c.isSensor = setup.trigger;
  auto& p = o.AddComponent<PhysicsProbe>();
  p.id = name;
  p.trace = trace;
  return c;
}

inline PhysicsProbe& ProbeOf(eng::Node& o) { return *o.GetComponent<PhysicsProbe>(); }

using Trace = std::vector<std::string>;

}  // namespace physics_test
