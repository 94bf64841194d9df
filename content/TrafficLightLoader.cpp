/*
 * Checks the "lights" list of a road-segment file and builds one pole object per entry under the
 * segment's root. Each entry passes a check of its keys, then its position, turn and times are
 * read while the pole is being made, and the props are put on by the caller's placer. A broken
 * rule throws through Fail, which ends the whole read.
 */
#include "content/TrafficLightLoader.h"

#include <cmath>

#include "content/TrackLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "track/LightTrafficController.h"

namespace content {

namespace {

using json = nlohmann::json;

[[noreturn]] void Fail(const std::string& file, const std::string& what) { throw ContentError(file + ": " + what); }

// The pole and its lamps are props, so that their looks stay data; the code
// only knows which prop is which lamp.
constexpr const char* kPoleProp = "trafficLightPole";
struct Lamp {
  const char* object;
  const char* prop;
  // A pointer to member, so one loop can fill three different fields of the controller.
  eng::Ref<eng::Node> LightTrafficController::*field;
};
const Lamp kLamps[] = {{"Green", "trafficLampGreen", &LightTrafficController::green},
                       {"Yellow", "trafficLampYellow", &LightTrafficController::yellow},
                       {"Red", "trafficLampRed", &LightTrafficController::red}};

float Seconds(const json& entry, const char* key, const std::string& file, const std::string& what) {
  const std::string name = what + " \"" + key + "\"";
  if (!entry.contains(key)) Fail(file, name + " is missing (each light has its own three times)");
  const json& v = entry[key];
  // Tested at both widths because a number such as 1e39 is finite as a double but beyond a float's
  // range.
  if (!v.is_number() || !std::isfinite(v.get<double>()) || !std::isfinite(v.get<float>()))
    Fail(file, name + " must be a number of seconds");
  const float s = v.get<float>();
  // Zero passes; only negative times are refused.
  if (s < 0.0f) Fail(file, name + " is " + v.dump() + " but a time must be 0 or more seconds");
  return s;
}

eng::Vec3 Position(const json& entry, const std::string& file, const std::string& what) {
  if (!entry.contains("at")) Fail(file, what + " \"at\" is missing");
  const json& v = entry["at"];
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
    Fail(file, what + " \"at\" must be three numbers [x, y, z]");
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

}  // namespace

void ReadLights(const json& road, const std::string& file, eng::Node& root, const PropPlacer& placeProp) {
  // A segment without the key simply has no lights, while a key holding anything but a list is
  // refused.
  if (!road.contains("lights")) return;
  const json& lights = road["lights"];
  if (!lights.is_array()) Fail(file, "\"lights\" must be a list");
  for (size_t i = 0; i < lights.size(); ++i) {
    const json& entry = lights[i];
    // Messages count from 1 but object names from 0: the first entry is "light 1" in an error and
    // "TrafficLight0" in the scene.
    const std::string what = "light " + std::to_string(i + 1);
    if (!entry.is_object()) Fail(file, what + " must be an object");
    // Without this check a misspelt optional key, say "Yaw", would pass unnoticed and leave the
    // pole at 0 degrees.
    for (const auto& [key, value] : entry.items()) {
      (void)value;
      if (key != "at" && key != "yaw" && key != "timeGreen" && key != "timeYellow" && key != "timeRed")
        Fail(file, what + ": unknown key \"" + key + "\" (at, yaw, timeGreen, timeYellow, timeRed)");
    }
    float yaw = 0.0f;
    if (entry.contains("yaw")) {
      if (!entry["yaw"].is_number()) Fail(file, what + " \"yaw\" must be a number of degrees");
      yaw = entry["yaw"].get<float>();
    }

    // Poles are added as entries are read, so when a later entry is refused, `root` already holds
    // the earlier ones.
    eng::Node& pole = eng::AddTemplateChild(root, "TrafficLight" + std::to_string(i));
    // The file gives degrees and the quaternion takes radians: a yaw of 90 becomes about 1.571.
    pole.SetPlacementInParent(Position(entry, file, what), eng::YawQuat(yaw * eng::kDeg2Rad));
    auto& light = pole.AddComponent<LightTrafficController>();
    light.timeGreen = Seconds(entry, "timeGreen", file, what);
    light.timeYellow = Seconds(entry, "timeYellow", file, what);
    light.timeRed = Seconds(entry, "timeRed", file, what);
    placeProp(pole, kPoleProp, what);
    // Built with every lamp lit: the cycle's first step puts green out before
    // the first frame is drawn, and yellow, which the first pass leaves as
    // built, then shows with red as it does in every later pass.
    for (const Lamp& lamp : kLamps) {
      eng::Node& o = eng::AddTemplateChild(pole, lamp.object);
      placeProp(o, lamp.prop, what);
      // For the "Red" row this sets light.red to the lamp object just made under the pole.
      light.*lamp.field = &o;
    }
  }
}

}  // namespace content
