// The race scene of the fixture track, for a returning player, drawn in an
// offscreen window: the set-up of the tests that look at screens' pixels.
#pragma once

#ifdef CR_HAVE_WINDOW

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/render/Renderer.h"
#include "platform/window/Window.h"
#include "support/FixtureTrack.h"
#include "support/Harness.h"

namespace test {

class SceneWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
      GTEST_SKIP() << "no display: run under scripts/with-display";
    h = std::make_unique<Harness>(FixtureRace());
    eng::WindowOptions wo;
    wo.offscreen = true;
    window = std::make_unique<eng::Window>(h->engine(), wo);
    window->Use(std::make_unique<eng::Renderer>(h->engine()));
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) window->Frame();
  }
  std::unique_ptr<Harness> h;
  std::unique_ptr<eng::Window> window;
};

}  // namespace test

#endif
