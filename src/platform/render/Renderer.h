// Draws a frame of the engine's scene: the 3D pass from the scene's camera,
// then every canvas on top. Needs a current OpenGL ES 3 (or WebGL 2) context
// and reads only engine types, never the game's.
//
// A frame is drawn in two timed halves: preparing (finding the camera and the
// canvases, matrices, culling, batching, text layout: our own CPU work, no GL
// call) and submitting (uploads and draw calls).
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/UIRenderer.h"

namespace eng {

class Camera;
class Canvas;
class Engine;
class Node;

struct RenderStats {
  int drawCalls = 0;
  int meshesDrawn = 0;
  int meshesCulled = 0;  // outside the camera's view
  int shadows = 0;
  int uiQuads = 0;
  int canvases = 0;
  double prepareMs = 0;  // our CPU work for the frame, outside GL
  double submitMs = 0;   // issuing GL commands
};

class Renderer {
 public:
  // Throws std::runtime_error when a font is missing. The shaders build in
  // the background: one that fails throws from the first Draw.
  explicit Renderer(Engine& engine);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws into the bound framebuffer of `size` pixels, which needs colour
  // with alpha (shadows are gathered there) and depth. Throws
  // std::runtime_error when a shader it draws with failed to build.
  void Draw(Vec2 size);

  const RenderStats& stats() const { return stats_; }
  // Off: the 3D scene alone, without the screens' canvases.
  bool drawUi = true;
  SceneLighting& lighting() { return scene_.lighting; }

 private:
  void Collect(const Node& object);

  Engine& engine_;
  SceneRenderer scene_;
  UIRenderer ui_;
  RenderStats stats_;
  const Camera* camera_ = nullptr;
  std::vector<const Canvas*> canvases_;
};

}  // namespace eng
