// The game in a real window under Mesa: the menu, the run button under a
// mouse, the result screen. Loose checks of colours where things should be.
#ifdef CR_HAVE_WINDOW

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISystem.h"
#include "platform/window/Window.h"
#include "profile/TimePlay.h"
#include "race/GameManager.h"
#include "support/FixtureTrack.h"
#include "support/Harness.h"
#include "track/RoadController.h"

namespace {

bool HaveDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

class GameWindowTest : public ::testing::Test {
 protected:
  void Open(bool offscreen) {
    TimePlay::instance.reset();
    test::Harness::Options o;
    o.loadRaceScene = true;
    o.track = test::FixtureTrack();
    h = std::make_unique<test::Harness>(o);
    h->store().SetInt("_FirstTime", 0);
    h->store().SetInt("showTut", 1);
    h->store().SetString("name", "Rowan");
    eng::WindowOptions wo;
    wo.offscreen = offscreen;
    window = std::make_unique<eng::Window>(h->engine(), wo);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) window->Frame();
  }
  eng::Vec3 Pixel(const std::vector<uint8_t>& rgba, int x, int y) {
    const int w = static_cast<int>(window->framebufferSize().x);
    const size_t i = (static_cast<size_t>(y) * w + x) * 4;
    return eng::Vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
  }
  // Clicks a control through the window, as the mouse would.
  void Mouse(const std::string& control, bool down) {
    const eng::Vec2 at = eng::UISystem::ScreenCenter(h->Get(control));
    window->OnCursor(at);
    window->OnMouseButton(down, at);
  }
  std::unique_ptr<test::Harness> h;
  std::unique_ptr<eng::Window> window;
};

TEST_F(GameWindowTest, TheMenuIsDrawnWithItsGreenPlayButton) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display: run under scripts/with-display";
  Open(true);
  Frames(3);
  const auto pixels = window->ReadPixels();
  std::set<uint32_t> colours;
  for (size_t i = 0; i < pixels.size(); i += 4 * 97)
    colours.insert(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
  EXPECT_GT(colours.size(), 20u);  // not blank
  // Beside the caption, inside the button's rounded body.
  const eng::Rect r = h->Get("BtnStart").GetComponent<eng::UIRect>()->CanvasRect();
  const eng::Vec2 at = eng::Canvas::CanvasToScreen({r.min.x + r.size().x * 0.12f, r.center().y}, window->framebufferSize());
  const eng::Vec3 play = Pixel(pixels, static_cast<int>(at.x), static_cast<int>(at.y));
  EXPECT_GT(play.g, play.r + 0.25f);
  EXPECT_GT(play.g, play.b + 0.2f);
  EXPECT_LT(window->stats().render.drawCalls, 100);
}

TEST_F(GameWindowTest, AMousePressOnTheRunButtonRunsAndReleasingStops) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display: run under scripts/with-display";
  Open(false);
  Frames(2);
  Mouse("BtnStart", true);
  Frames(1);
  Mouse("BtnStart", false);
  // Fly-in and countdown, in real time in a real window.
  for (int i = 0; i < 1200 && !h->Get("BtnControll").activeInHierarchy(); ++i) Frames(1);
  ASSERT_TRUE(h->Get("BtnControll").activeInHierarchy());
  CharMovement& player = *GameManager::instance->character;
  Mouse("BtnControll", true);
  Frames(30);
  EXPECT_EQ(player.charState, CharState::MOVE);
  const float ran = player.distanceTravelled;
  EXPECT_GT(ran, 0.1f);
  Mouse("BtnControll", false);
  Frames(2);
  EXPECT_EQ(player.charState, CharState::STOP);
  Frames(20);
  EXPECT_NEAR(player.distanceTravelled, ran, 0.15f);
}

TEST_F(GameWindowTest, TheResultScreenShowsItsRowsWithText) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display: run under scripts/with-display";
  Open(true);
  Frames(1);
  h->Click("BtnStart");
  Frames(60 * 7);
  GameManager& gm = *GameManager::instance;
  CharMovement& player = *gm.listPlayer[0];
  player.gameObject().SetPosition(gm.listRoadMap.back()->winPoint->position());
  Frames(60 * 5);
  ASSERT_TRUE(h->Get("PanelEnd").activeInHierarchy());
  const auto pixels = window->ReadPixels();
  const eng::Vec2 screen = window->framebufferSize();
  int rowsWithText = 0;
  for (const auto& row : gm.listRank) {
    if (!row->activeInHierarchy()) continue;
    const eng::Rect r = row->GetComponent<eng::UIRect>()->CanvasRect();
    const eng::Vec2 a = eng::Canvas::CanvasToScreen(r.min, screen), b = eng::Canvas::CanvasToScreen(r.max, screen);
    int dark = 0;
    for (int y = static_cast<int>(std::min(a.y, b.y)); y < static_cast<int>(std::max(a.y, b.y)); ++y)
      for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
        const eng::Vec3 c = Pixel(pixels, x, y);
        if (c.r + c.g + c.b < 0.6f) ++dark;
      }
    if (dark > 30) ++rowsWithText;
  }
  EXPECT_EQ(rowsWithText, 2);  // the player and the bot
}

}  // namespace

#endif
