/*
 * After each frame the painter wipes the engine's sketch and redraws it from the game manager's
 * current lists, so it keeps no drawing state of its own. Live road segments give their waypoint
 * previews and lane paths, then the racers give their routes. Paths are drawn as chains of
 * straight lines sampled along their length.
 */
#include "content/GizmoPainter.h"

#include <algorithm>
#include <cmath>

#include "content/WaypointPreviews.h"
#include "platform/core/Engine.h"
#include "platform/core/Sketch.h"
#include "platform/path/PathHolder.h"
#include "race/GameManager.h"
#include "runners/CharMovement.h"
#include "track/PathPoint.h"
#include "track/RoadController.h"

namespace content {

namespace {
constexpr float kCurveStep = 0.5f;   // units of path per drawn line
constexpr int kMaxCurveLines = 800;  // a very long route is drawn coarser
}  // namespace

void GizmoPainter::DrawCurve(const eng::PathHolder& path, const eng::Vec4& colour) {
  if (!path.hasPath()) return;
  eng::Sketch& sketch = eng::Engine::Get().GetSystem<eng::Sketch>();
  sketch.SetColour(colour);
  const float length = path.length();
  // A path 10.2 units long gets 21 lines; past 400 units the cap makes each line longer, and the
  // floor of 1 keeps the division below valid.
  const int n = std::clamp(static_cast<int>(std::ceil(length / kCurveStep)), 1, kMaxCurveLines);
  eng::Vec3 from = path.PointAt(0.0f, eng::EndOfPath::Stop);
  for (int k = 1; k <= n; ++k) {
    const eng::Vec3 to = path.PointAt(length * static_cast<float>(k) / static_cast<float>(n), eng::EndOfPath::Stop);
    sketch.DrawLine(from, to);
    from = to;
  }
}

void GizmoPainter::OnAfterFrame() {
  eng::Sketch& sketch = eng::Engine::Get().GetSystem<eng::Sketch>();
  // Cleared before the manager check, so nothing stale stays drawn without one.
  sketch.Clear();
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  for (const auto& ref : gm->listRoadMap) {
    RoadController* road = ref.get();
    if (!road || !road->node().isLive()) continue;
    for (const PathPoint* preview : WaypointPreviews(*road)) preview->DrawPreview();
    for (const auto& lane : road->listPathMove)
      if (lane) DrawCurve(*lane, kLaneCurve);
  }
  for (size_t i = 0; i < gm->listPlayer.size(); ++i) {
    const CharMovement* racer = gm->listPlayer[i].get();
    if (racer && racer->path) DrawCurve(*racer->path, i == 0 ? kPlayerRoute : kBotRoute);
  }
}

void AddGizmoPainter(eng::Engine& engine) {
  eng::Node& o = engine.CreateObject("GizmoPainter");
  o.AddComponent<GizmoPainter>();
  engine.KeepAlive(o);
}

}  // namespace content
