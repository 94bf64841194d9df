// Debug drawing and the traffic lights' lamps on real pixels: sketch balls
// and lines show through the scene, and a lamp is bright while shown and
// dark while hidden. Without a display the tests skip.
#ifdef CR_HAVE_WINDOW

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "content/TrackLibrary.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Sketch.h"
#include "platform/core/Visual.h"
#include "platform/render/Gl.h"
#include "platform/render/Renderer.h"
#include "platform/window/Window.h"
#include "support/Harness.h"
#include "support/SceneWindow.h"
#include "track/LightTrafficController.h"
#include "track/RoadController.h"
#include "track/RoadType.h"

namespace {

using eng::Vec3;
using eng::Vec4;

class SketchRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (test::HaveDisplay()) window = test::OffscreenWindow(h.engine());
  }
  // Colour at a pixel (origin top left), 0 … 1, after `frames` frames.
  struct Picture {
    int width, height;
    std::vector<uint8_t> rgba;
    Vec3 At(int x, int y) const {
      const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
      return Vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
    }
  };
  Picture Render(int frames = 1) {
    for (int i = 0; i < frames; ++i) window->Frame();
    Picture p{static_cast<int>(window->framebufferSize().x), static_cast<int>(window->framebufferSize().y),
              window->ReadPixels()};
    EXPECT_EQ(eng::gl::TakeErrors(), "");
    return p;
  }
  void AddCamera(Vec3 position, Vec3 target) {
    auto& o = eng::NewObject("camera");
    o.SetPosition(position);
    o.SetRotation(glm::quatLookAtLH(glm::normalize(target - position), Vec3(0, 1, 0)));
    o.AddComponent<eng::Camera>().clearColor = {0, 0, 0, 1};
  }
  // Pixels of the centre column that `pick` likes.
  template <class Pick>
  int CentreColumn(const Picture& p, Pick pick) const {
    int n = 0;
    for (int y = 0; y < p.height; ++y) n += pick(p.At(p.width / 2, y)) ? 1 : 0;
    return n;
  }

  test::Harness h;
  std::unique_ptr<eng::Window> window;
};

TEST_F(SketchRenderTest, BallsAndLinesShowThroughTheSceneUntilTheSketchIsCleared) {
  REQUIRE_DISPLAY();
  AddCamera({0, 0, -6}, {0, 0, 0});
  // A grey wall between the camera and the sketch.
  auto& wall = eng::NewObject("wall").AddComponent<eng::Visual>();
  wall.size = {8, 8, 0.2f};
  wall.color = {0.5f, 0.5f, 0.5f, 1};
  wall.node().SetPosition({0, 0, -2});
  eng::Sketch& sketch = h.engine().GetSystem<eng::Sketch>();
  sketch.SetColour({1, 0, 1, 1});
  sketch.DrawBall({0, 0, 2}, 0.5f);
  sketch.SetColour({0, 1, 1, 1});
  sketch.DrawLine({-3, -1.5f, 2}, {3, -1.5f, 2});

  Picture p = Render();
  const Vec3 ball = p.At(p.width / 2, p.height / 2);
  EXPECT_LT(glm::length(ball - Vec3(1, 0, 1)), 0.05f) << ball.r << " " << ball.g << " " << ball.b;
  const int cyan = CentreColumn(p, [](Vec3 c) { return c.r < 0.1f && c.g > 0.9f && c.b > 0.9f; });
  EXPECT_GT(cyan, 0);
  EXPECT_LT(cyan, 12);  // a thin line

  sketch.Clear();
  p = Render();
  const Vec3 behind = p.At(p.width / 2, p.height / 2);
  EXPECT_LT(std::abs(behind.r - behind.g), 0.05f);  // the grey wall again
}

TEST_F(SketchRenderTest, ALampIsBrightWhileShownAndDarkWhileHidden) {
  REQUIRE_DISPLAY();
  const RoadController* crossing = content::TrackLibrary::Shared().Road(
      static_cast<RoadType>(RoadTypeFromName("RoadCross1Land")));
  ASSERT_TRUE(crossing);
  const eng::Node* pole = crossing->node().FindDescendant("TrafficLight0");
  ASSERT_TRUE(pole);
  eng::Node& light = eng::Duplicate(*pole, nullptr);
  light.SetPlacement({0, 0, 0}, eng::IdentityQuat());
  auto* controller = light.GetComponent<LightTrafficController>();
  AddCamera({0, 2.1f, -1.6f}, {0, 2.1f, 0});

  auto red = [](Vec3 c) { return c.r > 0.8f && c.g < 0.4f && c.b < 0.4f; };
  auto green = [](Vec3 c) { return c.g > 0.8f && c.r < 0.5f && c.b < 0.6f; };
  // The first frame starts the cycle: green goes out, red (and yellow, as
  // built) stay lit.
  Picture p = Render();
  EXPECT_GT(CentreColumn(p, red), 5);
  EXPECT_EQ(CentreColumn(p, green), 0);
  controller->red->SetOn(false);
  controller->green->SetOn(true);
  p = Render();
  EXPECT_EQ(CentreColumn(p, red), 0);
  EXPECT_GT(CentreColumn(p, green), 5);
}

}  // namespace

#endif
