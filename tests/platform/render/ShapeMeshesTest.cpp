// The shapes' meshes: inside the unit box, facets facing out, closed solids
// of the right volume (a missing or inward face shows in the volume).
#ifdef CR_HAVE_WINDOW

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/ShapeMeshes.h"

namespace {

using eng::Shape;
using eng::Vec3;

TEST(ShapeMeshesTest, EveryShapeIsAClosedOutwardFacingSolidInTheUnitBox) {
  const float ring = 0.5f * eng::kRoundSides * 0.25f * std::sin(2 * eng::kPi / eng::kRoundSides);
  const struct {
    Shape shape;
    float volume;     // < 0: not a solid
    float tolerance;  // the 80 facets of the sphere hold 87% of a round one
  } cases[] = {{Shape::Box, 1.0f, 1e-4f},
               {Shape::Cylinder, ring, 1e-4f},
               {Shape::Cone, ring / 3, 1e-4f},
               {Shape::Wedge, 0.5f, 1e-4f},
               {Shape::Sphere, 4.0f / 3 * eng::kPi * 0.125f, 0.15f},
               {Shape::Plane, -1, 0}};
  for (const auto& c : cases) {
    const auto mesh = eng::BuildShapeMesh(c.shape);
    ASSERT_FALSE(mesh.empty());
    ASSERT_EQ(mesh.size() % 3, 0u);
    float volume = 0;
    for (size_t i = 0; i < mesh.size(); i += 3) {
      const Vec3 a = mesh[i].position, b = mesh[i + 1].position, d = mesh[i + 2].position;
      for (const auto& v : {mesh[i], mesh[i + 1], mesh[i + 2]}) {
        EXPECT_LE(std::abs(v.position.x), 0.5f + 1e-5f);
        EXPECT_LE(std::abs(v.position.y), 0.5f + 1e-5f);
        EXPECT_LE(std::abs(v.position.z), 0.5f + 1e-5f);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        EXPECT_EQ(v.normal, mesh[i].normal);  // flat: one normal per facet
      }
      // Wound counter-clockwise around the normal.
      EXPECT_GT(glm::dot(glm::cross(b - a, d - a), mesh[i].normal), 0.0f);
      volume += glm::dot(a, glm::cross(b, d)) / 6.0f;
    }
    if (c.volume > 0)
      EXPECT_NEAR(volume, c.volume, c.volume * c.tolerance) << static_cast<int>(c.shape);
    else
      EXPECT_EQ(mesh[0].normal, Vec3(0, 1, 0));
  }
}

}  // namespace

#endif  // CR_HAVE_WINDOW
