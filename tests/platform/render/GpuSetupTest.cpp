// Programs built in the background: starting one never throws, whatever its
// sources hold; the first use tells what failed, naming the program and the
// stage, and a good program finds its uniforms. Needs a GL context (an
// offscreen window); without a display the tests skip.
#ifdef CR_HAVE_WINDOW

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/render/GpuSetup.h"
#include "platform/window/Window.h"
#include "support/Harness.h"
#include "support/SceneWindow.h"

namespace {

constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
uniform vec2 uShift;
out vec2 vAt;
void main() { vAt = aCorner; gl_Position = vec4(aCorner + uShift, 0.0, 1.0); }
)";
constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vAt;
uniform vec4 uTint;
out vec4 color;
void main() { color = uTint * vec4(vAt, 1.0, 1.0); }
)";
// Each stage compiles alone, but the fragment's input is not what the vertex
// stage gives out: only the link fails.
constexpr const char* kMismatchedFragment = R"(#version 300 es
precision mediump float;
in vec3 vAt;
out vec4 color;
void main() { color = vec4(vAt, 1.0); }
)";
constexpr const char* kBroken = "#version 300 es\nvoid main() { this is not GLSL }\n";

class GpuSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_DISPLAY();
    window = test::HiddenWindow(h.engine());
  }
  void TearDown() override {
    if (window) program.Release();
  }
  test::Harness h;
  std::unique_ptr<eng::Window> window;
  eng::gl::Program program;
};

TEST_F(GpuSetupTest, AGoodProgramFindsItsUniformsAtItsFirstUse) {
  GLint shift = -7, tint = -7, missing = -7;
  program.Start("quad", kVertex, kFragment, {{&shift, "uShift"}, {&tint, "uTint"}, {&missing, "uNothing"}});
  EXPECT_TRUE(program.started());
  EXPECT_EQ(shift, -7) << "nothing is asked of the driver before the first use";
  program.Use();
  EXPECT_GE(shift, 0);
  EXPECT_GE(tint, 0);
  EXPECT_NE(shift, tint);
  EXPECT_EQ(missing, -1);
  GLint bound = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &bound);
  EXPECT_NE(bound, 0);
  program.Use();  // later uses only bind it
  EXPECT_EQ(eng::gl::TakeErrors(), "");
}

TEST_F(GpuSetupTest, AFailedBuildIsToldAtTheFirstUseWithTheStageThatFailed) {
  struct Case {
    const char* vertex;
    const char* fragment;
    std::string says;
  };
  for (const Case& c : {Case{kBroken, kFragment, "shader sample (vertex) does not compile"},
                        Case{kVertex, kBroken, "shader sample (fragment) does not compile"},
                        Case{kVertex, kMismatchedFragment, "shader sample does not link"}}) {
    EXPECT_NO_THROW(program.Start("sample", c.vertex, c.fragment)) << c.says;
    try {
      program.Use();
      ADD_FAILURE() << "no error for: " << c.says;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.says, 0), 0u) << e.what();
    }
    program.Release();
    EXPECT_FALSE(program.started());
  }
  EXPECT_EQ(eng::gl::TakeErrors(), "");
}

}  // namespace

#endif  // CR_HAVE_WINDOW
