// The frame's buffers: whether the driver made them is asked once it has
// caught up, so the first picture never waits for the answer, and a refusal
// is still told, once, with the size. Needs a GL context (an offscreen window); without a
// display the tests skip.
#ifdef CR_HAVE_WINDOW

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/render/FrameTarget.h"
#include "platform/render/Gl.h"
#include "platform/window/Window.h"
#include "support/Harness.h"

namespace {

TEST(FrameTargetTest, BuffersTheDriverRefusedAreToldOnceItHasCaughtUp) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    GTEST_SKIP() << "no display: run the tests under scripts/with-display";
  test::Harness h;
  eng::WindowOptions options;
  options.offscreen = true;
  eng::Window window(h.engine(), options);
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

}  // namespace

#endif  // CR_HAVE_WINDOW
