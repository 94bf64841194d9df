// One look a SkinRenderer can show: colours by part role and the detail
// shapes (patterns, a jacket, facial features) that belong to it. The
// catalogue makes them; the renderer shows one at a time.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

struct SkinMaterial {
  // The item id it comes from ("c3", "cl1", "f2"): detail shapes carry it.
  std::string name;
  // Part role ("shirt", "sleeves", "shorts", "legs", "shoes") and its colour;
  // a role left out shows the part's authored colour.
  std::vector<std::pair<std::string, eng::Vec4>> colors;
};
