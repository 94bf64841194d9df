#include "track/LevelController.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "profile/GameData.h"
#include "profile/TimePlay.h"

void LevelController::OnBeforeFirstFrame() {
  if (GameData* data = GameData::Instance.get()) {
    nowLevel = data->GetLevel();
    nowLevelChoose = data->GetLevelChoose();
  }
  const TimePlay* counter = TimePlay::instance.get();
  LoadLevel(counter && counter->isClickLevel ? nowLevelChoose : nowLevel);
}

int LevelController::RacedLevel() const {
  const TimePlay* counter = TimePlay::instance.get();
  const int id = counter && counter->isClickLevel ? nowLevelChoose : nowLevel;
  // A stored index below 0 is played as the first level.
  return std::max(id, 0);
}

namespace {
// Where the next segment sits sideways: under the runners' way out of this one.
bool ExitX(const RoadController& road, float& x) {
  if (road.wayPointCharac) {
    x = road.wayPointCharac->position().x;
    return true;
  }
  if (!road.listWayPoint.empty() && road.listWayPoint.back()) {
    x = road.listWayPoint.back()->position().x;
    return true;
  }
  if (road.winPoint) {
    x = road.winPoint->position().x;
    return true;
  }
  return false;
}
}  // namespace

void LevelController::LoadLevel(int id) {
  // A stored index below 0 is played as the first level.
  id = std::max(id, 0);
  if (id >= static_cast<int>(Level.size())) {
    // Every level is won: the popup says so and no track is built.
    if (everyLevelWon) everyLevelWon();
    return;
  }
  const LevelDetail& level = Level[static_cast<size_t>(id)];

  // A kind without a template cannot be laid; the content loader refuses
  // such data, a hand-made scene loses that segment.
  std::vector<RoadController*> templates;
  std::vector<eng::Ref<RoadController>> track;
  templates.reserve(level.listRoad.size());
  for (const RoadType kind : level.listRoad) {
    const int k = static_cast<int>(kind);
    if (k < 1 || k > static_cast<int>(listRoadTmp.size())) continue;
    if (RoadController* t = listRoadTmp[static_cast<size_t>(k - 1)].get()) templates.push_back(t);
  }

  float x = 0.0f;
  float z = 5.0f;
  for (size_t i = 0; i < templates.size(); ++i) {
    eng::Node& copy = eng::Duplicate(templates[i]->node(), roadTransform.get());
    RoadController* road = copy.GetComponent<RoadController>();
    if (road) track.emplace_back(road);
    copy.SetPosition({x, 0.0f, z});
    if (i + 1 < templates.size()) z += (templates[i + 1]->disRoadBefore + templates[i]->disRoadBefore) / 1.7f;
    if (road) ExitX(*road, x);
  }

  if (trackLaid) trackLaid(std::move(track), level.numBot);
}
