// The level pages: laid side by side at start, swiped by dragging anything on
// them, snapped to the nearest whole page with the page's point marked.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/PagedScrollView.h"
#include "platform/ui/UISystem.h"
#include "support/Harness.h"
#include "UiScene.h"

namespace {

using eng::Vec2;

// A canvas with one view, three pages holding a button each, and a point per page. The constructor
// only builds the objects; each test runs the first frame itself, and the view lays out its pages
// then. Keep h declared above canvas: members are initialised in declaration order, and the canvas
// needs the harness's engine to live in.
class PagedScrollViewTest : public ::testing::Test {
 protected:
  static constexpr int kPages = 3;

  PagedScrollViewTest() {
    auto& viewObj = eng::NewObject("Levels", &canvas);
    viewObj.AddComponent<eng::UIRect>().Stretch();
    view = &viewObj.AddComponent<eng::PagedScrollView>();
    auto& content = eng::NewObject("Content", &viewObj);
    content.AddComponent<eng::UIRect>().Stretch();
    auto& points = uitest::MakeRect("Points", canvas, {540, 200}, {300, 50});
    view->content = &content;
    view->indicators = &points;
    view->selected = selected;
    view->unselected = unselected;

    // Hidden templates sit among the pages and points, as the level screen's do.
    auto& pageTemplate = eng::NewObject("PageTemplate", &content);
    pageTemplate.AddComponent<eng::UIRect>();
    // Switched off, it must neither count as a page nor take up a slot: Page0 is the second child
    // of the content, yet has to land at offset 0.
    pageTemplate.SetOn(false);
    eng::NewObject("PointTemplate", &points).AddComponent<eng::Image>();
    // The template is the only point so far, so back() is sure to be it; the real points are added
    // behind it.
    points.children().back()->SetOn(false);
    for (int i = 0; i < kPages; ++i) {
      const std::string n = std::to_string(i);
      auto& page = eng::NewObject("Page" + n, &content);
      // All pages are placed alike. The offsets 0, 1080 and 2160 that the first test expects come
      // from the view.
      page.AddComponent<eng::UIRect>().Place(Vec2(0.5f), Vec2(0.0f), Vec2(1080, 1920));
      page.AddComponent<eng::Image>();                                         // the page's backdrop
      // With its centre at 300 on a page 1080 wide, Level1 is found at 1080 + 300 = 1380 while
      // page 0 is in view.
      uitest::MakeButton("Level" + n, page, {300, 1200}, {200, 200}, &trace);  // off the page centre
      eng::NewObject("Point" + n, &points).AddComponent<eng::Image>();
    }
  }

  // The content moves against the page number: with page 2 in view this is -2160.
  float ContentX() const { return view->content->GetComponent<eng::UIRect>()->offset.x; }
  std::vector<bool> MarkedPoints() const {
    std::vector<bool> marked;
    for (int i = 0; i < kPages; ++i) {
      const eng::Image* img = h.Get("Point" + std::to_string(i)).GetComponent<eng::Image>();
      // A point that was given neither sprite fails here instead of passing for an unmarked one.
      EXPECT_TRUE(img->swapSprite == selected || img->swapSprite == unselected);
      marked.push_back(img->swapSprite == selected);
    }
    return marked;
  }

  test::Harness h;
  eng::Node& canvas = uitest::MakeCanvas("Canvas");
  eng::PagedScrollView* view = nullptr;
  // Both sprites are empty and differ only by address, which is enough because the points are
  // compared by pointer.
  std::shared_ptr<const eng::Sprite> selected = std::make_shared<eng::Sprite>();
  std::shared_ptr<const eng::Sprite> unselected = std::make_shared<eng::Sprite>();
  std::vector<std::string> trace;
};

TEST_F(PagedScrollViewTest, StartCountsShownPagesLaysThemOutAndMarksTheFirstPoint) {
  h.Frames(1);
  EXPECT_EQ(view->pageCount(), kPages);
  for (int i = 0; i < kPages; ++i)
    EXPECT_FLOAT_EQ(h.Get("Page" + std::to_string(i)).GetComponent<eng::UIRect>()->offset.x,
                    1080.0f * static_cast<float>(i));
  EXPECT_EQ(MarkedPoints(), (std::vector<bool>{true, false, false}));
  // Page 1 lies just off the right edge of the screen.
  EXPECT_NEAR(h.Get("Level1").GetComponent<eng::UIRect>()->CanvasRect().center().x, 1380.0f, 1e-3f);
}

TEST_F(PagedScrollViewTest, DragSnapsToTheNearestWholePageAFlickToTheNextAndMarksItsPoint) {
  struct Case {
    const char* what;
    const char* grab;
    float pages;     // drag distance in pages; negative is to the left
    double seconds;  // 0: a flick, in one frame
    int expectedPage;
  };
  // A slow drag goes to the nearest page: 0.3 falls back to 0, 0.6 goes to 1 and 1.6 to 2. A flick
  // goes on in its direction, so 0.1 ends at 1 and 1.2 at 2, where rounding would give 0 and 1.
  // Results stay within pages 0 to 2.
  const Case cases[] = {
      {"0.6 page left turns the page", "Level0", -0.6f, 0.5, 1},
      {"0.3 page left, slowly, falls back", "Level0", -0.3f, 0.5, 0},
      {"a 0.1 page flick left turns the page", "Level0", -0.1f, 0, 1},
      {"a flick shorter than its threshold falls back", "Level0", -0.03f, 0, 0},
      {"0.1 page left over a quarter second is still a flick", "Level0", -0.1f, 0.25, 1},
      {"grabbing the page backdrop works the same", "Page0", -0.6f, 0.5, 1},
      {"1.6 pages left", "Level0", -1.6f, 0.5, 2},
      {"a flick of 1.2 pages goes on to the next whole page", "Level0", -1.2f, 0, 2},
      {"far past the last page stops at it", "Level0", -5.0f, 0, 2},
      {"right from the first page stays", "Level0", 0.8f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one view, so each first returns to page 0 and leaves time for that snap to
    // end. The distances are counted from there, hence the ASSERT.
    view->GoToPage(0);
    h.Seconds(0.5);
    ASSERT_EQ(view->currentPage(), 0);
    trace.clear();

    if (c.seconds > 0)
      h.DragOver(c.grab, c.pages * view->pageWidth, c.seconds);
    else
      h.Drag(c.grab, c.pages * view->pageWidth);
    // One frame later the drag is over and currentPage already names the destination, while the
    // scroll still has to travel there.
    h.Frames(1);
    EXPECT_FALSE(view->dragging());
    EXPECT_EQ(view->currentPage(), c.expectedPage);
    // The extra 0.05 seconds lets the snap finish even if it began a frame or two late.
    h.Seconds(view->snapSeconds + 0.05);
    EXPECT_FLOAT_EQ(view->scroll(), static_cast<float>(c.expectedPage));
    EXPECT_FLOAT_EQ(ContentX(), -1080.0f * static_cast<float>(c.expectedPage));
    std::vector<bool> expectedMarks(kPages, false);
    expectedMarks[static_cast<size_t>(c.expectedPage)] = true;
    EXPECT_EQ(MarkedPoints(), expectedMarks);
    // A swipe that started on a level button never clicks it.
    EXPECT_TRUE(trace.empty() || trace == (std::vector<std::string>{"Level0 down", "Level0 up"}));
  }
}

TEST_F(PagedScrollViewTest, SnapTakesItsTimeInRealTimeEvenWhilePaused) {
  h.Frames(1);
  eng::SetGameTimeScale(0.0f);
  h.Drag("Level0", -0.6f * view->pageWidth);
  h.Frames(1);
  const float first = view->scroll();
  // The drag let go at 0.6. Beyond that, the snap is moving although game time stands still; below
  // 1, it glides and does not jump.
  EXPECT_GT(first, 0.6f);
  EXPECT_LT(first, 1.0f);
  h.Seconds(view->snapSeconds);
  EXPECT_FLOAT_EQ(view->scroll(), 1.0f);
}

TEST_F(PagedScrollViewTest, ShortWobbleStillClicksAndOnlyButtonsOnTheShownPageTakePresses) {
  h.Frames(1);
  h.Drag("Level0", 12.0f);  // under the drag threshold
  h.Frames(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"Level0 down", "Level0 up", "Level0 click"}));
  EXPECT_EQ(view->currentPage(), 0);

  // Level1 sits beside the view: the view clips it.
  trace.clear();
  h.Click("Level1");
  h.Frames(1);
  EXPECT_TRUE(trace.empty());

  view->GoToPage(1);
  h.Seconds(0.5);
  h.Click("Level1");
  h.Frames(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"Level1 down", "Level1 up", "Level1 click"}));
  EXPECT_EQ(MarkedPoints(), (std::vector<bool>{false, true, false}));

  // A locked level button on a page still swipes the pages instead of swallowing the press.
  h.Get("Level1").GetComponent<eng::Button>()->acceptsInput = false;
  // This is where Level1 sits now that page 1 is shown. The hit goes to the view, an ancestor of
  // both the button and its page, so the drag below has something to move.
  EXPECT_EQ(h.engine().GetSystem<eng::UISystem>().HitTest({300, 1200}), &view->node());
  // From page 1 this reaches 1.7, which is nearest to page 2.
  h.Drag("Level1", -0.7f * view->pageWidth);
  h.Seconds(0.5);
  EXPECT_EQ(view->currentPage(), 2);
}

}  // namespace
