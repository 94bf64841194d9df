#include "content/track/TrafficLights.h"

#include "platform/core/Engine.h"
#include "track/LightTrafficController.h"

namespace content::track {

namespace {

constexpr const char* kTimes = "each light has its own three times, in seconds; 0 lasts one frame";

const Schema kLightFields = {
    {"at", Kind::Point, Within(kMaxCoordinate), Need::Required},
    {"yaw", Kind::Number, Within(kMaxDegrees)},
    {"timeGreen", Kind::Number, Between(0.0, kMaxSeconds), Need::Required, kTimes},
    {"timeYellow", Kind::Number, Between(0.0, kMaxSeconds), Need::Required, kTimes},
    {"timeRed", Kind::Number, Between(0.0, kMaxSeconds), Need::Required, kTimes},
};

// The pole and its lamps are props, so that their looks stay data; the code
// only knows which prop is which lamp.
constexpr const char* kPoleProp = "trafficLightPole";
struct Lamp {
  const char* object;
  const char* prop;
  eng::Ref<eng::Node> LightTrafficController::*field;
};
const Lamp kLamps[] = {{"Green", "trafficLampGreen", &LightTrafficController::green},
                       {"Yellow", "trafficLampYellow", &LightTrafficController::yellow},
                       {"Red", "trafficLampRed", &LightTrafficController::red}};

void AddProp(eng::Node& o, const PropTable& props, const char* name, const std::string& file, const std::string& what) {
  ShapeList shapes;
  PlaceProp(Prop(props, name, file, what), eng::Vec3(0.0f), 0.0f, eng::Vec3(1.0f), file, shapes);
  AddShapes(o, shapes);
}

}  // namespace

void ReadLights(const Json& road, const std::string& file, const PropTable& props, eng::Node& root) {
  const Json& lights = ListOr(road, "lights");
  for (size_t i = 0; i < lights.size(); ++i) {
    const Json& entry = lights[i];
    const std::string what = Entry("light", i);
    Check(entry, kLightFields, file, what);

    eng::Node& pole = eng::AddTemplateChild(root, "TrafficLight" + std::to_string(i));
    pole.SetPlacementInParent(PointOr(entry, "at"), eng::YawQuat(NumberOr(entry, "yaw", 0.0f) * eng::kDeg2Rad));
    auto& light = pole.AddComponent<LightTrafficController>();
    light.timeGreen = NumberOr(entry, "timeGreen", 0.0f);
    light.timeYellow = NumberOr(entry, "timeYellow", 0.0f);
    light.timeRed = NumberOr(entry, "timeRed", 0.0f);
    AddProp(pole, props, kPoleProp, file, what);
    // Built with every lamp lit: the cycle's first step puts green out before
    // the first frame is drawn, and yellow, which the first pass leaves as
    // built, then shows with red as it does in every later pass.
    for (const Lamp& lamp : kLamps) {
      eng::Node& o = eng::AddTemplateChild(pole, lamp.object);
      AddProp(o, props, lamp.prop, file, what);
      light.*lamp.field = &o;
    }
  }
}

}  // namespace content::track
