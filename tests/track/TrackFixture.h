// Hand-made track pieces for the track tests: car and segment templates
// built in code, live segments, and the field (director, player, four bots,
// their path objects and a level catalogue) that the race scene would hold.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/TrackScene.h"
#include "platform/core/Engine.h"
#include "race/GameManager.h"
#include "runners/CharMovement.h"
#include "track/LevelController.h"
#include "track/RoadController.h"

namespace tracktest {

// A car template: CarController and LaneFollower on its root, scaled by `scale`.
std::shared_ptr<eng::Node> CarTemplate(const std::string& name, eng::Vec3 scale = eng::Vec3(1.0f));

struct LaneSpec {
  std::vector<eng::Vec3> path;  // in the segment's space
  float speed = 4.0f;
  std::vector<int> cars;
};

struct RoadSpec {
  float disRoadBefore = 5.0f;
  float timePerTurnCar = 2.0f;
  std::optional<eng::Vec3> checkPoint;
  std::optional<eng::Vec3> wayPointCharac;
  std::optional<eng::Vec3> winPoint;
  std::vector<eng::Vec3> listWayPoint;
  std::vector<LaneSpec> lanes;
  std::vector<std::shared_ptr<eng::Node>> cars;
};

// A segment template outside the scene, as the content loader makes them.
std::shared_ptr<eng::Node> RoadTemplate(const RoadSpec& layout, const std::string& name = "Road");
// A live copy of `roadTemplate` with its origin at `at`.
RoadController& PlaceRoad(const eng::Node& roadTemplate, eng::Vec3 at);

// The director with one runner per position (index 0 the player), all racing.
GameManager& Director(const std::vector<eng::Vec3>& racers);

// The race scene's field without its screens: the director, a player and four
// bots (the scene's runners), the player's path object and the bots' path
// template at the origin, and the level catalogue laying its segments under
// "Roads". Objects are created in the scene's start order; the profile holds
// `level` and `levelChoose` before the first frame.
struct Field {
  GameManager* director = nullptr;
  CharMovement* player = nullptr;
  std::vector<CharMovement*> bots;
  eng::Node* pathTemplate = nullptr;
  LevelController* catalogue = nullptr;
  eng::Node* roads = nullptr;
};
Field MakeField(eng::Engine& engine, std::vector<LevelDetail> levels, std::vector<eng::Ref<RoadController>> templates,
                int level = 0, int levelChoose = 0, bool isClickLevel = false);

// A race the pilot plays from the menu on `track`'s level `level`, for a
// returning player of that name: `afterFrame(engine, director, frame)` runs
// after every frame the director is up, until the pilot has finished the
// race or `maxFrames` have run.
void PilotRace(content::TrackProvider track, int level, uint64_t seed, const std::string& player, int maxFrames,
               const std::function<void(eng::Engine&, GameManager&, int)>& afterFrame);

}  // namespace tracktest
