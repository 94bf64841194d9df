// cars/NAME.json: one vehicle template per file, its hit boxes and its look.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Node.h"

namespace content::track {

// What the road loader needs to know of a car to space the traffic.
struct CarInfo {
  float length = 0.0f;  // along its driving direction, from its hit boxes
  int endOfPath = 0;
};

std::shared_ptr<eng::Node> ReadCar(const std::string& dir, const std::string& name, CarInfo& info);

}  // namespace content::track
