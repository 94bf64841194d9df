#include "platform/render/ShapeMeshes.h"

#include <array>
#include <cmath>
#include <utility>

namespace eng {

namespace {

class MeshBuilder {
 public:
  // Every shape here is convex, so a point inside it tells which way is out.
  explicit MeshBuilder(Vec3 inside) : inside_(inside) {}

  void Tri(Vec3 a, Vec3 b, Vec3 c) {
    Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    if (len < 1e-8f) return;
    n /= len;
    if (glm::dot(n, (a + b + c) / 3.0f - inside_) < 0) {
      std::swap(b, c);
      n = -n;
    }
    out_.push_back({a, n});
    out_.push_back({b, n});
    out_.push_back({c, n});
  }
  // A planar quad a-b-c-d in order around its edge.
  void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
  std::vector<MeshVertex> Take() { return std::move(out_); }

 private:
  Vec3 inside_;
  std::vector<MeshVertex> out_;
};

Vec3 Ring(int i, float y) {
  const float a = 2.0f * kPi * static_cast<float>(i % kRoundSides) / kRoundSides;
  return {0.5f * std::cos(a), y, 0.5f * std::sin(a)};
}

std::vector<MeshVertex> Box() {
  MeshBuilder m({0, 0, 0});
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    for (float side : {-0.5f, 0.5f}) {
      std::array<Vec3, 4> p;
      const float us[4] = {-0.5f, 0.5f, 0.5f, -0.5f}, vs[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
      for (int k = 0; k < 4; ++k) {
        p[k][axis] = side;
        p[k][u] = us[k];
        p[k][v] = vs[k];
      }
      m.Quad(p[0], p[1], p[2], p[3]);
    }
  }
  return m.Take();
}

std::vector<MeshVertex> Cylinder() {
  MeshBuilder m({0, 0, 0});
  for (int i = 0; i < kRoundSides; ++i) {
    m.Quad(Ring(i, -0.5f), Ring(i + 1, -0.5f), Ring(i + 1, 0.5f), Ring(i, 0.5f));
    m.Tri({0, 0.5f, 0}, Ring(i, 0.5f), Ring(i + 1, 0.5f));
    m.Tri({0, -0.5f, 0}, Ring(i, -0.5f), Ring(i + 1, -0.5f));
  }
  return m.Take();
}

std::vector<MeshVertex> Cone() {
  MeshBuilder m({0, -0.25f, 0});
  for (int i = 0; i < kRoundSides; ++i) {
    m.Tri({0, 0.5f, 0}, Ring(i, -0.5f), Ring(i + 1, -0.5f));
    m.Tri({0, -0.5f, 0}, Ring(i, -0.5f), Ring(i + 1, -0.5f));
  }
  return m.Take();
}

std::vector<MeshVertex> Sphere() {
  const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
  std::vector<Vec3> v = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                         {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
  const int faces[20][3] = {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                            {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                            {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  auto onSphere = [](Vec3 p) { return glm::normalize(p) * 0.5f; };
  MeshBuilder m({0, 0, 0});
  for (const auto& f : faces) {
    const Vec3 a = onSphere(v[f[0]]), b = onSphere(v[f[1]]), c = onSphere(v[f[2]]);
    const Vec3 ab = onSphere(a + b), bc = onSphere(b + c), ca = onSphere(c + a);
    m.Tri(a, ab, ca);
    m.Tri(b, bc, ab);
    m.Tri(c, ca, bc);
    m.Tri(ab, bc, ca);
  }
  return m.Take();
}

std::vector<MeshVertex> Plane() {
  MeshBuilder m({0, -1, 0});
  m.Quad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f});
  return m.Take();
}

std::vector<MeshVertex> Wedge() {
  MeshBuilder m({0, -0.2f, 0.2f});
  const Vec3 b0{-0.5f, -0.5f, -0.5f}, b1{0.5f, -0.5f, -0.5f}, b2{0.5f, -0.5f, 0.5f}, b3{-0.5f, -0.5f, 0.5f},
      t2{0.5f, 0.5f, 0.5f}, t3{-0.5f, 0.5f, 0.5f};
  m.Quad(b0, b1, b2, b3);  // ground
  m.Quad(b3, b2, t2, t3);  // the high end
  m.Quad(b0, b1, t2, t3);  // the slope
  m.Tri(b1, b2, t2);
  m.Tri(b0, b3, t3);
  return m.Take();
}

// A box with its edges and corners cut at a tenth of the side: a face per
// side, a slanted strip per edge, a small triangle per corner.
std::vector<MeshVertex> Bevel() {
  constexpr float kIn = 0.4f;  // where the cut begins, from the centre
  MeshBuilder m({0, 0, 0});
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    for (float side : {-0.5f, 0.5f}) {
      std::array<Vec3, 4> p;
      const float us[4] = {-kIn, kIn, kIn, -kIn}, vs[4] = {-kIn, -kIn, kIn, kIn};
      for (int k = 0; k < 4; ++k) {
        p[k][axis] = side;
        p[k][u] = us[k];
        p[k][v] = vs[k];
      }
      m.Quad(p[0], p[1], p[2], p[3]);
    }
  }
  // Edges: along axis k, between the faces of axes a and b.
  for (int k = 0; k < 3; ++k) {
    const int a = (k + 1) % 3, b = (k + 2) % 3;
    for (float sa : {-1.0f, 1.0f})
      for (float sb : {-1.0f, 1.0f}) {
        Vec3 p0, p1, p2, p3;
        p0[a] = p1[a] = 0.5f * sa;
        p0[b] = p1[b] = kIn * sb;
        p2[a] = p3[a] = kIn * sa;
        p2[b] = p3[b] = 0.5f * sb;
        p0[k] = p3[k] = -kIn;
        p1[k] = p2[k] = kIn;
        m.Quad(p0, p1, p2, p3);
      }
  }
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f})
      for (float sz : {-1.0f, 1.0f})
        m.Tri({0.5f * sx, kIn * sy, kIn * sz}, {kIn * sx, 0.5f * sy, kIn * sz}, {kIn * sx, kIn * sy, 0.5f * sz});
  return m.Take();
}

// A round column with domed ends: the domes take a fifth of the height each,
// whatever the scale, so a long thin limb keeps its round tips.
std::vector<MeshVertex> Capsule() {
  constexpr float kBody = 0.3f;  // the straight part runs -kBody … kBody
  constexpr int kRings = 3;      // per dome
  MeshBuilder m({0, 0, 0});
  auto at = [](int i, int ring) {
    // ring 0 is the dome's foot, kRings its tip.
    const float a = 0.5f * kPi * static_cast<float>(ring) / kRings;
    const Vec3 r = Ring(i, 0.0f) * std::cos(a);
    return Vec3(r.x, (0.5f - kBody) * std::sin(a), r.z);
  };
  for (int i = 0; i < kRoundSides; ++i) {
    m.Quad(Ring(i, -kBody), Ring(i + 1, -kBody), Ring(i + 1, kBody), Ring(i, kBody));
    for (float side : {-1.0f, 1.0f})
      for (int ring = 0; ring < kRings; ++ring) {
        auto lift = [side](Vec3 p) { return Vec3(p.x, side * (kBody + p.y), p.z); };
        const Vec3 a = lift(at(i, ring)), b = lift(at(i + 1, ring));
        const Vec3 c = lift(at(i + 1, ring + 1)), d = lift(at(i, ring + 1));
        if (ring + 1 == kRings)
          m.Tri(a, b, c);
        else
          m.Quad(a, b, c, d);
      }
  }
  return m.Take();
}

}  // namespace

std::vector<MeshVertex> BuildShapeMesh(Shape shape) {
  switch (shape) {
    case Shape::Box: return Box();
    case Shape::Cylinder: return Cylinder();
    case Shape::Sphere: return Sphere();
    case Shape::Plane: return Plane();
    case Shape::Cone: return Cone();
    case Shape::Wedge: return Wedge();
    case Shape::Bevel: return Bevel();
    case Shape::Capsule: return Capsule();
  }
  return {};
}

}  // namespace eng
