// Builds scene 0, the race scene, from the data files. The only place that
// knows how the scene is put together.
#pragma once

#include "content/Settings.h"

namespace eng {
class Engine;
}

namespace content {

inline constexpr int kRaceScene = 0;

// Registers the scene builders with the engine and sets the execution
// priorities of the component types.
void RegisterScenes(eng::Engine& engine, const Settings& settings);

}  // namespace content
