#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Node.h"
#include "platform/core/Visual.h"
#include "platform/core/RenderList.h"
#include "platform/core/Sketch.h"

namespace eng {

namespace {

const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iRow0;
layout(location = 3) in vec4 iRow1;
layout(location = 4) in vec4 iRow2;
layout(location = 5) in vec4 iColor;
layout(location = 6) in vec4 iParams;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
out vec3 vNormal;
out vec4 vColor;
out vec3 vWorld;
flat out float vUnlit;
void main() {
  vec4 p = vec4(aPos, 1.0);
  vec3 world = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
  mat3 linear = mat3(iRow0.x, iRow1.x, iRow2.x, iRow0.y, iRow1.y, iRow2.y,
                     iRow0.z, iRow1.z, iRow2.z);
  // For rotation times scale, the inverse transpose is the matrix itself
  // divided by the squared scale of each axis.
  vec3 scale2 = vec3(dot(linear[0], linear[0]), dot(linear[1], linear[1]),
                     dot(linear[2], linear[2]));
  vNormal = linear * (aNormal / max(scale2, vec3(1e-12)));
  vColor = iColor;
  vUnlit = iParams.x;
  vWorld = world;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* kMeshFragment = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec4 vColor;
in vec3 vWorld;
flat in float vUnlit;
uniform vec3 uCameraPos;
uniform vec3 uTowardsLight;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec4 uFogColor;
uniform vec2 uFogRange;
out vec4 outColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
  vec3 lit = vColor.rgb * (ambient + uLightColor * max(dot(n, uTowardsLight), 0.0));
  vec3 color = vUnlit > 0.5 ? vColor.rgb : lit;
  // Per pixel: a large ground quad's corners are far away, its middle is not.
  float fog = clamp((length(vWorld - uCameraPos) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
  outColor = vec4(mix(color, uFogColor.rgb, fog), vColor.a);
}
)";

// Shadow discs write their darkness into destination alpha with MAX blending.
const char* kShadowVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iDisc;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform float uHeight;
out vec2 vLocal;
out float vAlpha;
out float vDistance;
void main() {
  vec3 world = vec3(iDisc.x + aCorner.x * iDisc.z, uHeight, iDisc.y + aCorner.y * iDisc.z);
  vLocal = aCorner;
  vAlpha = iDisc.w;
  vDistance = length(world - uCameraPos);
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* kShadowFragment = R"(#version 300 es
precision mediump float;
in vec2 vLocal;
in float vAlpha;
in float vDistance;
uniform vec2 uFogRange;
out vec4 outColor;
void main() {
  float r = length(vLocal);
  float fog = clamp((vDistance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
  float a = vAlpha * (1.0 - smoothstep(0.45, 1.0, r)) * (1.0 - fog);
  outColor = vec4(0.0, 0.0, 0.0, a);
}
)";

// Darkens the colour by the merged shadow alpha: one full-screen triangle.
const char* kCompositeVertex = R"(#version 300 es
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kCompositeFragment = R"(#version 300 es
precision mediump float;
out vec4 outColor;
void main() { outColor = vec4(0.0); }
)";

// The unit disc's square, for the shadows.
const float kQuad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};

void SetInstanceAttributes(size_t firstInstance) {
  const size_t stride = 5 * sizeof(Vec4);
  const size_t base = firstInstance * stride;
  for (GLuint i = 0; i < 5; ++i)
    glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(base + i * sizeof(Vec4)));
}

// Frustum planes (normals inward) of a view-projection matrix.
struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& m) {
    const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
    for (Vec4& p : planes) p /= glm::length(Vec3(p));
  }
  bool SeesSphere(const Vec3& c, float radius) const {
    for (const Vec4& p : planes)
      if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return false;
    return true;
  }
};

}  // namespace

SceneRenderer::SceneRenderer() {
  meshProgram_ = gl::LinkProgram("mesh", kMeshVertex, kMeshFragment);
  shadowProgram_ = gl::LinkProgram("shadow", kShadowVertex, kShadowFragment);
  compositeProgram_ = gl::LinkProgram("shadow composite", kCompositeVertex, kCompositeFragment);
  uViewProj_ = glGetUniformLocation(meshProgram_, "uViewProj");
  uCameraPos_ = glGetUniformLocation(meshProgram_, "uCameraPos");
  uTowardsLight_ = glGetUniformLocation(meshProgram_, "uTowardsLight");
  uLightColor_ = glGetUniformLocation(meshProgram_, "uLightColor");
  uSky_ = glGetUniformLocation(meshProgram_, "uSky");
  uGround_ = glGetUniformLocation(meshProgram_, "uGround");
  uFogColor_ = glGetUniformLocation(meshProgram_, "uFogColor");
  uFogRange_ = glGetUniformLocation(meshProgram_, "uFogRange");
  uShadowViewProj_ = glGetUniformLocation(shadowProgram_, "uViewProj");
  uShadowCameraPos_ = glGetUniformLocation(shadowProgram_, "uCameraPos");
  uShadowHeight_ = glGetUniformLocation(shadowProgram_, "uHeight");
  uShadowFog_ = glGetUniformLocation(shadowProgram_, "uFogRange");

  // Every shape in one vertex buffer, one after the other.
  std::vector<MeshVertex> all;
  for (int s = 0; s < kShapeCount; ++s) {
    std::vector<MeshVertex> mesh = BuildShapeMesh(static_cast<Shape>(s));
    shapeFirst_[s] = static_cast<int>(all.size());
    shapeCount_[s] = static_cast<int>(mesh.size());
    all.insert(all.end(), mesh.begin(), mesh.end());
  }
  glGenVertexArrays(1, &meshVao_);
  glGenVertexArrays(1, &shadowVao_);
  glGenVertexArrays(1, &emptyVao_);
  glGenBuffers(1, &shapeVbo_);
  glGenBuffers(1, &instanceVbo_);
  glGenBuffers(1, &quadVbo_);
  glGenBuffers(1, &shadowVbo_);

  glBindVertexArray(meshVao_);
  glBindBuffer(GL_ARRAY_BUFFER, shapeVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(MeshVertex)),
               all.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  for (GLuint i = 2; i < 7; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribDivisor(i, 1);
  }
  SetInstanceAttributes(0);

  glBindVertexArray(shadowVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(kQuad), kQuad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, shadowVbo_);
  glEnableVertexAttribArray(1);
  glVertexAttribDivisor(1, 1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance), nullptr);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

SceneRenderer::~SceneRenderer() {
  GLuint buffers[] = {shapeVbo_, instanceVbo_, quadVbo_, shadowVbo_};
  glDeleteBuffers(4, buffers);
  GLuint arrays[] = {meshVao_, shadowVao_, emptyVao_};
  glDeleteVertexArrays(3, arrays);
  glDeleteProgram(meshProgram_);
  glDeleteProgram(shadowProgram_);
  glDeleteProgram(compositeProgram_);
}

namespace {

// Whether the segment a–b passes within `radius` of `centre`.
bool SegmentNearSphere(const Vec3& a, const Vec3& b, const Vec3& centre, float radius) {
  const Vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 0.0f ? std::clamp(glm::dot(centre - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  const Vec3 d = a + ab * t - centre;
  return glm::dot(d, d) <= radius * radius;
}

// Whether the segment a–b meets the unit cube that `model` places (every
// shape fills its unit cube, near enough for telling what is in the way).
bool SegmentHitsBox(const Vec3& a, const Vec3& b, const Mat4& model) {
  const glm::mat3 basis(model);
  if (std::abs(glm::determinant(basis)) < 1e-12f) return false;
  const glm::mat3 inv = glm::inverse(basis);
  const Vec3 origin(model[3]);
  const Vec3 p = inv * (a - origin);
  const Vec3 d = inv * (b - a);
  float enter = 0.0f, leave = 1.0f;
  for (int k = 0; k < 3; ++k) {
    if (std::abs(d[k]) < 1e-9f) {
      if (p[k] < -0.5f || p[k] > 0.5f) return false;
      continue;
    }
    float t0 = (-0.5f - p[k]) / d[k], t1 = (0.5f - p[k]) / d[k];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

}  // namespace

void SceneRenderer::Prepare(const Camera* camera, const RenderList* list, Vec2 size) {
  for (auto& b : batches_) b.clear();
  shadows_.clear();
  drawn_ = culled_ = 0;
  hasCamera_ = camera != nullptr && size.x > 0 && size.y > 0;
  if (!hasCamera_) return;

  const Node& eye = camera->node();
  cameraPos_ = eye.position();
  // The camera looks along its local +z with +x to the right of the picture:
  // a left-handed view, as the scene is authored.
  const Mat4 cameraWorld = glm::translate(Mat4(1.0f), cameraPos_) * glm::mat4_cast(eye.rotation());
  const Mat4 projection = glm::perspectiveLH_NO(camera->VerticalViewFor(size.x / size.y), size.x / size.y,
                                                camera->nearPlane, camera->farPlane);
  viewProj_ = projection * glm::inverse(cameraWorld);
  clearColor_ = camera->clearColor;
  fogColor_ = camera->fogColor;
  fogRange_ = {camera->fogStart, camera->fogEnd};
  if (!list) return;

  const Frustum frustum(viewProj_);
  // The line of sight to the node the camera keeps in view, stopped short of
  // it so that the node's own surroundings (the road it stands on) stay solid.
  const Node* sightOf = camera->keepInSight.get();
  Vec3 sightFrom(0.0f), sightTo(0.0f);
  if (sightOf) {
    sightFrom = cameraPos_;
    const Vec3 target = sightOf->position() + Vec3(0.0f, camera->sightHeight, 0.0f);
    const Vec3 along = target - sightFrom;
    const float length = glm::length(along);
    sightTo = length > 0.5f ? sightFrom + along * ((length - 0.5f) / length) : sightFrom;
  }
  noShadowAreas_.clear();
  for (const Visual* mesh : list->meshes()) {
    if (mesh->destroyed()) continue;  // destroyed this frame, removed at its end
    Vec3 size3 = mesh->size;
    if (mesh->shape == Shape::Plane) size3.y = 1.0f;  // flat anyway; keeps the normal finite
    const glm::mat3 r = glm::mat3_cast(mesh->rotation);
    Mat4 local(Vec4(r[0] * size3.x, 0.0f), Vec4(r[1] * size3.y, 0.0f), Vec4(r[2] * size3.z, 0.0f),
               Vec4(mesh->offset, 1.0f));
    const Mat4 m = mesh->node().localToWorld() * local;

    const Vec3 centre(m[3]);
    const Vec3 ax(m[0]), ay(m[1]), az(m[2]);
    const float radius = 0.5f * std::sqrt(glm::dot(ax, ax) + glm::dot(ay, ay) + glm::dot(az, az));
    if (mesh->castShadow) {
      const float halfX = 0.5f * (std::abs(ax.x) + std::abs(ay.x) + std::abs(az.x));
      const float halfZ = 0.5f * (std::abs(ax.z) + std::abs(ay.z) + std::abs(az.z));
      const float halfY = 0.5f * (std::abs(ax.y) + std::abs(ay.y) + std::abs(az.y));
      const float above = std::max(0.0f, centre.y - halfY - lighting.shadowHeight);
      const float fade = 1.0f - above / lighting.shadowFadeHeight;
      const float discRadius = 1.3f * std::max(halfX, halfZ);
      if (fade > 0.0f && frustum.SeesSphere({centre.x, lighting.shadowHeight, centre.z}, discRadius))
        shadows_.push_back({Vec4(centre.x, centre.z, discRadius, lighting.shadowAlpha * fade)});
    }
    if (mesh->noShadowsOn) {
      const float halfX = 0.5f * (std::abs(ax.x) + std::abs(ay.x) + std::abs(az.x));
      const float halfZ = 0.5f * (std::abs(ax.z) + std::abs(ay.z) + std::abs(az.z));
      noShadowAreas_.push_back(Vec4(centre.x - halfX, centre.z - halfZ, centre.x + halfX, centre.z + halfZ));
    }
    if (!frustum.SeesSphere(centre, radius)) {
      ++culled_;
      continue;
    }
    Vec4 color = mesh->color;
    if (sightOf && SegmentNearSphere(sightFrom, sightTo, centre, radius) && SegmentHitsBox(sightFrom, sightTo, m) &&
        &mesh->node() != sightOf && !mesh->node().IsDescendantOf(sightOf))
      color.a *= camera->seeThroughAlpha;
    const bool translucent = color.a < 0.999f;
    const bool mirrored = glm::dot(glm::cross(ax, ay), az) < 0.0f;
    batches_[BatchOf(mesh->shape, translucent, mirrored)].push_back(
        {Vec4(m[0][0], m[1][0], m[2][0], m[3][0]), Vec4(m[0][1], m[1][1], m[2][1], m[3][1]),
         Vec4(m[0][2], m[1][2], m[2][2], m[3][2]), color,
         Vec4(mesh->unlit ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f)});
    ++drawn_;
  }

  // A disc whose centre lies over a shape that takes no shadows is dropped.
  if (!noShadowAreas_.empty())
    std::erase_if(shadows_, [this](const ShadowInstance& sh) {
      for (const Vec4& a : noShadowAreas_)
        if (sh.disc.x >= a.x && sh.disc.x <= a.z && sh.disc.y >= a.y && sh.disc.y <= a.w) return true;
      return false;
    });

  // Translucent meshes draw far to near.
  for (int s = 0; s < kShapeCount; ++s)
    for (bool mirrored : {false, true}) {
      auto& batch = batches_[BatchOf(static_cast<Shape>(s), true, mirrored)];
      if (batch.size() < 2) continue;
      order_.clear();
      for (size_t i = 0; i < batch.size(); ++i) {
        const Vec3 c(batch[i].row0.w, batch[i].row1.w, batch[i].row2.w);
        order_.push_back({-glm::length(c - cameraPos_), static_cast<int>(i)});
      }
      std::sort(order_.begin(), order_.end());
      upload_.clear();
      for (const auto& [d, i] : order_) upload_.push_back(batch[static_cast<size_t>(i)]);
      batch.swap(upload_);
    }
}

namespace {
constexpr float kSketchLineWidth = 0.06f;  // world units
}  // namespace

void SceneRenderer::PrepareSketch(const Sketch* sketch) {
  sketchBalls_.clear();
  sketchLines_.clear();
  if (!hasCamera_ || !sketch) return;
  for (const Sketch::Ball& b : sketch->balls()) {
    const float d = 2.0f * b.radius;
    sketchBalls_.push_back({Vec4(d, 0, 0, b.centre.x), Vec4(0, d, 0, b.centre.y), Vec4(0, 0, d, b.centre.z), b.colour,
                            Vec4(1, 0, 0, 0)});
  }
  for (const Sketch::Line& l : sketch->lines()) {
    const Vec3 along = l.to - l.from;
    const float length = glm::length(along);
    if (length < 1e-5f) continue;
    const Vec3 f = along / length;
    Vec3 right = glm::cross(Vec3(0, 1, 0), f);
    right = glm::length(right) > 1e-5f ? glm::normalize(right) : Vec3(1, 0, 0);
    const Vec3 up = glm::cross(f, right);
    const Vec3 x = right * kSketchLineWidth, y = up * kSketchLineWidth, z = f * length;
    const Vec3 mid = 0.5f * (l.from + l.to);
    sketchLines_.push_back({Vec4(x.x, y.x, z.x, mid.x), Vec4(x.y, y.y, z.y, mid.y), Vec4(x.z, y.z, z.z, mid.z), l.colour,
                            Vec4(1, 0, 0, 0)});
  }
  drawn_ += static_cast<int>(sketchBalls_.size() + sketchLines_.size());
}

void SceneRenderer::DrawBatches(bool translucent, int& calls) {
  for (int s = 0; s < kShapeCount; ++s)
    for (bool mirrored : {false, true}) {
      const auto& batch = batches_[BatchOf(static_cast<Shape>(s), translucent, mirrored)];
      if (batch.empty()) continue;
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(Instance)),
                   batch.data(), GL_STREAM_DRAW);
      SetInstanceAttributes(0);
      glFrontFace(mirrored ? GL_CCW : GL_CW);
      glDrawArraysInstanced(GL_TRIANGLES, shapeFirst_[s], shapeCount_[s],
                            static_cast<GLsizei>(batch.size()));
      ++calls;
    }
}

int SceneRenderer::Submit() {
  int calls = 0;
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, 1.0f);
  glClearDepthf(1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!hasCamera_) return calls;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);

  glUseProgram(meshProgram_);
  glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, &viewProj_[0][0]);
  glUniform3fv(uCameraPos_, 1, &cameraPos_[0]);
  glUniform3fv(uTowardsLight_, 1, &lighting.towardsLight[0]);
  glUniform3fv(uLightColor_, 1, &lighting.lightColor[0]);
  glUniform3fv(uSky_, 1, &lighting.skyAmbient[0]);
  glUniform3fv(uGround_, 1, &lighting.groundAmbient[0]);
  glUniform4fv(uFogColor_, 1, &fogColor_[0]);
  glUniform2fv(uFogRange_, 1, &fogRange_[0]);
  glBindVertexArray(meshVao_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  DrawBatches(false, calls);

  if (!shadows_.empty()) {
    // Alpha is free once the opaque pass is done: gather the shadows there,
    // the darkest disc per pixel, then darken the colour by it once.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendEquation(GL_MAX);
    glUseProgram(shadowProgram_);
    glUniformMatrix4fv(uShadowViewProj_, 1, GL_FALSE, &viewProj_[0][0]);
    glUniform3fv(uShadowCameraPos_, 1, &cameraPos_[0]);
    glUniform1f(uShadowHeight_, lighting.shadowHeight);
    glUniform2fv(uShadowFog_, 1, &fogRange_[0]);
    glBindVertexArray(shadowVao_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadows_.size() * sizeof(ShadowInstance)),
                 shadows_.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(shadows_.size()));
    ++calls;

    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_ZERO, GL_ONE_MINUS_DST_ALPHA);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glUseProgram(compositeProgram_);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++calls;

    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
  }

  bool anyTranslucent = false;
  for (int s = 0; s < kShapeCount; ++s)
    anyTranslucent = anyTranslucent || !batches_[BatchOf(static_cast<Shape>(s), true, false)].empty() ||
                     !batches_[BatchOf(static_cast<Shape>(s), true, true)].empty();
  if (anyTranslucent) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glUseProgram(meshProgram_);
    glBindVertexArray(meshVao_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    DrawBatches(true, calls);
  }

  if (!sketchBalls_.empty() || !sketchLines_.empty()) {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glFrontFace(GL_CW);
    glUseProgram(meshProgram_);
    glBindVertexArray(meshVao_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const std::pair<const std::vector<Instance>*, Shape> sets[] = {{&sketchLines_, Shape::Box},
                                                                  {&sketchBalls_, Shape::Sphere}};
    for (const auto& [set, shape] : sets) {
      if (set->empty()) continue;
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(set->size() * sizeof(Instance)), set->data(),
                   GL_STREAM_DRAW);
      SetInstanceAttributes(0);
      const int s = static_cast<int>(shape);
      glDrawArraysInstanced(GL_TRIANGLES, shapeFirst_[s], shapeCount_[s], static_cast<GLsizei>(set->size()));
      ++calls;
    }
  }

  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glFrontFace(GL_CCW);
  return calls;
}

}  // namespace eng
