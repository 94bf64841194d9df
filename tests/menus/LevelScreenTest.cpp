// Level select as a player meets it: the LEVELS button opens pages of sixteen
// buttons, locked past the progress, swiped page by page; a pick reloads the
// scene straight into the picked level, and counts one race however often
// the buttons are pressed before the new scene is in place.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "menus/ButtonLevel.h"
#include "menus/LevelScreenShow.h"
#include "platform/ui/Button.h"
#include "platform/ui/PagedScrollView.h"
#include "profile/TimePlay.h"
#include "race/GameManager.h"
#include "support/FixtureTrack.h"
#include "support/Harness.h"
#include "track/LevelController.h"

namespace {

// The fixture's short levels, repeated to `count` levels.
content::TrackProvider Levels(int count) {
  return [count] {
    content::TrackSource source = test::FixtureTrack()();
    const auto base = source.levels;
    source.levels.clear();
    for (int i = 0; i < count; ++i) {
      LevelDetail level = base[static_cast<size_t>(i) % 2];  // straight + end, with bots
      level.IDLevel = "L" + std::to_string(i + 1);
      source.levels.push_back(level);
    }
    return source;
  };
}

class LevelScreenTest : public ::testing::Test {
 protected:
  void Launch(int levels, int progress, int levelChoose = 0) {
    h.reset();
    test::Harness::Options o;
    o.loadRaceScene = true;
    o.track = Levels(levels);
    o.returningPlayer = "Rowan";
    h = std::make_unique<test::Harness>(o);
    h->store().WriteInt("level", progress);
    h->store().WriteInt("levelChoose", levelChoose);
    h->Frames(1);
  }
  void Open() {
    h->Click("BtnLevels");
    h->Frames(1);
  }
  LevelScreenShow& screen() { return *h->Find("PanelLevel")->GetComponent<LevelScreenShow>(); }
  eng::PagedScrollView& view() { return *h->Find("LevelPage")->GetComponent<eng::PagedScrollView>(); }
  ButtonLevel& button(int n) { return *h->Get("Level" + std::to_string(n)).GetComponent<ButtonLevel>(); }
  int ShownChildren(const std::string& name) {
    int n = 0;
    for (const auto& c : h->Get(name).children()) n += c->isOn() ? 1 : 0;
    return n;
  }
  // The button's look as the player sees it: locked look, padlock, no caption.
  bool LooksLocked(ButtonLevel& b) {
    const eng::Button* button = b.button();
    return button->faceImage->swapSprite == b.unOpen && !button->acceptsInput && b.iconLock->isOn() &&
           !b.txtLv->node().isOn();
  }
  std::unique_ptr<test::Harness> h;
};

TEST_F(LevelScreenTest, PagesHoldSixteenButtonsAndTheLastOneTheRest) {
  struct Case {
    int levels, pages, lastPage;
  };
  for (Case c : {Case{40, 3, 8}, Case{15, 1, 15}, Case{16, 1, 16}, Case{17, 2, 1}}) {
    SCOPED_TRACE(c.levels);
    Launch(c.levels, 0);
    Open();
    EXPECT_EQ(screen().pageCount(), c.pages);
    EXPECT_EQ(view().pageCount(), c.pages);
    EXPECT_EQ(ShownChildren("LevelPoints"), c.pages);
    ASSERT_EQ(screen().listBtnLV.size(), static_cast<size_t>(c.levels));
    for (int n = 1; n <= c.levels; ++n) {
      ButtonLevel& b = *screen().listBtnLV[static_cast<size_t>(n - 1)];
      EXPECT_EQ(b.idLV, n);
      EXPECT_EQ(b.txtLv->text, "LEVEL " + std::to_string(n));
      EXPECT_EQ(b.node().name(), "Level" + std::to_string(n));
      EXPECT_EQ(b.node().parent()->name(), "LevelPage" + std::to_string((n - 1) / 16 + 1));
    }
    EXPECT_EQ(ShownChildren("LevelPage" + std::to_string(c.pages)), c.lastPage);
    EXPECT_EQ(h->Find("Level" + std::to_string(c.levels + 1)), nullptr);
  }
}

TEST_F(LevelScreenTest, LevelsPastTheProgressAreLockedAndDoNotReact) {
  for (int progress : {0, 4}) {
    SCOPED_TRACE(progress);
    Launch(40, progress);
    Open();
    for (int n = 1; n <= 40; ++n) EXPECT_EQ(LooksLocked(button(n)), n > progress + 1) << "level " << n;
    EXPECT_TRUE(button(progress + 1).txtLv->node().isLive());
    h->Click("Level" + std::to_string(progress + 2));
    h->Frames(3);
    EXPECT_EQ(TimePlay::instance->time, 0);
    EXPECT_FALSE(TimePlay::instance->isClickLevel);
    EXPECT_TRUE(h->Find("PanelLevel")->isLive());
  }
}

// Every button shows its number, a locked one too; the levels won show a
// tick, the next one its own look, and the marks follow the progress when
// the screen is shown again.
TEST_F(LevelScreenTest, NumbersOnEveryButtonTicksOnLevelsWonAndTheNextOneMarked) {
  Launch(40, 4);
  Open();
  for (int n = 1; n <= 40; ++n) {
    ButtonLevel& b = button(n);
    EXPECT_EQ(b.txtNumber->text, std::to_string(n));
    EXPECT_TRUE(b.txtNumber->node().isOn()) << n;
    EXPECT_EQ(b.iconCleared->isOn(), n <= 4) << n;
    EXPECT_EQ(b.current(), n == 5) << n;
    const auto& shown = b.button()->faceImage->swapSprite;
    EXPECT_EQ(shown, n == 5 ? b.currentLook : n > 5 ? b.unOpen : nullptr) << n;
  }
  h->Click("BtnCloseLevels");
  h->Frames(1);
  h->store().WriteInt("level", 2);
  Open();
  EXPECT_TRUE(button(2).iconCleared->isOn());
  EXPECT_FALSE(button(3).iconCleared->isOn());
  EXPECT_TRUE(button(3).current());
  EXPECT_TRUE(LooksLocked(button(5)));
  EXPECT_FALSE(button(5).current());
}

// A progress at the int limit has every level unlocked; one past it must not
// wrap around and lock them all.
TEST_F(LevelScreenTest, AProgressAtTheIntLimitUnlocksEveryLevel) {
  Launch(3, std::numeric_limits<int32_t>::max());
  // The every-level-won popup covers the menu: the screen is opened directly.
  LevelScreenShow* levels = h->FindComponent<LevelScreenShow>();
  ASSERT_NE(levels, nullptr);
  levels->node().SetOn(true);
  h->Frames(1);
  ASSERT_EQ(levels->listBtnLV.size(), 3u);
  for (const auto& b : levels->listBtnLV) EXPECT_FALSE(LooksLocked(*b)) << "level " << b->idLV;
}

// The director's start raises the progress to an earlier pick; the screen,
// built when first shown, unlocks up to it.
TEST_F(LevelScreenTest, TheProgressRaisedAtTheStartUnlocksUpToThePick) {
  Launch(40, 3, 7);
  Open();
  EXPECT_FALSE(LooksLocked(button(8)));
  EXPECT_TRUE(LooksLocked(button(9)));
}

TEST_F(LevelScreenTest, EveryShowingLocksWhatTheProgressNoLongerReachesButNeverUnlocks) {
  Launch(40, 4);
  Open();
  EXPECT_FALSE(LooksLocked(button(5)));
  h->Click("BtnCloseLevels");
  h->Frames(1);
  EXPECT_FALSE(h->Find("PanelLevel")->isLive());
  h->store().WriteInt("level", 1);
  Open();
  EXPECT_FALSE(LooksLocked(button(2)));
  for (int n : {3, 4, 5}) EXPECT_TRUE(LooksLocked(button(n))) << n;
  h->Click("BtnCloseLevels");
  h->Frames(1);
  h->store().WriteInt("level", 10);
  Open();
  EXPECT_TRUE(LooksLocked(button(5)));  // only a new scene unlocks
}

TEST_F(LevelScreenTest, APickReloadsStraightIntoThePickedLevel) {
  Launch(40, 4);
  Open();
  h->Click("Level3");
  h->Frames(1);
  EXPECT_EQ(h->store().ReadInt("levelChoose"), 2);
  EXPECT_TRUE(TimePlay::instance->isClickLevel);
  EXPECT_EQ(TimePlay::instance->time, 1);
  EXPECT_TRUE(h->Logged("load k ok"));
  h->Frames(3);
  ASSERT_FALSE(h->Find("PanelLevel")->isLive());  // a new copy of the scene, at its start
  EXPECT_EQ(LevelController::instance->RacedLevel(), 2);
  EXPECT_EQ(GameManager::instance->txtLV->text, "Level3");
  EXPECT_TRUE(h->Logged("load done"));
  EXPECT_TRUE(h->Find("PanelInGame")->isLive());
  EXPECT_EQ(h->store().ReadInt("level"), 4);
}

TEST_F(LevelScreenTest, PressesBeforeTheReloadSwapsCountOnce) {
  Launch(40, 4);
  Open();
  h->Click("Level3");
  h->Click("Level2");  // the same frame
  h->Frames(1);
  ASSERT_NE(h->Find("Level5"), nullptr);  // the old copy runs one more frame
  h->Click("Level5");
  h->Frames(3);
  EXPECT_EQ(TimePlay::instance->time, 1);
  EXPECT_EQ(h->store().ReadInt("levelChoose"), 2);
  EXPECT_EQ(LevelController::instance->RacedLevel(), 2);
}

TEST_F(LevelScreenTest, ASwipeMovesWholePagesAndMarksThePagesPoint) {
  Launch(40, 0);
  Open();
  auto marked = [&] {
    std::vector<int> out;
    int k = 0;
    for (const auto& p : h->Get("LevelPoints").children())
      if (p->GetComponent<eng::Image>()->swapSprite == view().selected)
        out.push_back(k++);
      else
        ++k;
    return out;
  };
  EXPECT_EQ(marked(), std::vector<int>{0});
  h->Drag("Level6", -600);  // a locked button is still something to swipe
  h->Seconds(0.5);
  EXPECT_EQ(view().currentPage(), 1);
  EXPECT_FLOAT_EQ(view().scroll(), 1.0f);
  EXPECT_EQ(marked(), std::vector<int>{1});
  h->DragOver("LevelPage", -200, 0.5);  // less than half a page, slowly: back to where it was
  h->Seconds(0.5);
  EXPECT_EQ(view().currentPage(), 1);
  h->Drag("LevelPage", 200);  // a quick flick of as much turns the page
  h->Seconds(0.5);
  EXPECT_EQ(view().currentPage(), 0);
  h->Drag("LevelPage", -600);
  h->Seconds(0.5);
  EXPECT_EQ(view().currentPage(), 1);
  h->Drag("LevelPage", -700);
  h->Drag("LevelPage", -700);  // past the last page: it stays on the last
  h->Seconds(0.5);
  EXPECT_EQ(view().currentPage(), 2);
  EXPECT_EQ(marked(), std::vector<int>{2});
  h->Drag("LevelPage", 2000);
  h->Seconds(0.5);
  EXPECT_EQ(view().currentPage(), 0);
  h->Drag("Level1", -600);
  h->Seconds(0.5);
  EXPECT_EQ(view().currentPage(), 1);
  EXPECT_EQ(TimePlay::instance->time, 0);  // a swipe from an unlocked button is no pick
}

}  // namespace

// On a phone on its side a page holds eight by two buttons; a swipe brings
// the next page whole into the view, and turning the phone upright keeps it.
TEST_F(LevelScreenTest, OnAWideScreenPagesHoldEightByTwoAndStayOnTheirPageWhenTheScreenTurns) {
  Launch(40, 0);
  h->engine().input.screenSize = eng::Vec2(1280, 720);
  Open();
  auto rect = [&](const std::string& name) { return h->Get(name).GetComponent<eng::UIRect>()->CanvasRect(); };
  auto inView = [&](const std::string& name) {
    const eng::Rect view = rect("LevelPage"), r = rect(name);
    return r.min.x >= view.min.x && r.max.x <= view.max.x && r.min.y >= view.min.y && r.max.y <= view.max.y;
  };
  for (int n = 2; n <= 8; ++n) {
    EXPECT_FLOAT_EQ(rect("Level" + std::to_string(n)).min.y, rect("Level1").min.y) << n;
    EXPECT_GT(rect("Level" + std::to_string(n)).min.x, rect("Level" + std::to_string(n - 1)).max.x) << n;
  }
  EXPECT_LT(rect("Level9").max.y, rect("Level1").min.y);
  EXPECT_FLOAT_EQ(rect("Level9").min.x, rect("Level1").min.x);
  for (int n : {1, 8, 16}) EXPECT_TRUE(inView("Level" + std::to_string(n))) << n;
  h->Drag("LevelPage", -600);
  h->Seconds(0.5);
  ASSERT_EQ(view().currentPage(), 1);
  for (int n : {17, 24, 32}) EXPECT_TRUE(inView("Level" + std::to_string(n))) << n;
  for (int n : {1, 16, 33}) EXPECT_FALSE(inView("Level" + std::to_string(n))) << n;
  h->engine().input.screenSize = eng::Vec2(540, 960);
  h->Frames(1);
  EXPECT_FALSE(inView("Level16"));
  for (int n : {17, 20, 32}) EXPECT_TRUE(inView("Level" + std::to_string(n))) << n;
  EXPECT_EQ(rect("Level21").min.x, rect("Level17").min.x);  // four across again
}
