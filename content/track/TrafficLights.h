// The "lights" of a road-segment file: traffic-light poles, each with its own
// three times, built into the segment's template (content/data/README.md has
// the format). A light is the pole's look, a LightTrafficController and its
// three lamp objects; a lamp's lit shapes sit in front of a dark lens on the
// pole, so a hidden lamp reads as dark rather than missing.
#pragma once

#include <string>

#include "content/track/JsonFields.h"
#include "content/track/ShapeLists.h"
#include "platform/core/Node.h"

namespace content::track {

// Adds one light per entry of `road["lights"]` under `root`, in order; a bad
// entry is refused naming the file, the light and the rule.
void ReadLights(const Json& road, const std::string& file, const PropTable& props, eng::Node& root);

}  // namespace content::track
