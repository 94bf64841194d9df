// The "lights" of a road-segment file: traffic-light poles, each with its own
// three times, built into the segment's template (content/data/README.md has
// the format). A light is the pole's look, a LightTrafficController and its
// three lamp objects; a lamp's lit shapes sit in front of a dark lens on the
// pole, so a hidden lamp reads as dark rather than missing.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace eng {
class Node;
}

namespace content {

// Puts the shapes of the prop `name` (props.json) on `object`; refuses an
// unknown prop with a message naming `file` and `what`.
using PropPlacer = std::function<void(eng::Node& object, const std::string& name, const std::string& what)>;

// Adds one light per entry of `road["lights"]` under `root`, in order, and
// throws ContentError naming the file, the light and the rule for a bad one.
void ReadLights(const nlohmann::json& road, const std::string& file, eng::Node& root, const PropPlacer& placeProp);

}  // namespace content
