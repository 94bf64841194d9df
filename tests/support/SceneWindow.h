// Offscreen windows, and the race scene of the fixture track for a returning
// player drawn in one: the set-up of the tests that look at pixels.
#pragma once

#ifdef CR_HAVE_WINDOW

#include <gtest/gtest.h>

#include <memory>

#include "platform/render/Renderer.h"
#include "platform/window/Window.h"
#include "support/Display.h"
#include "support/FixtureTrack.h"
#include "support/Harness.h"

namespace test {

// A hidden window that only holds a GL context, for tests of the GL layer
// below the renderer.
inline std::unique_ptr<eng::Window> HiddenWindow(eng::Engine& engine, eng::WindowOptions options = {}) {
  options.offscreen = true;
  return std::make_unique<eng::Window>(engine, options);
}

// A hidden window drawing `engine`'s frames at the options' size (540 × 960
// unless they say otherwise) with the game's renderer.
inline std::unique_ptr<eng::Window> OffscreenWindow(eng::Engine& engine, eng::WindowOptions options = {}) {
  auto window = HiddenWindow(engine, options);
  window->Use(std::make_unique<eng::Renderer>(engine));
  return window;
}

class SceneWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_DISPLAY();
    h = std::make_unique<Harness>(FixtureRace());
    window = OffscreenWindow(h->engine());
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) window->Frame();
  }
  std::unique_ptr<Harness> h;
  std::unique_ptr<eng::Window> window;
};

}  // namespace test

#endif
