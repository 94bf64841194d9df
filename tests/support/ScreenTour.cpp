/*
 * Walks the game through its screens and calls the visitor at each, with a name for the screen.
 * TourScreens() starts a fresh harness for the menus, the first launch, the race and each result,
 * so no block inherits the state of another. Within the menu block order counts: a screen is
 * closed before the next one is opened from the menu.
 */
#include "support/ScreenTour.h"

#include <memory>

#include "race/GameManager.h"
#include "runners/CharMovement.h"
#include "support/FixtureTrack.h"
#include "track/RoadController.h"

namespace test {

namespace {

struct Launch {
  // A reference, so the caller's function must outlive this; an empty one is allowed and leaves
  // the options as they are.
  const std::function<void(Harness::Options&)>& options;

  // The shipped levels; a returning player unless `firstLaunch`.
  std::unique_ptr<Harness> Shipped(bool firstLaunch = false) const {
    Harness::Options o;
    o.loadRaceScene = true;
    if (!firstLaunch) o.returningPlayer = "Rowan";
    return Start(o);
  }
  // The fixture's short levels, at `level` (0: two racers, 1: five, 2: one).
  std::unique_ptr<Harness> Fixture(int level) const {
    Harness::Options o = FixtureRace();
    auto h = Start(o, level);
    return h;
  }
  std::unique_ptr<Harness> Start(Harness::Options& o, int level = -1) const {
    if (options) options(o);
    auto h = std::make_unique<Harness>(o);
    // The scene is already loaded but has not run a frame yet, so the level has to be written
    // between the two.
    if (level >= 0) h->store().WriteInt("level", level);
    h->Frames(2);
    return h;
  }
};

void StartRace(Harness& h) {
  h.Click("BtnStart");
  h.Seconds(7.2);  // fly-in, countdown, the bots' second
}

}  // namespace

// Holds all runners, sets the chosen one on the last road's win point, then runs frames until the
// end panel shows. It gives up quietly after 600 frames, ten seconds, and racer must be a valid
// index into listPlayer.
void FinishRace(Harness& h, size_t racer) {
  GameManager& gm = *GameManager::instance;
  for (const auto& r : gm.listPlayer) {
    r->isActiveAI = false;
    r->Stop();
  }
  gm.listPlayer[racer]->node().SetPosition(gm.listRoadMap.back()->winPoint->position());
  for (int frames = 0; frames < 600 && !h.Find("PanelEnd")->isLive(); ++frames) h.Frames(1);
}

void TourScreens(const ScreenVisit& visit, const std::function<void(Harness::Options&)>& options) {
  const Launch launch{options};
  {
    auto h = launch.Shipped();
    visit(*h, "menu");
    h->Click("BtnHowToPlay");
    h->Frames(2);
    visit(*h, "how to play");
    h->Click("BtnCloseTut");
    h->Click("BtnSettings");
    h->Frames(2);
    visit(*h, "settings");
    h->Click("BtnResume");
    h->Frames(2);
    h->Back();
    h->Frames(2);
    visit(*h, "quit");
    h->Click("BtnQuitNo");
    h->Frames(2);
    for (const char* popup : {"PopUpFinish", "PopUpRate", "PopUpNotCoin", "PopUpError"}) {
      h->Get("PanelPopUp").SetOn(true);
      h->Get(popup).SetOn(true);
      visit(*h, popup);
      h->Get(popup).SetOn(false);
      h->Get("PanelPopUp").SetOn(false);
    }
    h->Click("BtnLevels");
    h->Frames(3);
    for (int page = 1; page <= 3; ++page) {
      visit(*h, "levels page " + std::to_string(page));
      // A swipe of 600 canvas units to the left asks for the next page, and half a second lets it
      // settle before the visitor looks.
      h->Drag("LevelPage", -600);
      h->Seconds(0.5);
    }
    h->Click("BtnCloseLevels");
    h->Frames(2);
    h->Click("BtnShop");
    h->Frames(3);
    for (const char* tab : {"TabClothes", "TabGlass", "TabFace", "TabHat", "TabColor", "TabWinCeleb"}) {
      h->Click(tab);
      h->Frames(2);
      visit(*h, std::string("shop ") + tab);
    }
  }
  {
    auto h = launch.Shipped(true);
    h->Click("BtnStart");
    h->Frames(2);
    visit(*h, "first race: how to play");
    h->Click("BtnCloseTut");
    h->Frames(2);
    visit(*h, "first race: name");
  }
  {
    auto h = launch.Fixture(1);
    h->Click("BtnStart");
    h->Seconds(4.0);
    visit(*h, "countdown");
    // 4.0 and 3.2 make the same 7.2 seconds that StartRace() waits, with a stop on the way while
    // the countdown shows.
    h->Seconds(3.2);
    visit(*h, "race");
    h->Click("BtnPause");
    h->Frames(2);
    visit(*h, "pause");
  }
  struct Result {
    int level;
    size_t winner;
    const char* name;
  };
  for (const Result r : {Result{2, 0, "result: one racer"}, Result{0, 0, "result: two racers, a win"},
                         Result{0, 1, "result: two racers, a loss"}, Result{1, 0, "result: five racers, a win"},
                         Result{1, 3, "result: five racers, a loss"}}) {
    auto h = launch.Fixture(r.level);
    StartRace(*h);
    FinishRace(*h, r.winner);
    h->Seconds(0.5);  // the rows have come in
    visit(*h, r.name);
  }
}

}  // namespace test
