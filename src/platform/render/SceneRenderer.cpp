/*
 * Draws the 3D scene in two steps. The Prepare calls turn visuals, sketches and particles into
 * per-instance records held in vectors, and Submit uploads those and issues the draw calls.
 * Prepare comes first each frame, because it sets the camera, empties the mesh lists and resets
 * the counts. Submit's order matters: sky, opaque meshes, silhouette and subject, shadows,
 * translucent meshes, particles, sketch. The shadow pass borrows the target's alpha channel, so
 * passes after it leave alpha unwritten.
 */
#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Node.h"
#include "platform/core/Particles.h"
#include "platform/core/SightKeeper.h"
#include "platform/render/GpuSetup.h"
#include "platform/render/ShaderText.h"
#include "platform/render/SparkAtlas.h"
#include "platform/core/Visual.h"
#include "platform/core/RenderList.h"
#include "platform/core/Sketch.h"

namespace eng {

namespace {

// iParams.x packs two flags: 1 for unlit and 2 for water. A value of 3 gives mod(3, 2) = 1 and
// step(1.5, 3) = 1, so both are on. The instance matrix arrives as three rows, and the dot
// products with (position, 1) apply it.
const char* kMeshVertex = ENG_SHADER(R"(#version 300 es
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
flat out float vWater;
flat out vec3 vRim;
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
  vUnlit = mod(iParams.x, 2.0);
  vWater = step(1.5, iParams.x);
  vRim = iParams.yzw;
  vWorld = world;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)");

// A black rim switches the outline off, through the step on its squared length. Fog is mixed in
// after the 1/2.2 power, so uFogColor is taken as already encoded for the screen; the sky shader
// writes its horizon colour unconverted too, which lets the two meet without a seam.
const char* kMeshFragment = ENG_SHADER(R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec4 vColor;
in vec3 vWorld;
flat in float vUnlit;
flat in float vWater;
flat in vec3 vRim;
uniform vec3 uCameraPos;
uniform float uTime;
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
  vec3 toEye = normalize(uCameraPos - vWorld);
  // Faces turned away from the eye take the rim colour: an outline that
  // follows the shape, in the runner's own colour.
  float edge = 1.0 - max(dot(n, toEye), 0.0);
  color = mix(color, vRim, step(0.001, dot(vRim, vRim)) * smoothstep(0.45, 0.85, edge) * 0.85);
  // Colours are authored as picked (sRGB) and lit in linear light: back to
  // the screen's encoding here, so a "#4d525e" asphalt shows as that.
  color = pow(max(color, vec3(0.0)), vec3(1.0 / 2.2));
  if (vWater > 0.5) {
    // Two slow wave trains crossing: lighter ripples and a few glints.
    vec2 q = vWorld.xz;
    float w = sin(q.x * 1.7 + uTime * 1.3) * sin(q.y * 2.3 - uTime * 0.9) +
              0.5 * sin((q.x + q.y) * 3.1 + uTime * 2.1);
    color += vec3(0.10, 0.13, 0.15) * smoothstep(0.35, 1.3, w) + vec3(0.35) * smoothstep(1.25, 1.45, w);
  }
  // Per pixel: a large ground quad's corners are far away, its middle is not.
  float fog = clamp((length(vWorld - uCameraPos) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
  outColor = vec4(mix(color, uFogColor.rgb, fog), vColor.a);
}
)");

// Shadow discs write their darkness into destination alpha with MAX blending.
const char* kShadowVertex = ENG_SHADER(R"(#version 300 es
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
)");

// Full darkness out to 0.45 of the radius, then a smooth fall to 0 at the rim, so the square's
// corners (r about 1.41) add nothing. Fog thins the shadow as it hides the ground.
const char* kShadowFragment = ENG_SHADER(R"(#version 300 es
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
)");

// Darkens the colour by the merged shadow alpha: one full-screen triangle.
const char* kCompositeVertex = ENG_SHADER(R"(#version 300 es
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  gl_Position = vec4(p, 0.0, 1.0);
}
)");

// The output value is irrelevant: the blend set in Submit multiplies the source by zero and scales
// the colour already there.
const char* kCompositeFragment = ENG_SHADER(R"(#version 300 es
precision mediump float;
out vec4 outColor;
void main() { outColor = vec4(0.0); }
)");

// The sky behind everything: a vertical gradient by the height of the view
// direction through each pixel, horizon colour below the horizon.
const char* kSkyVertex = ENG_SHADER(R"(#version 300 es
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)");

// Unprojects the pixel at the near and far planes to get its view direction. The top colour is
// reached at dir.y = 1 / 2.2, about 0.45, and the square root makes the change quickest just above
// the horizon.
const char* kSkyFragment = ENG_SHADER(R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uHorizon;
uniform vec3 uTop;
out vec4 outColor;
void main() {
  vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  float up = clamp(dir.y * 2.2, 0.0, 1.0);
  outColor = vec4(mix(uHorizon, uTop, sqrt(up)), 1.0);
}
)");

// Particles: camera-facing quads with two axes given per particle, textured
// from a small atlas of generated looks (one row of cells).
const char* kParticleVertex = ENG_SHADER(R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCentre;
layout(location = 2) in vec4 iAxisA;
layout(location = 3) in vec4 iAxisB;
layout(location = 4) in vec4 iColor;
uniform mat4 uViewProj;
uniform float uCells;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec3 world = iCentre.xyz + aCorner.x * iAxisA.xyz + aCorner.y * iAxisB.xyz;
  vUv = vec2((iCentre.w + aCorner.x * 0.5 + 0.5) / uCells, aCorner.y * 0.5 + 0.5);
  vColor = iColor;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)");

// The atlas has a single channel, which serves as coverage; the colour comes wholly from the
// particle.
const char* kParticleFragment = ENG_SHADER(R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 outColor;
void main() {
  float a = texture(uAtlas, vUv).r * vColor.a;
  outColor = vec4(vColor.rgb, a);
}
)");

// The unit disc's square, for the shadows.
const float kQuad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};

// A mesh instance: its 3 × 4 transform rows, colour and look parameters.
constexpr GLuint kInstanceVec4s = 5;

// The mesh vertex array and the instance buffer must be bound, since the attribute pointers record
// both. The stride here has to equal sizeof(Instance), which the constructor uses for the same
// attributes: five Vec4s.
void SetInstanceAttributes(size_t firstInstance) {
  const size_t stride = kInstanceVec4s * sizeof(Vec4);
  gl::PointInstanceVec4s(2, kInstanceVec4s, stride, firstInstance * stride);
}

// Frustum planes (normals inward) of a view-projection matrix.
struct Frustum {
  Vec4 planes[6];
  // A point is inside when -w <= x, y, z <= w in clip space, so each plane is the matrix's last
  // row plus or minus another row. glm stores columns, hence m[column][row] to pick out rows.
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
    // Dividing by the normal's length makes the plane equation give distances in world units,
    // which SeesSphere compares with a radius.
    for (Vec4& p : planes) p /= glm::length(Vec3(p));
  }
  // Rejects a sphere only when it lies wholly behind one plane. One near a frustum corner may pass
  // though it is out of view, which costs a draw but never loses a visible shape.
  bool SeesSphere(const Vec3& c, float radius) const {
    for (const Vec4& p : planes)
      if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return false;
    return true;
  }
};

}  // namespace

// Needs a current GL context. Starts four programs, packs the shapes into one buffer and records
// three attribute layouts; the per-frame buffers get their data later, in Submit.
SceneRenderer::SceneRenderer() {
  // The sparks' program waits until after the first picture (see Submit).
  mesh_.Start("mesh", kMeshVertex, kMeshFragment,
              {{&uViewProj_, "uViewProj"},
               {&uCameraPos_, "uCameraPos"},
               {&uTowardsLight_, "uTowardsLight"},
               {&uLightColor_, "uLightColor"},
               {&uSky_, "uSky"},
               {&uGround_, "uGround"},
               {&uFogColor_, "uFogColor"},
               {&uFogRange_, "uFogRange"},
               {&uTime_, "uTime"}});
  shadow_.Start("shadow", kShadowVertex, kShadowFragment,
                {{&uShadowViewProj_, "uViewProj"},
                 {&uShadowCameraPos_, "uCameraPos"},
                 {&uShadowHeight_, "uHeight"},
                 {&uShadowFog_, "uFogRange"}});
  composite_.Start("shadow composite", kCompositeVertex, kCompositeFragment);
  sky_.Start("sky", kSkyVertex, kSkyFragment,
             {{&uSkyInv_, "uInvViewProj"}, {&uSkyHorizon_, "uHorizon"}, {&uSkyTop_, "uTop"}});

  // Every shape in one vertex buffer, one after the other.
  std::vector<MeshVertex> all;
  for (int s = 0; s < kShapeCount; ++s) {
    std::vector<MeshVertex> mesh = BuildShapeMesh(static_cast<Shape>(s));
    // The first vertex and the count let a draw call pick one shape: after a 36-vertex shape at 0,
    // the next one starts at 36.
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
  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleVbo_);

  glBindVertexArray(meshVao_);
  glBindBuffer(GL_ARRAY_BUFFER, shapeVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(MeshVertex)), all.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  // Attribute pointers keep the buffer bound at the time they are set, so positions and normals
  // stay with shapeVbo_ while the instance attributes set next read instanceVbo_.
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  gl::UseInstanceVec4s(2, kInstanceVec4s, sizeof(Instance));

  glBindVertexArray(shadowVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(kQuad), kQuad, GL_STATIC_DRAW);
  gl::UseCorners(0, quadVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, shadowVbo_);
  gl::UseInstanceVec4s(1, 1, sizeof(ShadowInstance));

  glBindVertexArray(particleVao_);
  // Shares the corner buffer filled for the shadows just above; only the per-instance data
  // differs.
  gl::UseCorners(0, quadVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  gl::UseInstanceVec4s(1, 4, sizeof(ParticleInstance));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  // The looks lie side by side in one row, each kSparkCell square, matching the division by uCells
  // in the particle vertex shader.
  const std::vector<uint8_t> atlas = BuildSparkAtlas();
  atlas_ = gl::MakeOneChannelTexture(kSparkCell * kSparkLooks, kSparkCell, atlas.data());
}

// Deletes GL objects, so the context must still be current here.
SceneRenderer::~SceneRenderer() {
  GLuint buffers[] = {shapeVbo_, instanceVbo_, quadVbo_, shadowVbo_, particleVbo_};
  glDeleteBuffers(5, buffers);
  GLuint arrays[] = {meshVao_, shadowVao_, emptyVao_, particleVao_};
  glDeleteVertexArrays(4, arrays);
  glDeleteTextures(1, &atlas_);
  for (gl::Program* p : {&sky_, &particle_, &mesh_, &shadow_, &composite_}) p->Release();
}

// Rebuilds the frame's instance lists. For each visual it works out the world matrix, its shadow
// disc and any area kept free of shadows, then culls, and files the survivor with the subject or
// in a batch by shape, translucency and mirroring. Afterwards it drops unwanted discs and sorts
// the translucent batches.
void SceneRenderer::Prepare(const Camera* camera, const RenderList* list, Vec2 size) {
  for (auto& b : batches_) b.clear();
  for (auto& b : subject_) b.clear();
  for (auto& b : silhouette_) b.clear();
  silhouetteOn_ = false;
  shadows_.clear();
  drawn_ = culled_ = 0;
  // A zero height would divide by zero in the aspect ratio. Without a camera the lists stay empty
  // and the other Prepare calls return early.
  hasCamera_ = camera != nullptr && size.x > 0 && size.y > 0;
  if (!hasCamera_) return;

  const Node& eye = camera->node();
  // The camera looks along its local +z with +x to the right of the picture:
  // a left-handed view, as the scene is authored.
  // A shake moves the picture only, never the camera the game reads.
  cameraPos_ = eye.position() + camera->shake;
  // Built from position and rotation alone, so a scale on the camera's node cannot distort the
  // view once this is inverted.
  const Mat4 cameraWorld = glm::translate(Mat4(1.0f), cameraPos_) * glm::mat4_cast(eye.rotation());
  cameraWorld_ = cameraWorld;
  const Mat4 projection = glm::perspectiveLH_NO(camera->VerticalViewFor(size.x / size.y), size.x / size.y,
                                                camera->nearPlane, camera->farPlane);
  viewProj_ = projection * glm::inverse(cameraWorld);
  clearColor_ = camera->clearColor;
  fogColor_ = camera->fogColor;
  skyColor_ = camera->skyColor;
  fogRange_ = {camera->fogStart, camera->fogEnd};
  // The camera and colours are already set, so a frame without a render list still gets its clear
  // and sky.
  if (!list) return;

  const Frustum frustum(viewProj_);
  // While something covers the node the camera keeps in sight, its shapes
  // go apart, to draw after their silhouette.
  const SightKeeper* keeper = eye.GetComponent<SightKeeper>();
  // Stays null unless the keeper reports its subject as covered; the subject's meshes then go
  // through the ordinary batches.
  const Node* subject = keeper && keeper->covered() ? keeper->subject.get() : nullptr;
  const Vec3 subjectAt = subject ? subject->position() : Vec3(0.0f);
  Vec4 silhouetteColor = keeper ? keeper->silhouetteColor : Vec4(0.0f);
  noShadowAreas_.clear();
  for (const Visual* mesh : list->meshes()) {
    if (mesh->destroyed()) continue;  // destroyed this frame, removed at its end
    Vec3 size3 = mesh->size;
    if (mesh->shape == Shape::Plane) size3.y = 1.0f;  // flat anyway; keeps the normal finite
    const glm::mat3 r = glm::mat3_cast(mesh->rotation);
    // Scaling the rotation's columns equals rotation times scale: size is applied in the mesh's
    // own axes first, then rotation, offset and the node's transform.
    Mat4 local(Vec4(r[0] * size3.x, 0.0f), Vec4(r[1] * size3.y, 0.0f), Vec4(r[2] * size3.z, 0.0f),
               Vec4(mesh->offset, 1.0f));
    const Mat4 m = mesh->node().localToWorld() * local;

    const Vec3 centre(m[3]);
    const Vec3 ax(m[0]), ay(m[1]), az(m[2]);
    // Half the diagonal of a unit box after the transform: unrotated sides of 2, 2 and 1 give 0.5
    // * sqrt(4 + 4 + 1) = 1.5.
    const float radius = 0.5f * std::sqrt(glm::dot(ax, ax) + glm::dot(ay, ay) + glm::dot(az, az));
    // Shadows are handled ahead of the mesh's own culling, because a mesh outside the view can
    // still throw a disc that is inside it.
    if (mesh->castShadow) {
      // Half the width of the box's world-aligned bounds: each axis adds the absolute part of
      // itself that points along x.
      const float halfX = 0.5f * (std::abs(ax.x) + std::abs(ay.x) + std::abs(az.x));
      const float halfZ = 0.5f * (std::abs(ax.z) + std::abs(ay.z) + std::abs(az.z));
      const float halfY = 0.5f * (std::abs(ax.y) + std::abs(ay.y) + std::abs(az.y));
      // Height of the mesh's lowest point over the shadow plane, never below 0. With a
      // shadowFadeHeight of 4, a bottom 1 unit up gives fade 0.75, and at 4 or more no disc is
      // made.
      const float above = std::max(0.0f, centre.y - halfY - lighting.shadowHeight);
      const float fade = 1.0f - above / lighting.shadowFadeHeight;
      // Half-extents of 0.5 give a radius of 0.65, of which the inner 45 percent, about 0.29, is
      // at full darkness.
      const float discRadius = 1.3f * std::max(halfX, halfZ);
      if (fade > 0.0f && frustum.SeesSphere({centre.x, lighting.shadowHeight, centre.z}, discRadius))
        shadows_.push_back({Vec4(centre.x, centre.z, discRadius, lighting.shadowAlpha * fade)});
    }
    if (mesh->noShadowsOn) {
      const float halfX = 0.5f * (std::abs(ax.x) + std::abs(ay.x) + std::abs(az.x));
      const float halfZ = 0.5f * (std::abs(ax.z) + std::abs(ay.z) + std::abs(az.z));
      // Stored as (min x, min z, max x, max z), also before culling, so a surface whose mesh is
      // culled still removes discs.
      noShadowAreas_.push_back(Vec4(centre.x - halfX, centre.z - halfZ, centre.x + halfX, centre.z + halfZ));
    }
    if (!frustum.SeesSphere(centre, radius)) {
      ++culled_;
      continue;
    }
    Vec4 color = mesh->color;
    color.a *= mesh->fade;
    // Faded-out meshes are neither drawn nor counted as culled, though their shadow disc, if any,
    // has been added by now.
    if (color.a <= 0.001f) continue;
    const bool translucent = color.a < 0.999f;
    // A negative determinant means the transform flips handedness and with it the triangles'
    // winding; such instances go in their own batch, drawn with the front face reversed.
    const bool mirrored = glm::dot(glm::cross(ax, ay), az) < 0.0f;
    // Transposes glm's columns into the three rows the vertex shader expects; the fourth row is
    // constant and is left out.
    const Instance instance{Vec4(m[0][0], m[1][0], m[2][0], m[3][0]), Vec4(m[0][1], m[1][1], m[2][1], m[3][1]),
                            Vec4(m[0][2], m[1][2], m[2][2], m[3][2]), color,
                            Vec4((mesh->unlit ? 1.0f : 0.0f) + (mesh->noShadowsOn ? 2.0f : 0.0f), mesh->rim)};
    // Only opaque shapes of the subject or its descendants, with centres under 3 units from it,
    // are set apart; the rest stay in the normal batches.
    if (subject && !translucent && glm::length(centre - subjectAt) < 3.0f &&
        (&mesh->node() == subject || mesh->node().IsDescendantOf(subject))) {
      // Two slots a shape, the second for mirrored instances: shape 3 uses 6 and 7. DrawSet reads
      // the sets back by the same rule.
      const int at = static_cast<int>(mesh->shape) * 2 + (mirrored ? 1 : 0);
      subject_[at].push_back(instance);
      Instance flat = instance;
      flat.color = silhouetteColor;
      // Unlit, not water and a black rim, so the copy shows the silhouette colour without light or
      // outline.
      flat.params = Vec4(1.0f, 0.0f, 0.0f, 0.0f);
      silhouette_[at].push_back(flat);
      silhouetteOn_ = true;
      ++drawn_;
      continue;
    }
    batches_[BatchOf(mesh->shape, translucent, mirrored)].push_back(instance);
    ++drawn_;
  }

  // A disc whose centre lies over a shape that takes no shadows is dropped.
  if (!noShadowAreas_.empty())
    std::erase_if(shadows_, [this](const ShadowInstance& sh) {
      // A disc holds its centre's x and z in disc.x and disc.y, tested against the area's bounds,
      // edges included. The bounds are world-aligned, so a rotated surface clears a somewhat
      // larger rectangle than it covers.
      for (const Vec4& a : noShadowAreas_)
        if (sh.disc.x >= a.x && sh.disc.x <= a.z && sh.disc.y >= a.y && sh.disc.y <= a.w) return true;
      return false;
    });

  // Translucent meshes draw far to near.
  for (int s = 0; s < kShapeCount; ++s)
    for (bool mirrored : {false, true}) {
      // Sorting works inside one batch. Batches of different shapes still draw one after another,
      // whatever their distances.
      auto& batch = batches_[BatchOf(static_cast<Shape>(s), true, mirrored)];
      if (batch.size() < 2) continue;
      order_.clear();
      for (size_t i = 0; i < batch.size(); ++i) {
        const Vec3 c(batch[i].row0.w, batch[i].row1.w, batch[i].row2.w);
        // Distances are negated so that an ascending sort puts the farthest first: 9 and 4 become
        // -9 and -4. Equal distances fall back to the index, which keeps the list's order.
        order_.push_back({-glm::length(c - cameraPos_), static_cast<int>(i)});
      }
      std::sort(order_.begin(), order_.end());
      upload_.clear();
      for (const auto& [d, i] : order_) upload_.push_back(batch[static_cast<size_t>(i)]);
      // Swapping rather than copying leaves the old storage in upload_ for the next batch to
      // reuse.
      batch.swap(upload_);
    }
}

namespace {
constexpr float kSketchLineWidth = 0.06f;  // world units
}  // namespace

// Turns debug-like balls and lines into mesh instances of the sphere and the box. Runs after
// Prepare, whose camera result it reads.
void SceneRenderer::PrepareSketch(const Sketch* sketch) {
  sketchBalls_.clear();
  sketchLines_.clear();
  if (!hasCamera_ || !sketch) return;
  for (const Sketch::Ball& b : sketch->balls()) {
    const float d = 2.0f * b.radius;
    // The sphere is scaled by the diameter, with the centre in each row's w; a first parameter of
    // 1 marks it unlit.
    sketchBalls_.push_back(
        {Vec4(d, 0, 0, b.centre.x), Vec4(0, d, 0, b.centre.y), Vec4(0, 0, d, b.centre.z), b.colour, Vec4(1, 0, 0, 0)});
  }
  for (const Sketch::Line& l : sketch->lines()) {
    const Vec3 along = l.to - l.from;
    const float length = glm::length(along);
    // Too short to have a direction, and dividing by the length would give unusable values.
    if (length < 1e-5f) continue;
    const Vec3 f = along / length;
    Vec3 right = glm::cross(Vec3(0, 1, 0), f);
    // A vertical line is parallel to the helper axis, so the cross product vanishes and the x axis
    // stands in.
    right = glm::length(right) > 1e-5f ? glm::normalize(right) : Vec3(1, 0, 0);
    const Vec3 up = glm::cross(f, right);
    // The box's z axis is stretched to the line. From (0,0,0) to (0,0,4) gives a box 0.06 by 0.06
    // by 4 around (0,0,2). The axes stay right-handed, so these never need the mirrored front
    // face.
    const Vec3 x = right * kSketchLineWidth, y = up * kSketchLineWidth, z = f * length;
    const Vec3 mid = 0.5f * (l.from + l.to);
    sketchLines_.push_back({Vec4(x.x, y.x, z.x, mid.x), Vec4(x.y, y.y, z.y, mid.y), Vec4(x.z, y.z, z.z, mid.z),
                            l.colour, Vec4(1, 0, 0, 0)});
  }
  drawn_ += static_cast<int>(sketchBalls_.size() + sketchLines_.size());
}

// Makes one quad per visible particle, plus one for its halo. Slot 1 of particles_ is drawn with
// additive blending, slot 0 with ordinary alpha blending. Needs Prepare's camera axes to turn the
// quads to the viewer.
void SceneRenderer::PrepareParticles(const ParticleSystem* particles) {
  particles_[0].clear();
  particles_[1].clear();
  if (!hasCamera_ || !particles) return;
  const Vec3 right(cameraWorld_[0]), up(cameraWorld_[1]), forward(cameraWorld_[2]);
  for (const auto& burst : particles->bursts()) {
    auto& out = particles_[burst->glow ? 1 : 0];
    // The look's number is also its cell in the atlas, so the enum's order and the atlas's must
    // agree.
    const float cell = static_cast<float>(static_cast<int>(burst->look));
    const ParticleArrays& ps = burst->particles;
    for (size_t i = 0, n = ps.size(); i < n; ++i) {
      const Vec3 pAt = ps.At(i);
      const Vec4& colour = ps.color[i];
      const float pSize = ps.halfSide[i], life = ps.life[i], spin = ps.spin[i];
      // Share of the life used up, from 0 to 1; a particle without a positive life counts as
      // finished, which avoids a division by zero.
      const float t = life > 0.0f ? std::clamp(ps.age[i] / life, 0.0f, 1.0f) : 1.0f;
      // Grows linearly from 1 to grow times the size: with grow 3, half-way through life the
      // factor is 2.
      const float size = pSize * (1.0f + (burst->grow - 1.0f) * t);
      // With fadeFrom 0.6, t = 0.8 gives 1 - 0.2 / 0.4 = 0.5. The 1e-3 floor guards the division
      // when fadeFrom is 1.
      const float fade = t > burst->fadeFrom ? 1.0f - (t - burst->fadeFrom) / std::max(1.0f - burst->fadeFrom, 1e-3f)
                                             : 1.0f;
      const Halo& halo = burst->halo;
      // The halo is added before the particle's own visibility test, so it can show when the core
      // is too faint or small. It is additive whichever slot the burst uses.
      if (halo.on) {
        const float haloSize = pSize * halo.size * (1.0f + (halo.grow - 1.0f) * t);
        const float haloAlpha = t > burst->fadeFrom ? halo.alpha * fade : halo.alpha;
        if (haloAlpha > 0.002f && haloSize > 0.0f)
          particles_[1].push_back({Vec4(pAt, static_cast<float>(static_cast<int>(SparkLook::Soft))),
                                   Vec4(right * haloSize, 0.0f), Vec4(up * haloSize, 0.0f),
                                   Vec4(Vec3(colour), haloAlpha)});
      }
      const float alpha = t > burst->fadeFrom ? colour.a * fade : colour.a;
      if (alpha <= 0.002f || size <= 0.0f) continue;
      Vec3 a, b;
      if (burst->look == SparkLook::Streak) {
        // Long along the motion as the picture shows it, a spark's trail behind.
        const Vec3 velocity = ps.Velocity(i);
        // Removes the part of the velocity along the view, leaving the motion as it appears in the
        // picture.
        Vec3 along = velocity - forward * glm::dot(velocity, forward);
        const float speed = glm::length(along);
        // A spark flying straight at or away from the camera has no visible direction, so it
        // points up instead of dividing by almost zero.
        along = speed > 1e-4f ? along / speed : up;
        const Vec3 across = glm::normalize(glm::cross(forward, along));
        // This is half the quad's length, as its corners run from -1 to 1. Speed 10 with stretch
        // 0.2 gives 1, a streak 2 units long; a slow spark keeps at least its own size.
        const float length = std::max(size, 0.5f * speed * burst->stretch);
        b = along * length;
        a = across * size * 0.6f;
      } else {
        const float c = std::cos(spin), s = std::sin(spin);
        // Turns the camera's right and up axes by the spin, which keeps the quad facing the
        // viewer.
        a = (right * c + up * s) * size;
        b = (up * c - right * s) * size;
        // Flakes tumble: one side shrinks and grows as they turn.
        if (burst->look == SparkLook::Flake) b *= 0.25f + 0.75f * std::abs(std::cos(spin * 1.7f));
      }
      // The streak's head is its top: centred half a length back along it.
      const Vec3 at = burst->look == SparkLook::Streak ? pAt - b : pAt;
      // Matches the particle shader's inputs in order: centre with atlas cell, the two half-axes,
      // then colour with alpha.
      out.push_back({Vec4(at, cell), Vec4(a, 0.0f), Vec4(b, 0.0f), Vec4(Vec3(colour), alpha)});
    }
  }
  drawn_ += particlesDrawn();
}

// Draws the silhouette or subject lists, one instanced call for each non-empty shape and winding.
// The caller binds the mesh program, vertex array and instance buffer and sets the blend and depth
// states.
void SceneRenderer::DrawSet(const std::vector<Instance>* sets, int& calls) {
  for (int s = 0; s < kShapeCount; ++s)
    for (int mirrored = 0; mirrored < 2; ++mirrored) {
      const auto& set = sets[s * 2 + mirrored];
      if (set.empty()) continue;
      // Each upload replaces the buffer's whole store, so earlier draws keep the data they were
      // issued with and every set starts at instance 0.
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(set.size() * sizeof(Instance)), set.data(), GL_STREAM_DRAW);
      SetInstanceAttributes(0);
      glFrontFace(mirrored ? GL_CCW : GL_CW);
      glDrawArraysInstanced(GL_TRIANGLES, shapeFirst_[s], shapeCount_[s], static_cast<GLsizei>(set.size()));
      ++calls;
    }
}

// The same drawing as DrawSet, over the batches of one translucency; the bindings and states are
// again the caller's to set.
void SceneRenderer::DrawBatches(bool translucent, int& calls) {
  for (int s = 0; s < kShapeCount; ++s)
    for (bool mirrored : {false, true}) {
      const auto& batch = batches_[BatchOf(static_cast<Shape>(s), translucent, mirrored)];
      if (batch.empty()) continue;
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(Instance)), batch.data(),
                   GL_STREAM_DRAW);
      SetInstanceAttributes(0);
      // Clockwise is the front for ordinary instances, and mirroring turns it round.
      glFrontFace(mirrored ? GL_CCW : GL_CW);
      glDrawArraysInstanced(GL_TRIANGLES, shapeFirst_[s], shapeCount_[s], static_cast<GLsizei>(batch.size()));
      ++calls;
    }
}

// Issues the whole frame into the bound framebuffer and returns the number of draw calls. The
// passes hand GL state to one another, so moving one means checking which masks, blending and
// culling the next relies on.
int SceneRenderer::Submit() {
  int calls = 0;
  // Clears obey the write masks, so both masks are opened before clearing.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, 1.0f);
  glClearDepthf(1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!hasCamera_) return calls;

  if (skyColor_.a > 0.0f) {
    glDisable(GL_DEPTH_TEST);
    // The sky leaves depth at its cleared value of 1, so whatever is drawn later lands in front of
    // it.
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    sky_.Use();
    const Mat4 inverse = glm::inverse(viewProj_);
    glUniformMatrix4fv(uSkyInv_, 1, GL_FALSE, &inverse[0][0]);
    // The horizon takes the fog's colour, so the far edge melts into it.
    glUniform3fv(uSkyHorizon_, 1, &fogColor_[0]);
    glUniform3fv(uSkyTop_, 1, &skyColor_[0]);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++calls;
    glDepthMask(GL_TRUE);
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);

  // Uniforms belong to the program, so the values set here also serve the translucent and sketch
  // passes, which only bind it again.
  mesh_.Use();
  glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, &viewProj_[0][0]);
  glUniform3fv(uCameraPos_, 1, &cameraPos_[0]);
  glUniform3fv(uTowardsLight_, 1, &lighting.towardsLight[0]);
  glUniform3fv(uLightColor_, 1, &lighting.lightColor[0]);
  glUniform3fv(uSky_, 1, &lighting.skyAmbient[0]);
  glUniform3fv(uGround_, 1, &lighting.groundAmbient[0]);
  glUniform4fv(uFogColor_, 1, &fogColor_[0]);
  glUniform2fv(uFogRange_, 1, &fogRange_[0]);
  glUniform1f(uTime_, time_);
  glBindVertexArray(meshVao_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  DrawBatches(false, calls);
  if (silhouetteOn_) {
    // Where the scene stands in front of the kept node, its flat silhouette
    // shows through; then the node itself, over its own silhouette.
    glDepthMask(GL_FALSE);
    // Passes only where something nearer has been drawn. The subject's own shapes are not in the
    // depth buffer yet, so they cannot count as covering themselves.
    glDepthFunc(GL_GREATER);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Colour is blended but alpha left alone; otherwise the silhouette's alpha would be mixed into
    // the target's.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    DrawSet(silhouette_, calls);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_BLEND);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    DrawSet(subject_, calls);
  }

  if (!shadows_.empty()) {
    // Alpha is free once the opaque pass is done: gather the shadows there,
    // the darkest disc per pixel, then darken the colour by it once.
    glDisable(GL_CULL_FACE);
    // Depth is still tested, though not written, so a disc behind a nearer object does not darken
    // it.
    glDepthMask(GL_FALSE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glClearColor(0, 0, 0, 0);
    // The colour mask limits this clear to alpha, so the picture drawn so far survives.
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    // MAX keeps the larger value and ignores the blend factors: overlapping discs of 0.3 and 0.5
    // leave 0.5, not a darker sum.
    glBlendEquation(GL_MAX);
    shadow_.Use();
    glUniformMatrix4fv(uShadowViewProj_, 1, GL_FALSE, &viewProj_[0][0]);
    glUniform3fv(uShadowCameraPos_, 1, &cameraPos_[0]);
    glUniform1f(uShadowHeight_, lighting.shadowHeight);
    glUniform2fv(uShadowFog_, 1, &fogRange_[0]);
    glBindVertexArray(shadowVao_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadows_.size() * sizeof(ShadowInstance)), shadows_.data(),
                 GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(shadows_.size()));
    ++calls;

    glBlendEquation(GL_FUNC_ADD);
    // Result is colour * (1 - stored alpha): a channel at 0.8 under a shadow of 0.5 becomes 0.4.
    // Alpha stays masked so it can be read without being changed.
    glBlendFunc(GL_ZERO, GL_ONE_MINUS_DST_ALPHA);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    composite_.Use();
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++calls;

    // Puts alpha back to 1 over the whole target, since it still holds shadow strengths; colour is
    // masked out of this clear.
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
    // Translucent surfaces are tested against the opaque depth but do not write their own, so one
    // does not hide another drawn after it.
    glDepthMask(GL_FALSE);
    mesh_.Use();
    glBindVertexArray(meshVao_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    DrawBatches(true, calls);
  }

  if (!particles_[0].empty() || !particles_[1].empty()) {
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    // When sparks appear in the very first frame, the program has not been started yet, and the
    // Use below then waits for it.
    if (!particle_.started()) StartParticles();
    particle_.Use();
    glUniformMatrix4fv(uParticleViewProj_, 1, GL_FALSE, &viewProj_[0][0]);
    glUniform1f(uParticleCells_, static_cast<float>(kSparkLooks));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glUniform1i(uParticleAtlas_, 0);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    for (int glow = 0; glow < 2; ++glow) {
      const auto& set = particles_[glow];
      if (set.empty()) continue;
      // Glowing particles add their light to the picture and come second; the others cover what is
      // behind them by their alpha.
      glBlendFunc(GL_SRC_ALPHA, glow ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(set.size() * sizeof(ParticleInstance)), set.data(),
                   GL_STREAM_DRAW);
      glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(set.size()));
      ++calls;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glEnable(GL_CULL_FACE);
  }

  if (!sketchBalls_.empty() || !sketchLines_.empty()) {
    // Without the depth test the sketch shows through everything drawn before it.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glDepthMask(GL_FALSE);
    // The last batch may have left the mirrored winding set, and culling is still on, so the
    // ordinary front face is chosen again.
    glFrontFace(GL_CW);
    mesh_.Use();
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

  // Leaves tests, culling and blending off and both masks open for whoever draws next. The open
  // masks also matter to later clears.
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glFrontFace(GL_CCW);
  // The menu's first picture has no sparks: their program goes to the driver
  // behind it, not ahead of it.
  if (!particle_.started()) StartParticles();
  // Counts draw calls only; clears and uploads are not included.
  return calls;
}

// Called from two places in Submit, each guarded by started(), so the program is started once. The
// uniform locations are filled in by the first Use, which therefore has to come before they are
// set.
void SceneRenderer::StartParticles() {
  particle_.Start("particles", kParticleVertex, kParticleFragment,
                  {{&uParticleViewProj_, "uViewProj"}, {&uParticleCells_, "uCells"}, {&uParticleAtlas_, "uAtlas"}});
}

}  // namespace eng
