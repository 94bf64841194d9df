// The level screen and the rewarded video's overlay as drawn in a real window
// under Mesa: loose colour checks where their parts should be.
#ifdef CR_HAVE_WINDOW

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "ads/AdService.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"
#include "platform/render/Renderer.h"
#include "platform/window/Window.h"
#include "support/FixtureTrack.h"
#include "support/Harness.h"
#include "support/SceneWindow.h"

namespace {

class ScreensWindowTest : public test::SceneWindowTest {
 protected:
  // The colour drawn at a fraction of a control's rectangle.
  eng::Vec3 ColourIn(const std::string& control, eng::Vec2 fraction) {
    const auto pixels = window->ReadPixels();
    const eng::Rect r = h->Get(control).GetComponent<eng::UIRect>()->CanvasRect();
    const eng::Vec2 at = eng::Canvas::CanvasToScreen(r.min + r.size() * fraction, window->framebufferSize());
    const int w = static_cast<int>(window->framebufferSize().x);
    const size_t i = (static_cast<size_t>(at.y) * w + static_cast<size_t>(at.x)) * 4;
    return eng::Vec3(pixels[i], pixels[i + 1], pixels[i + 2]) / 255.0f;
  }
  void Save(const char* name) {
    if (const char* out = std::getenv("CR_RENDER_TEST_OUT")) window->Screenshot(std::string(out) + "/" + name, 1);
  }
};

TEST_F(ScreensWindowTest, TheLevelScreenShowsTheNextLevelInItsWarmColourAndTheLockedOnesGrey) {
  Frames(2);
  h->Click("BtnLevels");
  Frames(3);
  // A first launch has won nothing: level 1 is the one to play next.
  const eng::Vec3 next = ColourIn("Level1", {0.15f, 0.5f});  // beside the number
  EXPECT_GT(next.r, next.b + 0.3f);  // the orange button
  const eng::Vec3 locked = ColourIn("Level2", {0.15f, 0.5f});
  EXPECT_LT(std::abs(locked.r - locked.b), 0.2f);  // grey
  const eng::Vec3 padlock = ColourIn("Level2", {0.5f, 0.5f});
  EXPECT_GT(padlock.r + padlock.g + padlock.b, locked.r + locked.g + locked.b + 0.3f);  // white lock
  Save("levels.png");
}

TEST_F(ScreensWindowTest, TheVideoCoversTheScreenWithItsProgressBarAndCloseButton) {
  Frames(80);  // the first ad loads
  ASSERT_EQ(AdService::Instance->videoState(), AdService::VideoState::ready);
  AdService::Instance->ShowVideoAds([] {});
  const double half = eng::ads::SimulatedAdNetwork::Get().videoSeconds / 2;
  Frames(static_cast<int>(half * 60));
  const eng::Vec3 played = ColourIn("AdProgress", {0.2f, 0.5f});
  const eng::Vec3 toCome = ColourIn("AdProgress", {0.8f, 0.5f});
  EXPECT_GT(played.r, 0.8f);  // the yellow fill
  EXPECT_GT(played.r + played.g, toCome.r + toCome.g + 0.8f);
  const eng::Vec3 close = ColourIn("AdCloseButton", {0.15f, 0.5f});
  EXPECT_GT(close.r + close.g + close.b, 2.4f);  // white
  const eng::Vec3 backdrop = ColourIn("AdBackground", {0.5f, 0.02f});
  EXPECT_LT(backdrop.r + backdrop.g + backdrop.b, 0.5f);
  Save("video.png");
}

}  // namespace

#endif
