// The 3D pass: every live Visual the camera can see, drawn with one
// instanced draw per shape (per-instance model matrix and colour), lit by one
// directional light with sky/ground ambient and the camera's linear fog.
// Blob shadows are soft discs just above the ground; where discs overlap the
// darker one wins (they are merged in destination alpha), so a character made
// of several parts casts one shadow, not a stack of them.
//
// Prepare does all the CPU work (matrices, culling, batching) without a GL
// call; Submit uploads and draws. The two are timed apart in the stats.
#pragma once

#include <utility>
#include <vector>

#include "platform/core/Camera.h"
#include "platform/core/Math.h"
#include "platform/render/Gl.h"
#include "platform/render/GpuSetup.h"
#include "platform/render/ShapeMeshes.h"

namespace eng {

class ParticleSystem;
class RenderList;
class Sketch;

struct SceneLighting {
  // A warm key light from the upper front left, and a fill from the sky
  // above and the grass below at about half its strength.
  Vec3 towardsLight = glm::normalize(Vec3(-0.45f, 1.0f, -0.6f));
  Vec3 lightColor{0.72f, 0.66f, 0.56f};
  Vec3 skyAmbient{0.4f, 0.48f, 0.56f};
  Vec3 groundAmbient{0.27f, 0.3f, 0.22f};
  float shadowHeight = 0.01f;     // the discs lie this far above y = 0
  float shadowAlpha = 0.42f;      // darkness under an object standing on the ground
  float shadowFadeHeight = 4.0f;  // height above the ground at which a shadow is gone
};

class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  SceneLighting lighting;

  // Collects what `camera` sees of `list` for a viewport of `size` pixels.
  // A null camera draws nothing but the default sky.
  void Prepare(const Camera* camera, const RenderList* list, Vec2 size);
  // Collects the debug sketch's balls and lines, drawn over the scene (no
  // depth test, blended by their alpha) so that they show through it.
  void PrepareSketch(const Sketch* sketch);
  // Collects the live particles as camera-facing quads.
  void PrepareParticles(const ParticleSystem* particles);
  // Seconds for what moves by itself (the water).
  void SetTime(float seconds) { time_ = seconds; }
  // Clears the bound framebuffer and draws; returns the draw calls issued.
  // Throws std::runtime_error when a program it draws with failed to build
  // (the programs are checked at their first use, not when made).
  int Submit();

  int instancesDrawn() const { return drawn_; }
  int instancesCulled() const { return culled_; }
  int shadowsDrawn() const { return static_cast<int>(shadows_.size()); }
  int particlesDrawn() const { return static_cast<int>(particles_[0].size() + particles_[1].size()); }

 private:
  struct Instance {
    Vec4 row0, row1, row2;  // the model matrix's top three rows
    Vec4 color;
    Vec4 params;  // x: 1 unlit, 2 water (added); yzw: rim colour
  };
  struct ParticleInstance {
    Vec4 centre;  // w: the look's cell
    Vec4 axisA, axisB;
    Vec4 color;
  };
  struct ShadowInstance {
    Vec4 disc;  // x, z of the centre, radius, alpha
  };
  // Batches by shape, translucency and mirroring (a negative determinant
  // turns the winding around, so those draw with the other front face).
  static constexpr int kBatches = kShapeCount * 4;
  static int BatchOf(Shape shape, bool translucent, bool mirrored) {
    return static_cast<int>(shape) * 4 + (translucent ? 2 : 0) + (mirrored ? 1 : 0);
  }

  void DrawBatches(bool translucent, int& calls);
  void DrawSet(const std::vector<Instance>* sets, int& calls);
  void StartParticles();

  gl::Program mesh_, shadow_, composite_, sky_, particle_;
  GLuint meshVao_ = 0, shadowVao_ = 0, emptyVao_ = 0, particleVao_ = 0;
  GLuint shapeVbo_ = 0, instanceVbo_ = 0, quadVbo_ = 0, shadowVbo_ = 0, particleVbo_ = 0;
  GLuint atlas_ = 0;
  GLint uTime_ = -1, uSkyInv_ = -1, uSkyHorizon_ = -1, uSkyTop_ = -1;
  GLint uParticleViewProj_ = -1, uParticleCells_ = -1, uParticleAtlas_ = -1;
  int shapeFirst_[kShapeCount] = {}, shapeCount_[kShapeCount] = {};
  GLint uViewProj_ = -1, uCameraPos_ = -1, uTowardsLight_ = -1, uLightColor_ = -1, uSky_ = -1, uGround_ = -1,
        uFogColor_ = -1, uFogRange_ = -1;
  GLint uShadowViewProj_ = -1, uShadowCameraPos_ = -1, uShadowHeight_ = -1, uShadowFog_ = -1;

  bool hasCamera_ = false;
  Mat4 viewProj_{1.0f};
  Vec3 cameraPos_{0.0f};
  Vec4 clearColor_{0.55f, 0.78f, 0.95f, 1.0f};
  Vec4 fogColor_{0.75f, 0.88f, 0.98f, 1.0f};
  Vec4 skyColor_{0.0f};
  Vec2 fogRange_{40.0f, 120.0f};
  std::vector<Instance> batches_[kBatches];
  std::vector<std::pair<float, int>> order_;  // translucent: distance, index; far first
  std::vector<Instance> sketchBalls_, sketchLines_;
  // While the kept node is covered: its own shapes, drawn after its
  // silhouette (which shows where the scene is in front of it).
  std::vector<Instance> subject_[kShapeCount * 2], silhouette_[kShapeCount * 2];
  bool silhouetteOn_ = false;
  std::vector<ParticleInstance> particles_[2];  // blended, glowing
  Mat4 cameraWorld_{1.0f};
  float time_ = 0.0f;
  std::vector<ShadowInstance> shadows_;
  std::vector<Vec4> noShadowAreas_;  // x and z ranges (min x, min z, max x, max z) of shapes that take none
  std::vector<Instance> upload_;
  int drawn_ = 0, culled_ = 0;
};

}  // namespace eng
