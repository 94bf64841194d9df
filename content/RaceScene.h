// Builds scene 0, the race scene, from the data files. The only place that
// knows how the scene is put together: profile, counter, director, level
// catalogue, runners, camera, sound, ads and every screen, wired to the
// director's commands.
#pragma once

#include <functional>
#include <vector>

#include "content/Settings.h"
#include "platform/core/Ref.h"
#include "track/LevelDetail.h"

namespace eng {
class Engine;
}
class RoadController;

namespace content {

inline constexpr int kRaceScene = 0;

// Where the level catalogue gets its levels and segment templates.
struct TrackSource {
  std::vector<LevelDetail> levels;
  std::vector<eng::Ref<RoadController>> templates;  // entry k − 1 for kind k
};
using TrackProvider = std::function<TrackSource()>;

// Registers the scene builders with the engine and sets the execution
// priorities of the component types. `track` defaults to the shipped levels.
void RegisterScenes(eng::Engine& engine, const Settings& settings, TrackProvider track = {});

// The execution priorities of the scene: profile defaults first, then the
// level catalogue (which builds the track and the field), then the director.
void SetExecutionOrder();

}  // namespace content
