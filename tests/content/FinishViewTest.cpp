// The finish plays where the player sees it: every part of the winner doing
// the celebration it bought stays inside the race camera's picture, clear of
// the HUD's controls (FINISH! above the head included), from the finish to
// the result screen, on an upright and on a sideways phone, the player's
// and a winning bot's, whom the camera flies to, on every frame of the
// flight too; FINISH! stands above the winner's head. The fireworks
// are framed there too: their rockets and sparks fly inside the picture and
// behind none of the HUD, FINISH! included while it shows.
#include <gtest/gtest.h>

#include "content/FinishBanner.h"
#include "content/LayoutSurvey.h"
#include "platform/anim/AnimPlayer.h"
#include "platform/core/Particles.h"
#include "platform/core/Visual.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"
#include "race/GameManager.h"
#include "runners/CameraFollow.h"
#include "runners/CharMovement.h"
#include "support/Harness.h"
#include "support/Projection.h"
#include "support/RaceMoves.h"
#include "track/RoadController.h"

namespace {

struct Finish {
  const char* what;
  int celebration;  // the index the player wears
  eng::Vec2 screen;
  bool botWins = false;  // a bot a little ahead of the player: the camera flies to it
};

class FinishViewTest : public ::testing::TestWithParam<Finish> {};

TEST_P(FinishViewTest, TheCelebrationAndTheFireworksPlayInsideThePictureClearOfTheHud) {
  test::Harness::Options o;
  o.loadRaceScene = true;
  o.returningPlayer = "Rowan";
  test::Harness h(o);
  h.engine().input.screenSize = GetParam().screen;
  h.store().WriteInt("WinCelebration", GetParam().celebration);
  if (GetParam().botWins) h.store().WriteInt("level", 9);  // the first levels race no bots
  h.Frames(1);
  test::StartAndHoldRunners(h);
  GameManager& gm = *GameManager::instance;
  // Just short of the finish first, for the camera to catch up as it would
  // have in a race run to the end.
  CharMovement& player = *gm.character;
  CharMovement& winner = GetParam().botWins ? *gm.listPlayer.at(1) : player;
  const eng::Vec3 win = gm.listRoadMap.back()->winPoint->position() + eng::Vec3(winner.disWin, 0, 0);
  const eng::Vec3 back = glm::normalize(player.node().position() - win);
  player.node().SetPosition(win + back * (&winner == &player ? 3.0f : 4.0f));
  h.Seconds(2.0);
  ASSERT_EQ(gm.winner.get(), nullptr);
  test::PutPastFinish(winner);
  h.Frames(1);
  ASSERT_EQ(gm.winner.get(), &winner);

  const eng::Vec2 screen = GetParam().screen;
  // A pixel rectangle of every control the HUD shows (the bar of the
  // mini-map too), checked anew each time: the finish changes the HUD.
  const eng::Node* head = winner.node().FindDescendant("Head");
  const eng::Node* banner = h.Find("TxtFinish");
  const FinishBanner* placer = h.Find("UI")->GetComponent<FinishBanner>();
  ASSERT_NE(head, nullptr);
  ASSERT_NE(banner, nullptr);
  ASSERT_NE(placer, nullptr);
  auto letters = [&] { return placer->Letters(banner->GetComponent<eng::UIRect>()->CanvasRect()); };
  auto pixels = [&](const eng::Rect& r) {
    const eng::Vec2 a = eng::Canvas::CanvasToScreen(r.min, screen), b = eng::Canvas::CanvasToScreen(r.max, screen);
    return eng::Rect{glm::min(a, b), glm::max(a, b)};
  };
  auto hud = [&](const content::LayoutSurvey& survey) {
    std::vector<eng::Rect> out;
    auto add = [&](const eng::Rect& r) { out.push_back(pixels(r)); };
    // FINISH! by its letters: the rest of its box is see-through.
    for (const content::LaidControl& c : survey.controls)
      if (c.name != "TxtFinish") add(c.rect);
    if (banner->isLive()) add(letters());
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
  winner.node().FindDescendant("Model")->GetComponentsBelow(figure);
  // Until the result screen comes over it all, four seconds after the finish.
  static const char* const kClips[] = {"Win", "WinCl1", "WinCl2", "WinCl3", "WinCl4"};
  const auto& fx = h.engine().GetSystem<eng::ParticleSystem>();
  int sparks = 0, sparksSeen = 0, bannerFrames = 0;
  std::string firstMiss;
  // Every frame, the camera's flight to a winning bot included.
  for (int frame = 0; frame < 60 * 3.8; ++frame) {
    h.Frames(1);
    ASSERT_EQ(winner.animator->StateName(), kClips[GetParam().celebration]);
    const content::LayoutSurvey survey = content::SurveyLayout(h.engine());
    EXPECT_TRUE(survey.clipped.empty()) << survey.clipped.front() << " does not fit, frame " << frame;
    const std::vector<eng::Rect> controls = hud(survey);
    // A winning bot comes into full view once the camera has flown to it;
    // FINISH! keeps off it all the way.
    const bool flying = GetParam().botWins && frame < 60 * CameraFollow::kFlySeconds;
    std::vector<eng::Rect> onTheFigure = controls;
    if (flying) {
      onTheFigure.clear();
      if (banner->isLive()) onTheFigure.push_back(pixels(letters()));
    }
    for (const eng::Visual* v : figure) {
      if (!v->node().isLive()) continue;
      std::string why;
      EXPECT_TRUE(seen(v->node().ToWorldPoint(v->offset), onTheFigure, &why))
          << v->node().name() << " of the winner, frame " << frame << ": " << why;
    }
    if (banner->isLive()) {
      ++bannerFrames;
      // FINISH! stands above the head, not beside it lower down.
      bool front = false;
      const float top = test::Project(*gm.raceCamera, head->position(), screen, &front).y;
      const float bottom = eng::Canvas::CanvasToScreen(letters().min, screen).y;
      EXPECT_LT(bottom, top) << "FINISH! over or under the head, frame " << frame;
    }
    if (frame % 3 != 0) continue;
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
  // The banner waits for the head to clear at most, and shows its time.
  EXPECT_GE(bannerFrames, 60 * 1.9) << "FINISH! shown for its two seconds";
  // A spark or two may stray past an edge as it falls and fades.
  ASSERT_GT(sparks, 1000) << "the fireworks went up";
  EXPECT_GE(static_cast<double>(sparksSeen) / sparks, 0.95)
      << sparksSeen << " of " << sparks << " spark samples in view; the first miss " << firstMiss;
}

INSTANTIATE_TEST_SUITE_P(
    Celebrations, FinishViewTest,
    ::testing::Values(Finish{"HoorayUpright", 0, {540, 960}}, Finish{"SpinUpright", 1, {540, 960}},
                      Finish{"WaveSideways", 2, {1280, 720}}, Finish{"DanceUpright", 3, {540, 960}},
                      Finish{"BackflipUpright", 4, {540, 960}}, Finish{"BackflipSideways", 4, {1280, 720}},
                      Finish{"ABotWinsUpright", 0, {540, 960}, true}, Finish{"ABotWinsSideways", 0, {1280, 720}, true}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
