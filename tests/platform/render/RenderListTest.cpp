// The list of live mesh renderers that drawing reads: it follows activation,
// enabling, copies, destruction and scene loads through the frame loop.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Visual.h"
#include "platform/core/RenderList.h"
#include "support/Harness.h"

namespace {

using eng::Visual;

bool Listed(const Visual* m) {
  const auto& list = eng::Engine::Get().GetSystem<eng::RenderList>().meshes();
  return std::find(list.begin(), list.end(), m) != list.end();
}

size_t ListSize() { return eng::Engine::Get().GetSystem<eng::RenderList>().meshes().size(); }

TEST(RenderListTest, HoldsExactlyTheLiveMeshesAsTheyComeAndGo) {
  test::Harness h;
  auto& car = eng::NewObject("car");
  auto& body = car.AddComponent<Visual>();
  auto& wheel = eng::NewObject("wheel", &car).AddComponent<Visual>();
  auto& sign = eng::NewObject("sign").AddComponent<Visual>();
  EXPECT_EQ(ListSize(), 3u);

  // Deactivating a parent takes its whole subtree out; the rest stay valid
  // after the list closes the gaps.
  car.SetOn(false);
  EXPECT_FALSE(Listed(&body));
  EXPECT_FALSE(Listed(&wheel));
  EXPECT_TRUE(Listed(&sign));
  car.SetOn(true);
  EXPECT_TRUE(Listed(&body) && Listed(&wheel) && Listed(&sign));

  sign.SetEnabled(false);
  EXPECT_FALSE(Listed(&sign));
  EXPECT_EQ(ListSize(), 2u);

  // A copy is listed on its own, even though it was copied from a listed one.
  auto& copy = eng::Duplicate(car);
  auto* copyBody = copy.GetComponent<Visual>();
  EXPECT_TRUE(Listed(copyBody));
  EXPECT_EQ(ListSize(), 4u);

  // Destroyed: still listed (and flagged) until the end of the frame.
  eng::Destroy(car);
  EXPECT_TRUE(body.destroyed());
  h.Frames(1);
  EXPECT_EQ(ListSize(), 2u);
  EXPECT_TRUE(Listed(copyBody));
}

TEST(RenderListTest, ASceneLoadReplacesTheMeshes) {
  test::Harness h;
  h.engine().RegisterScene(0, [] {
    for (int i = 0; i < 3; ++i) eng::NewObject("m").AddComponent<Visual>();
  });
  h.engine().LoadScene(0);
  h.Frames(1);
  EXPECT_EQ(ListSize(), 3u);
  h.engine().LoadScene(0);
  h.Frames(1);
  EXPECT_EQ(ListSize(), 3u);
  for (const Visual* m : h.engine().GetSystem<eng::RenderList>().meshes()) EXPECT_FALSE(m->destroyed());
}

}  // namespace
