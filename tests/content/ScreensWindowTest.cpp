// The level screen, the result, a change of screen and the rewarded video's
// overlay as drawn in a real window under Mesa: loose colour checks where
// their parts should be.
#ifdef CR_HAVE_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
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
#include "support/ScreenTour.h"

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

TEST_F(ScreensWindowTest, TheLevelScreenShowsLevelsWonTheNextOneAndTheLockedOnesApart) {
  h->store().WriteInt("level", 1);
  Frames(2);
  h->Click("BtnLevels");
  Frames(30);  // the card has popped in
  // The faces between the caption along the foot and the big number.
  const eng::Vec3 won = ColourIn("Level1", {0.2f, 0.3f});
  EXPECT_GT(won.b, won.r + 0.3f);  // the blue button
  const eng::Vec3 tick = ColourIn("Level1", {0.847f, 0.8f});
  EXPECT_GT(tick.g, tick.r + 0.3f);  // its green tick
  const eng::Vec3 next = ColourIn("Level2", {0.2f, 0.3f});
  EXPECT_GT(next.r, next.b + 0.3f);  // the orange of the level to play
  const eng::Vec3 locked = ColourIn("Level3", {0.2f, 0.3f});
  EXPECT_LT(std::abs(locked.r - locked.b), 0.2f);  // grey
  // The white number stands on the locked button too, under the padlock.
  float brightest = 0.0f;
  for (float y = 0.35f; y <= 0.7f; y += 0.01f) {
    const eng::Vec3 c = ColourIn("Level3", {0.5f, y});
    brightest = std::max(brightest, c.r + c.g + c.b);
  }
  EXPECT_GT(brightest, locked.r + locked.g + locked.b + 0.3f);
  Save("levels.png");
}

// The result's rows arrive after the board, one after another: the player's
// highlighted row is not there in the result's first frame and is a moment
// later, and the board, sized for the two racers, holds both rows.
TEST_F(ScreensWindowTest, TheResultsRowsArriveOneAfterAnotherOnABoardThatFitsThem) {
  h->Frames(1);
  h->Click("BtnStart");
  h->Seconds(7.2);
  test::FinishRace(*h, 0);
  Frames(1);
  const eng::Vec3 before = ColourIn("Rank0", {0.03f, 0.5f});
  EXPECT_FALSE(before.r > 0.9f && before.b < 0.7f) << "the row is there at once";
  Frames(30);
  const eng::Vec3 after = ColourIn("Rank0", {0.03f, 0.5f});
  EXPECT_LT(after.b, 0.7f);  // the yellow of the player's row
  EXPECT_GT(after.r, 0.9f);
  const eng::Rect board = h->Get("LeaderBoard").GetComponent<eng::UIRect>()->CanvasRect();
  for (const char* row : {"Rank0", "Rank1"}) {
    const eng::Rect r = h->Get(row).GetComponent<eng::UIRect>()->CanvasRect();
    EXPECT_GE(r.min.y, board.min.y + 12) << row;
    EXPECT_LE(r.max.y, board.max.y - 12) << row;
  }
  Save("result.png");
}

// A change of screen is a cross-fade: the frame after the shop opens still
// shows the menu's LEVELS button fading under it, and once the fade is over
// only the shop is there.
TEST_F(ScreensWindowTest, TheMenuFadesOutUnderTheShopAsItOpens) {
  Frames(40);
  const eng::Vec3 menu = ColourIn("BtnLevels", {0.5f, 0.2f});
  h->Click("BtnShop");
  Frames(1);
  const eng::Vec3 fading = ColourIn("BtnLevels", {0.5f, 0.2f});
  Frames(30);
  const eng::Vec3 shop = ColourIn("BtnLevels", {0.5f, 0.2f});
  EXPECT_GT(glm::distance(shop, menu), 0.3f);  // the shop covers the button
  // LEVELS's orange still shows through, as it does not under the shop alone.
  EXPECT_GT(fading.r - fading.b, 0.4f * (menu.r - menu.b));
  EXPECT_LT(shop.r - shop.b, 0.2f * (menu.r - menu.b));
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
