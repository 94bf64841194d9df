/*
 * Runs one frame: walks the node trees for a camera and the canvases, lets the scene and UI
 * renderers prepare from them, then submits the scene first and the UI over it. The camera and
 * canvas list are gathered afresh in each Draw, so no pointer from an earlier frame is used.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <chrono>

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Particles.h"
#include "platform/core/RenderList.h"
#include "platform/core/Sketch.h"
#include "platform/core/StableOrder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIMotion.h"

namespace eng {

namespace {

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

Renderer::Renderer(Engine& engine) : engine_(engine) {}

Renderer::~Renderer() = default;

// The first active camera and every canvas, in hierarchy order. A canvas's
// tree is the UI pass's to walk, so the search stops there.
void Renderer::Collect(const Node& object) {
  // A node that is off or destroyed hides its whole subtree, since the walk never reaches its
  // children.
  if (!object.isOn() || object.destroyed()) return;
  for (const auto& c : object.components()) {
    if (!c->enabled() || c->destroyed()) continue;
    const TypeMark type = c->Kind();
    if (type == MarkOf<Canvas>()) {
      canvases_.push_back(static_cast<const Canvas*>(c.get()));
      return;
    }
    // The first match wins and later cameras are ignored; with none found, camera_ stays null and
    // the scene pass only clears.
    if (type == MarkOf<Camera>() && !camera_) camera_ = static_cast<const Camera*>(c.get());
  }
  for (const auto& child : object.children()) Collect(*child);
}

void Renderer::Draw(Vec2 size) {
  const auto start = std::chrono::steady_clock::now();
  camera_ = nullptr;
  canvases_.clear();
  const Scene* scenes[] = {&engine_.activeScene(), &engine_.keptObjects()};
  for (const Scene* scene : scenes)
    for (const auto& root : scene->roots()) Collect(*root);
  // Lower sortOrder comes first; a stable sort leaves canvases of equal order as the hierarchy had
  // them.
  eng::StableSort(canvases_.begin(), canvases_.end(),
                  [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  // Has to come before PrepareSketch and PrepareParticles: it settles whether there is a camera
  // and resets the drawn count they add to.
  scene_.Prepare(camera_, engine_.FindSystem<RenderList>(), size);
  scene_.PrepareSketch(engine_.FindSystem<Sketch>());
  // Emptying the list here leaves the UI pass no canvases, and stats_.canvases then reads 0.
  if (!drawUi) canvases_.clear();
  scene_.SetTime(static_cast<float>(engine_.clock.unscaledTime()));
  scene_.PrepareParticles(engine_.FindSystem<ParticleSystem>());
  ui_.Prepare(canvases_, size, engine_.clock.unscaledTime(), engine_.FindSystem<UIMotion>());
  stats_.prepareMs = MsSince(start);

  const auto submit = std::chrono::steady_clock::now();
  glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
  stats_.drawCalls = scene_.Submit();
  stats_.drawCalls += ui_.Submit();
  stats_.submitMs = MsSince(submit);

  stats_.meshesDrawn = scene_.instancesDrawn();
  stats_.meshesCulled = scene_.instancesCulled();
  stats_.shadows = scene_.shadowsDrawn();
  stats_.uiQuads = ui_.quadCount();
  stats_.canvases = static_cast<int>(canvases_.size());
}

}  // namespace eng
