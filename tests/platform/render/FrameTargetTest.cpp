// The frame's buffers: whether the driver made them is asked once it has
// caught up, so the first picture never waits for the answer, and a refusal
// is still told, once, with the size. Needs a GL context (an offscreen window); without a
// display the tests skip.
#ifdef CR_HAVE_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/render/FrameTarget.h"
#include "platform/render/Gl.h"
#include "platform/render/GpuSetup.h"
#include "platform/window/Window.h"
#include "support/Harness.h"
#include "support/SceneWindow.h"

namespace {

TEST(FrameTargetTest, BuffersTheDriverRefusedAreToldOnceItHasCaughtUp) {
  REQUIRE_DISPLAY();
  test::Harness h;
  const auto window = test::HiddenWindow(h.engine());
  GLint most = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &most);

  // Over a few frames (each finished by the driver, as time would), the
  // check comes once, never from Resize itself.
  auto refusals = [](eng::FrameTarget& target, int width, std::string& said) {
    int told = 0;
    EXPECT_NO_THROW(target.Resize(width, 16, 0));
    for (int frame = 0; frame < 4; ++frame) {
      try {
        target.BindForDrawing();
      } catch (const std::runtime_error& e) {
        ++told;
        said = e.what();
      }
      glFinish();
    }
    target.Release();
    return told;
  };
  std::string said;
  eng::FrameTarget good;
  EXPECT_EQ(refusals(good, 64, said), 0) << said;
  eng::FrameTarget tooWide;
  const int width = most + 1;
  EXPECT_EQ(refusals(tooWide, width, said), 1);
  EXPECT_EQ(said.rfind("cannot make a " + std::to_string(width) + "x16 frame buffer", 0), 0u) << said;
  eng::gl::TakeErrors();  // the refused storage raised its own
}

// A half-covered picture (a triangle's slanted edge, so that pixels along it
// hold samples of both colours) through each way of resolving and copying.
std::vector<uint8_t> Edge(eng::FrameTarget& target, std::vector<uint8_t>* screen) {
  constexpr int kSize = 32;
  target.Resize(kSize, kSize, 4);
  eng::gl::Program edge;
  edge.Start("edge", R"(#version 300 es
void main() {
  gl_Position = vec4(gl_VertexID == 1 ? 1.0 : -1.0, gl_VertexID == 2 ? 0.9 : -1.0, 0.0, 1.0);
}
)",
             R"(#version 300 es
precision mediump float;
out vec4 outColor;
void main() { outColor = vec4(1.0, 0.5, 0.25, 1.0); }
)");
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);
  target.BindForDrawing();
  glViewport(0, 0, kSize, kSize);
  glClearColor(0.0f, 0.2f, 0.6f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  edge.Use();
  glBindVertexArray(vao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  target.Resolve(kSize, kSize);
  std::vector<uint8_t> picture = target.ReadPixels(kSize, kSize);
  target.CopyToScreen(kSize, kSize);
  screen->assign(picture.size(), 0);
  glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, screen->data());
  glDeleteVertexArrays(1, &vao);
  edge.Release();
  target.Release();
  return picture;
}

TEST(FrameTargetTest, DrawnResolveAndCopyShowWhatBlitsShow) {
  REQUIRE_DISPLAY();
  test::Harness h;
  const auto window = test::HiddenWindow(h.engine());
  eng::FrameTarget drawn, blitted(false);
  std::vector<uint8_t> drawnScreen, blittedScreen;
  const std::vector<uint8_t> a = Edge(drawn, &drawnScreen);
  if (!drawn.drawsCopies()) GTEST_SKIP() << "this context has no multisampled textures: both blit";
  const std::vector<uint8_t> b = Edge(blitted, &blittedScreen);
  EXPECT_FALSE(blitted.drawsCopies());
  EXPECT_EQ(eng::gl::TakeErrors(), "");
  ASSERT_EQ(drawn.samples(), blitted.samples());
  ASSERT_GT(drawn.samples(), 1);
  ASSERT_EQ(a.size(), b.size());
  int mixed = 0, worst = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    worst = std::max(worst, std::abs(a[i] - b[i]));
    if (i % 4 == 0 && a[i] > 0 && a[i] < 255) ++mixed;
  }
  EXPECT_GT(mixed, 8) << "the edge's pixels mix both colours";
  EXPECT_LE(worst, 1) << "a resolve is the mean of the samples";
  // The screen is read bottom row first, the picture top row first.
  const size_t row = 32 * 4;
  for (size_t y = 0; y < 32; ++y)
    EXPECT_TRUE(std::equal(a.begin() + y * row, a.begin() + (y + 1) * row, drawnScreen.begin() + (31 - y) * row))
        << "row " << y;
  EXPECT_EQ(drawnScreen, blittedScreen);
}

}  // namespace

#endif  // CR_HAVE_WINDOW
