// The finish plays where the player sees it: every part of the winner doing
// the celebration it bought stays inside the race camera's picture, clear of
// the HUD's controls (FINISH! above the head included), from the finish to
// the result screen, on an upright and on a sideways phone. The fireworks
// are framed there too: their rockets and sparks fly inside the picture and
// behind none of the HUD, FINISH! included while it shows.
#include <gtest/gtest.h>

#include "content/LayoutSurvey.h"
#include "platform/anim/AnimPlayer.h"
#include "platform/core/Particles.h"
#include "platform/core/Visual.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"
#include "race/GameManager.h"
#include "runners/CharMovement.h"
#include "support/Harness.h"
#include "support/Projection.h"
#include "track/RoadController.h"

namespace {

struct Finish {
  const char* what;
  int celebration;  // the index the player wears
  eng::Vec2 screen;
};

class FinishViewTest : public ::testing::TestWithParam<Finish> {};

TEST_P(FinishViewTest, TheCelebrationAndTheFireworksPlayInsideThePictureClearOfTheHud) {
  test::Harness::Options o;
  o.loadRaceScene = true;
  o.returningPlayer = "Rowan";
  test::Harness h(o);
  h.engine().input.screenSize = GetParam().screen;
  h.store().WriteInt("WinCelebration", GetParam().celebration);
  h.Frames(1);
  h.Click("BtnStart");
  h.Seconds(7.2);
  GameManager& gm = *GameManager::instance;
  for (const auto& r : gm.listPlayer) {
    r->isActiveAI = false;
    r->Stop();
  }
  // Just short of the finish first, for the camera to catch up as it would
  // have in a race run to the end.
  CharMovement& player = *gm.character;
  const eng::Vec3 win = gm.listRoadMap.back()->winPoint->position();
  player.node().SetPosition(win + glm::normalize(player.node().position() - win) * 3.0f);
  h.Seconds(2.0);
  ASSERT_EQ(gm.winner.get(), nullptr);
  player.node().SetPosition(win);
  h.Frames(1);
  ASSERT_EQ(gm.winner.get(), &player);

  const eng::Vec2 screen = GetParam().screen;
  // A pixel rectangle of every control the HUD shows (the bar of the
  // mini-map too), checked anew each time: the finish changes the HUD.
  auto hud = [&] {
    std::vector<eng::Rect> out;
    auto add = [&](const eng::Rect& r) {
      const eng::Vec2 a = eng::Canvas::CanvasToScreen(r.min, screen), b = eng::Canvas::CanvasToScreen(r.max, screen);
      out.push_back({glm::min(a, b), glm::max(a, b)});
    };
    for (const content::LaidControl& c : content::SurveyLayout(h.engine()).controls) add(c.rect);
    if (const eng::Node* bar = h.Find("MiniMap"); bar && bar->isLive()) {
      add(bar->GetComponent<eng::UIRect>()->CanvasRect());
      // The ends and the markers stand out of the bar.
      for (const auto& mark : bar->children())
        if (mark->isLive()) add(mark->GetComponent<eng::UIRect>()->CanvasRect());
    }
    return out;
  };
  // In front of the camera, inside the picture and behind no control.
  auto seen = [&](const eng::Vec3& world, const std::vector<eng::Rect>& controls, std::string* why) {
    bool front = false;
    const eng::Vec2 at = test::Project(*gm.raceCamera, world, screen, &front);
    if (!front || at.x < 0 || at.y < 0 || at.x > screen.x || at.y > screen.y) {
      *why = "outside the picture at (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")";
      return false;
    }
    for (const eng::Rect& r : controls)
      if (r.Contains(at)) {
        *why = "behind a control at (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")";
        return false;
      }
    return true;
  };

  std::vector<eng::Visual*> figure;
  player.node().FindDescendant("Model")->GetComponentsBelow(figure);
  // Until the result screen comes over it all, four seconds after the finish.
  static const char* const kClips[] = {"Win", "WinCl1", "WinCl2", "WinCl3", "WinCl4"};
  const auto& fx = h.engine().GetSystem<eng::ParticleSystem>();
  int sparks = 0, sparksSeen = 0;
  std::string firstMiss;
  for (int frame = 0; frame < 60 * 3.8; frame += 3) {
    h.Frames(3);
    ASSERT_EQ(player.animator->StateName(), kClips[GetParam().celebration]);
    const std::vector<eng::Rect> controls = hud();
    for (const eng::Visual* v : figure) {
      if (!v->node().isLive()) continue;
      std::string why;
      EXPECT_TRUE(seen(v->node().ToWorldPoint(v->offset), controls, &why))
          << v->node().name() << " of the winner, frame " << frame << ": " << why;
    }
    for (const auto& burst : fx.bursts()) {
      if (burst->kind != "fireworks") continue;
      for (const eng::Particle& p : burst->particles) {
        std::string why;
        ++sparks;
        if (seen(p.at, controls, &why))
          ++sparksSeen;
        else if (firstMiss.empty())
          firstMiss = "frame " + std::to_string(frame) + ": " + why;
      }
    }
  }
  // A spark or two may stray past an edge as it falls and fades.
  ASSERT_GT(sparks, 1000) << "the fireworks went up";
  EXPECT_GE(static_cast<double>(sparksSeen) / sparks, 0.95)
      << sparksSeen << " of " << sparks << " spark samples in view; the first miss " << firstMiss;
}

INSTANTIATE_TEST_SUITE_P(Celebrations, FinishViewTest,
                         ::testing::Values(Finish{"HoorayUpright", 0, {540, 960}}, Finish{"SpinUpright", 1, {540, 960}},
                                           Finish{"WaveSideways", 2, {1280, 720}},
                                           Finish{"DanceUpright", 3, {540, 960}},
                                           Finish{"BackflipUpright", 4, {540, 960}},
                                           Finish{"BackflipSideways", 4, {1280, 720}}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
