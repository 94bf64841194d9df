// The shop drawn in a real window under Mesa: the preview model stands in the
// open band above the tabs, in the player's colours, over the race view; the
// cards show their icons and price badges. Set CR_SHOP_PICTURES to a folder
// to keep the pictures.
#ifdef CR_HAVE_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"
#include "platform/render/Renderer.h"
#include "platform/window/Window.h"
#include "support/FixtureTrack.h"
#include "support/Harness.h"
#include "support/SceneWindow.h"

namespace {

class ShopWindowTest : public test::SceneWindowTest {
 protected:
  void Click(const std::string& name) {
    h->Click(name);
    Frames(2);
  }
  eng::Vec3 Pixel(const std::vector<uint8_t>& rgba, eng::Vec2 at) {
    const int w = static_cast<int>(window->framebufferSize().x);
    const size_t i = (static_cast<size_t>(at.y) * w + static_cast<size_t>(at.x)) * 4;
    return eng::Vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
  }
  eng::Vec2 ScreenOf(const std::string& control, eng::Vec2 within = {0.5f, 0.5f}) {
    const eng::Rect r = h->Get(control).GetComponent<eng::UIRect>()->CanvasRect();
    return eng::Canvas::CanvasToScreen(r.min + r.size() * within, window->framebufferSize());
  }
  void Keep(const std::string& name) {
    if (const char* dir = std::getenv("CR_SHOP_PICTURES"))
      window->Screenshot(std::string(dir) + "/" + name + ".png", 0);
  }
};

TEST_F(ShopWindowTest, ThePreviewStandsAboveTheTabsInThePlayersColourAndTheCardsShowTheirLooks) {
  h->store().WriteInt("coin", 5000);
  Frames(2);
  Click("BtnShop");
  Frames(30);
  Keep("shop-clothes");
  auto pixels = window->ReadPixels();
  // Somewhere in the open band between the top bar and the tabs, the
  // preview's blue body (the first colour) is drawn.
  const eng::Vec2 top = ScreenOf("ShopTopBar", {0.5f, 0.0f}), tabs = ScreenOf("TabClothes", {0.5f, 1.0f});
  int blue = 0;
  const int w = static_cast<int>(window->framebufferSize().x);
  for (int y = static_cast<int>(top.y) + 4; y < static_cast<int>(tabs.y) - 4; y += 2)
    for (int x = w / 4; x < 3 * w / 4; x += 2) {
      const eng::Vec3 c = Pixel(pixels, {static_cast<float>(x), static_cast<float>(y)});
      if (c.b > c.r + 0.35f && c.b > c.g + 0.1f) ++blue;
    }
  EXPECT_GT(blue, 40);
  // The tracksuit card: its red shirt in the icon, its dark price badge.
  const eng::Vec3 shirt = Pixel(pixels, ScreenOf("Shop_c1", {0.5f, 0.6f}));
  EXPECT_GT(shirt.r, shirt.b + 0.3f) << shirt.r << " " << shirt.g << " " << shirt.b;
  const eng::Vec3 badge = Pixel(pixels, ScreenOf("Shop_c1", {0.7f, 0.13f}));
  EXPECT_LT(badge.r + badge.g + badge.b, 0.9f);

  // Bought, the outfit is on the preview: red where blue was.
  Click("Shop_c1");
  Frames(10);
  Keep("shop-tracksuit");
  Click("TabHat");
  Click("Shop_h6");
  Click("TabGlass");
  Click("Shop_g3");
  Click("TabFace");
  Click("Shop_f3");
  Frames(20);
  Keep("shop-dressed");
  pixels = window->ReadPixels();
  int red = 0;
  for (int y = static_cast<int>(top.y) + 4; y < static_cast<int>(tabs.y) - 4; y += 2)
    for (int x = w / 4; x < 3 * w / 4; x += 2) {
      const eng::Vec3 c = Pixel(pixels, {static_cast<float>(x), static_cast<float>(y)});
      if (c.r > c.b + 0.35f && c.r > c.g + 0.25f) ++red;
    }
  EXPECT_GT(red, 40);
}

// The open tab in its own yellow, not greyed; each card drawn from its
// item's shapes: the top hat black above the head, the crown gold, the
// plain face a bare head, a face with eyes dark where they are.
TEST_F(ShopWindowTest, TheOpenTabKeepsItsColourAndCardsShowTheirOwnItems) {
  Frames(2);
  Click("BtnShop");
  Click("TabHat");
  Frames(30);  // the cards have rippled in
  Keep("shop-hats");
  auto pixels = window->ReadPixels();
  const eng::Vec3 tab = Pixel(pixels, ScreenOf("TabHat", {0.5f, 0.12f}));
  EXPECT_GT(tab.r, 0.85f);
  EXPECT_LT(tab.b, 0.4f);
  auto darkest = [&](const std::string& card, eng::Vec2 from, eng::Vec2 to) {
    float least = 3.0f;
    for (float fy = from.y; fy <= to.y; fy += 0.02f)
      for (float fx = from.x; fx <= to.x; fx += 0.02f) {
        const eng::Vec3 c = Pixel(pixels, ScreenOf(card, {fx, fy}));
        least = std::min(least, c.r + c.g + c.b);
      }
    return least;
  };
  const eng::Vec3 crown = Pixel(pixels, ScreenOf("Shop_h6", {0.5f, 0.68f}));
  EXPECT_GT(crown.r + crown.g, 1.5f);
  EXPECT_LT(darkest("Shop_h3", {0.45f, 0.6f}, {0.55f, 0.75f}), 0.4f);  // the tall black hat
  EXPECT_GT(darkest("Shop_h6", {0.45f, 0.6f}, {0.55f, 0.75f}), 0.8f);
  Click("TabFace");
  Frames(30);
  Keep("shop-faces");
  pixels = window->ReadPixels();
  EXPECT_GT(darkest("Shop_f1", {0.35f, 0.5f}, {0.65f, 0.7f}), 1.2f);  // no eyes, no mouth
  EXPECT_LT(darkest("Shop_f3", {0.35f, 0.5f}, {0.65f, 0.7f}), 0.5f);
}

}  // namespace

#endif
