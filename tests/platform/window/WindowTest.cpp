// The window's side of input: what GLFW reports becomes the engine's pointer
// events (in framebuffer pixels), keys and typed text; losing focus calls
// the game's hook and ends a press that can no longer be released.
#ifdef CR_HAVE_WINDOW

#include <gtest/gtest.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Gl.h"
#include "platform/window/Window.h"
#include "support/Harness.h"
#include "support/SceneWindow.h"

namespace {

using eng::Key;
using eng::PointerPhase;
using eng::Vec2;

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_DISPLAY();
    window = test::OffscreenWindow(h.engine());  // a hidden 64 × 64 window drawing 540 × 960 pixels
  }
  const eng::InputState& input() { return h.engine().input; }

  test::Harness h;
  std::unique_ptr<eng::Window> window;
};

TEST_F(WindowTest, APressDragAndReleaseArriveInFramebufferPixels) {
  window->OnCursor({10, 10});  // moving without a press is no pointer event
  window->OnMouseButton(true, {16, 48});
  window->OnCursor({32, 32});
  window->OnMouseButton(false, {32, 32});
  window->OnMouseButton(false, {32, 32});  // a second release is dropped
  window->Frame();
  const auto& events = input().pointerEvents();
  ASSERT_EQ(events.size(), 3u);
  const PointerPhase phases[] = {PointerPhase::Down, PointerPhase::Move, PointerPhase::Up};
  const Vec2 at[] = {{135, 720}, {270, 480}, {270, 480}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(events[i].phase, phases[i]) << i;
    EXPECT_FLOAT_EQ(events[i].screen.x, at[i].x) << i;
    EXPECT_FLOAT_EQ(events[i].screen.y, at[i].y) << i;
  }
  EXPECT_EQ(input().screenSize, Vec2(540, 960));
}

TEST_F(WindowTest, KeysMapToTheEngineKeysAndOnlyBackspaceRepeats) {
  const struct {
    int glfwKey;
    Key key;
  } keys[] = {{GLFW_KEY_ESCAPE, Key::Escape},  {GLFW_KEY_SPACE, Key::Space},         {GLFW_KEY_ENTER, Key::Enter},
              {GLFW_KEY_KP_ENTER, Key::Enter}, {GLFW_KEY_BACKSPACE, Key::Backspace}, {GLFW_KEY_LEFT, Key::Left}};
  for (const auto& k : keys) {
    window->OnKey(k.glfwKey, GLFW_PRESS);
    window->Frame();
    EXPECT_TRUE(input().WentDown(k.key)) << k.glfwKey;
    window->OnKey(k.glfwKey, GLFW_RELEASE);
    window->Frame();
    EXPECT_TRUE(input().WentUp(k.key)) << k.glfwKey;
    EXPECT_FALSE(input().IsHeld(k.key)) << k.glfwKey;
  }
  // Held down: the back key fires once, Backspace keeps deleting.
  window->OnKey(GLFW_KEY_ESCAPE, GLFW_PRESS);
  window->OnKey(GLFW_KEY_BACKSPACE, GLFW_PRESS);
  window->Frame();
  window->OnKey(GLFW_KEY_ESCAPE, GLFW_REPEAT);
  window->OnKey(GLFW_KEY_BACKSPACE, GLFW_REPEAT);
  window->Frame();
  EXPECT_FALSE(input().WentDown(Key::Escape));
  EXPECT_TRUE(input().IsHeld(Key::Escape));
  EXPECT_TRUE(input().WentDown(Key::Backspace));
}

TEST_F(WindowTest, TypedCharactersArriveAsUtf8) {
  for (uint32_t cp : {0x61u, 0xE9u, 0x08u, 0x20ACu, 0x1F600u, 0x7Fu}) window->OnChar(cp);
  window->Frame();
  EXPECT_EQ(input().text(), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
}

TEST_F(WindowTest, LosingFocusCallsTheHookOnceAndEndsTheOpenPress) {
  int lost = 0, gained = 0;
  window->onFocusLost = [&] { ++lost; };
  window->onFocusGained = [&] { ++gained; };
  window->OnMouseButton(true, {32, 32});
  window->OnFocus(false);
  window->OnFocus(false);
  window->OnMouseButton(false, {32, 32});  // already ended
  window->Frame();
  EXPECT_EQ(lost, 1);
  const auto& events = input().pointerEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].phase, PointerPhase::Up);
  window->OnFocus(true);
  EXPECT_EQ(gained, 1);
}

// A window on screen: frames reach the screen without GL errors and --stats
// says when the first one did, then prints its line once a second. The frame rate itself is the pacer's
// (FramePacerTest), which needs no real clock.
TEST(ShownWindowTest, FramesReachTheScreenAndPrintStats) {
  REQUIRE_DISPLAY();
  test::Harness h;
  h.engine().app.SetFrameRateGoal(60);
  eng::WindowOptions options;
  options.printStats = true;
  eng::Window window(h.engine(), options);
  window.Use(std::make_unique<eng::Renderer>(h.engine()));
  testing::internal::CaptureStdout();
  // Paced at 60 a second, the line comes after about 60 frames; a loaded
  // machine draws fewer a second, so it comes sooner by count.
  std::string out;
  for (int frames = 0; frames < 600 && out.find(" draw calls") == std::string::npos; ++frames) {
    ASSERT_TRUE(window.Frame());
    if (frames % 30 == 29) {
      out += testing::internal::GetCapturedStdout();
      testing::internal::CaptureStdout();
    }
  }
  out += testing::internal::GetCapturedStdout();
  EXPECT_EQ(eng::gl::TakeErrors(), "");
  EXPECT_NE(out.find(" fps | frame "), std::string::npos) << out;
  EXPECT_NE(out.find(" draw calls"), std::string::npos) << out;
  const std::string shown = "stats: first frame presented ";
  EXPECT_EQ(out.find(shown), 0u) << out;
  const size_t end = out.find(" ms after start\n");
  ASSERT_NE(end, std::string::npos) << out;
  const std::string ms = out.substr(shown.size(), end - shown.size());
  EXPECT_FALSE(ms.empty()) << out;
  EXPECT_EQ(ms.find_first_not_of("0123456789"), std::string::npos) << out;
  EXPECT_EQ(out.find("first frame", end), std::string::npos) << out;

  h.engine().app.Quit();
  EXPECT_FALSE(window.Frame());
}

}  // namespace

#endif  // CR_HAVE_WINDOW
