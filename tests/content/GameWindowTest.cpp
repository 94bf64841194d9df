// The game in a real window under Mesa: the menu, the run button under a
// mouse, the result screen. Loose checks of colours where things should be.
#ifdef CR_HAVE_WINDOW

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "content/FocusPause.h"
#include "platform/core/Camera.h"
#include "platform/core/Visual.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISystem.h"
#include "platform/window/Window.h"
#include "profile/TimePlay.h"
#include "race/GameManager.h"
#include "support/Display.h"
#include "support/FixtureTrack.h"
#include "support/Harness.h"
#include "support/Projection.h"
#include "track/CarController.h"
#include "track/RoadController.h"

namespace {

class GameWindowTest : public ::testing::Test {
 protected:
  // A shown window's frames are fixed 1/60 s too, so a count of frames is
  // the same stretch of play however busy the machine is.
  void Open(bool offscreen, bool shippedLevels = false) {
    test::Harness::Options o;
    o.loadRaceScene = true;
    if (!shippedLevels) o.track = test::FixtureTrack();
    o.returningPlayer = "Rowan";
    h = std::make_unique<test::Harness>(o);
    eng::WindowOptions wo;
    wo.offscreen = offscreen;
    wo.fixedFrames = true;
    window = std::make_unique<eng::Window>(h->engine(), wo);
    window->Use(std::make_unique<eng::Renderer>(h->engine()));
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
  REQUIRE_DISPLAY();
  Open(true);
  Frames(3);
  const auto pixels = window->ReadPixels();
  std::set<uint32_t> colours;
  for (size_t i = 0; i < pixels.size(); i += 4 * 97)
    colours.insert(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
  EXPECT_GT(colours.size(), 20u);  // not blank
  // Below the caption, inside the button's rounded body.
  const eng::Rect r = h->Get("BtnStart").GetComponent<eng::UIRect>()->CanvasRect();
  const eng::Vec2 at = eng::Canvas::CanvasToScreen({r.center().x, r.min.y + r.size().y * 0.12f},
                                                   window->framebufferSize());
  const eng::Vec3 play = Pixel(pixels, static_cast<int>(at.x), static_cast<int>(at.y));
  EXPECT_GT(play.g, play.r + 0.25f);
  EXPECT_GT(play.g, play.b + 0.2f);
  EXPECT_LT(window->stats().render.drawCalls, 100);
}

// A window on screen (a suite named Shown…Window…: ctest never runs two at once,
// since a new window takes the focus, and with it the press, from the last).
class ShownGameWindowTest : public GameWindowTest {};

TEST_F(ShownGameWindowTest, AMousePressOnTheRunButtonRunsAndReleasingStops) {
  REQUIRE_DISPLAY();
  Open(false);
  Frames(2);
  Mouse("BtnStart", true);
  Frames(1);
  Mouse("BtnStart", false);
  // Fly-in and countdown: 3 s and 3 s of frames.
  for (int i = 0; i < 1200 && !h->Get("BtnControll").isLive(); ++i) Frames(1);
  ASSERT_TRUE(h->Get("BtnControll").isLive());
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
  REQUIRE_DISPLAY();
  Open(true);
  Frames(1);
  h->Click("BtnStart");
  Frames(60 * 7);
  GameManager& gm = *GameManager::instance;
  CharMovement& player = *gm.listPlayer[0];
  player.node().SetPosition(gm.listRoadMap.back()->winPoint->position());
  Frames(60 * 5);
  ASSERT_TRUE(h->Get("PanelEnd").isLive());
  const auto pixels = window->ReadPixels();
  const eng::Vec2 screen = window->framebufferSize();
  int rowsWithText = 0;
  for (const RankRow& rank : gm.listRank) {
    if (!rank.row->isLive()) continue;
    const eng::Rect r = rank.row->GetComponent<eng::UIRect>()->CanvasRect();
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

TEST_F(GameWindowTest, LosingTheWindowsFocusPausesARunningRace) {
  REQUIRE_DISPLAY();
  Open(true);
  window->onFocusLost = [this] { content::PauseOnFocusLost(h->engine()); };
  Frames(1);
  window->OnFocus(false);  // in the menu: nothing to pause
  Frames(2);
  EXPECT_EQ(h->engine().clock.gameTimeScale(), 1.0f);
  window->OnFocus(true);
  h->Click("BtnStart");
  Frames(60 * 7);
  ASSERT_TRUE(h->Get("BtnControll").isLive());
  window->OnFocus(false);
  Frames(2);
  EXPECT_EQ(h->engine().clock.gameTimeScale(), 0.0f);
  EXPECT_TRUE(h->Get("PanelSetting").isLive());
}

using test::Project;

TEST_F(GameWindowTest, ARaceShowsTheRoadTheRunnerAndTheCarsWhereTheCameraPutsThem) {
  REQUIRE_DISPLAY();
  Open(true, true);
  h->store().WriteInt("level", 1);
  Frames(1);
  h->Click("BtnStart");
  Frames(60 * 9);
  GameManager& gm = *GameManager::instance;
  ASSERT_TRUE(gm.btnControll->isOn());
  const eng::Vec2 screen = window->framebufferSize();
  bool front = false;
  auto inView = [&](const eng::Node& car) {
    const eng::Vec2 at = Project(*gm.raceCamera, car.position() + eng::Vec3(0, 0.3f, 0), screen, &front);
    return front && at.x >= 20 && at.y >= 300 && at.x <= screen.x - 20 && at.y <= screen.y * 0.7f;
  };
  // The seed puts each lane's cars somewhere along it: wait, undrawn, for one
  // in view (a lane loops in under ten seconds), then draw that frame.
  auto anyInView = [&] {
    for (eng::Node* car : h->engine().AllTagged("Car"))
      if (inView(*car)) return true;
    return false;
  };
  for (int i = 0; i < 60 * 10 && !anyInView(); ++i) h->Frames(1);
  Frames(1);
  const auto pixels = window->ReadPixels();
  auto colour = [&](eng::Vec2 p) { return Pixel(pixels, static_cast<int>(p.x), static_cast<int>(p.y)); };

  // The player's shirt, blue, at its chest.
  const eng::Vec2 chest = Project(*gm.raceCamera, gm.character->node().position() + eng::Vec3(0, 0.62f, 0), screen,
                                  &front);
  ASSERT_TRUE(front);
  const eng::Vec3 shirt = colour(chest);
  EXPECT_GT(shirt.b, shirt.r + 0.2f) << shirt.r << " " << shirt.g << " " << shirt.b;

  // Asphalt: grey, dark, on the screen somewhere ahead of the runner.
  int asphalt = 0;
  for (int y = static_cast<int>(screen.y * 0.2f); y < static_cast<int>(screen.y * 0.6f); y += 4)
    for (int x = 0; x < static_cast<int>(screen.x); x += 4) {
      const eng::Vec3 c = Pixel(pixels, x, y);
      const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
      if (hi < 0.35f && hi - lo < 0.06f) ++asphalt;
    }
  EXPECT_GT(asphalt, 200);

  // Every car in view shows a colour of its own model where it is.
  int carsSeen = 0, carsMatching = 0;
  for (eng::Node* car : h->engine().AllTagged("Car")) {
    if (!inView(*car)) continue;
    const eng::Vec2 at = Project(*gm.raceCamera, car->position() + eng::Vec3(0, 0.3f, 0), screen, &front);
    std::vector<eng::Visual*> parts;
    const eng::Node* root = car;
    while (root->parent() && !root->GetComponent<CarController>()) root = root->parent();
    root->GetComponentsBelow(parts);
    ++carsSeen;
    const eng::Vec3 c = colour(at);
    for (const auto* part : parts) {
      const eng::Vec3 want(part->color);
      // Lit or shaded, the same hue: the colour is a scaled copy of the part's.
      const float scale = glm::length(c) / std::max(glm::length(want), 1e-3f);
      if (glm::length(c - want * scale) < 0.12f * std::max(1.0f, scale)) {
        ++carsMatching;
        break;
      }
    }
  }
  EXPECT_GT(carsSeen, 0);
  EXPECT_GE(carsMatching * 2, carsSeen) << carsMatching << " of " << carsSeen;
  EXPECT_LT(window->stats().render.drawCalls, 100);
  if (const char* out = std::getenv("CR_RENDER_TEST_OUT")) window->Screenshot(std::string(out) + "/race.png", 1);
}

TEST_F(GameWindowTest, UnderTheOverpassTheDeckTurnsSeeThroughSoThePlayerStaysInView) {
  REQUIRE_DISPLAY();
  Open(true, true);
  h->store().WriteInt("level", 9);  // the overpass level: its fifth segment passes under a bridge
  Frames(1);
  h->Click("BtnStart");
  Frames(60 * 9);
  GameManager& gm = *GameManager::instance;
  RoadController* bridge = nullptr;
  for (const auto& road : gm.listRoadMap)
    if (road && road->roadType == RoadType::RoadUnderBridge) bridge = road.get();
  ASSERT_NE(bridge, nullptr);
  // The runner stands right under the deck, the camera behind and above it;
  // the traffic stands still, so nothing knocks it down meanwhile.
  h->engine().clock.SetGameTimeScale(0.0f);
  eng::Node& runner = gm.character->node();
  runner.SetPosition({runner.position().x, 0.0f, bridge->node().position().z});
  // The deck fades in about 0.15 s of real time (the game's clock stands still).
  Frames(12);
  const auto pixels = window->ReadPixels();
  bool front = false;
  const eng::Vec2 chest = Project(*gm.raceCamera, runner.position() + eng::Vec3(0, 0.62f, 0), window->framebufferSize(),
                                  &front);
  ASSERT_TRUE(front);
  const eng::Vec3 shirt = Pixel(pixels, static_cast<int>(chest.x), static_cast<int>(chest.y));
  // The shirt's blue shows through the grey deck.
  EXPECT_GT(shirt.b, shirt.r + 0.12f) << shirt.r << " " << shirt.g << " " << shirt.b;
  if (const char* out = std::getenv("CR_RENDER_TEST_OUT")) window->Screenshot(std::string(out) + "/overpass.png", 1);
}

}  // namespace

#endif
