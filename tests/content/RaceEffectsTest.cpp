// What the race effects do to the runners' figures: one put back on its feet
// blinks, every shape below it alike (those that join it during the blink
// too, not those that leave it), and stands whole once the blink is over.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "content/RaceEffects.h"
#include "platform/core/SightKeeper.h"
#include "platform/core/Visual.h"
#include "race/GameManager.h"
#include "runners/CharMovement.h"
#include "support/Harness.h"

namespace {

std::vector<eng::Visual*> ShapesOf(const eng::Node& o) {
  std::vector<eng::Visual*> shapes;
  o.GetComponentsBelow(shapes);
  return shapes;
}

TEST(RaceEffectsTest, ARunnerBackOnItsFeetBlinksWholeAndEndsSolid) {
  test::Harness::Options o;
  o.loadRaceScene = true;
  o.returningPlayer = "Blink";
  test::Harness h(o);
  h.store().WriteInt("level", 5);  // a level with bots
  h.Frames(2);
  h.Click("BtnStart");
  h.Seconds(6.5);
  GameManager* gm = GameManager::instance.get();
  ASSERT_NE(gm, nullptr);
  ASSERT_GT(gm->listPlayer.size(), 1u);
  CharMovement& bot = *gm->listPlayer.back();
  ASSERT_TRUE(bot.isBot());
  auto* effects = h.FindComponent<content::RaceEffects>();
  ASSERT_NE(effects, nullptr);
  // Held where it stands, and the camera's see-through fades off, so that
  // only the effects touch its look.
  bot.isActiveAI = false;
  if (auto* sight = h.FindComponent<eng::SightKeeper>()) sight->SetEnabled(false);

  auto& leaver = eng::NewObject("LeavingShape", &bot.node());
  eng::Visual& left = leaver.AddComponent<eng::Visual>();
  bot.charState = CharState::HURT;
  h.Frames(1);
  bot.charState = CharState::STOP;
  h.Frames(1);

  // A shape that joins the figure during the blink blinks with it; one that
  // leaves it for another parent is left as it was.
  auto& extra = eng::NewObject("ExtraShape", &bot.node());
  extra.AddComponent<eng::Visual>();
  leaver.SetParent(nullptr);
  const float leftFade = left.fade;
  std::set<float> seen;
  const int blinkFrames = static_cast<int>(effects->blinkSeconds * 60.0f);
  for (int frame = 0; frame < blinkFrames - 4; ++frame) {
    h.Frames(1);
    const std::vector<eng::Visual*> shapes = ShapesOf(bot.node());
    ASSERT_GT(shapes.size(), 1u);
    for (const eng::Visual* v : shapes) ASSERT_EQ(v->fade, shapes.front()->fade) << "frame " << frame;
    seen.insert(shapes.front()->fade);
    ASSERT_EQ(left.fade, leftFade) << "frame " << frame;
  }
  EXPECT_EQ(seen, (std::set<float>{0.3f, 1.0f}));

  h.Seconds(0.5);
  for (const eng::Visual* v : ShapesOf(bot.node())) EXPECT_EQ(v->fade, 1.0f);
}

}  // namespace
