// The screen is authored as templates (a page, a point, a button) that
// LevelScreenShow copies once it is first shown; PageGrid lines the copies up,
// so the component never needs to know the screen's geometry.
#include "content/LevelScreen.h"

#include <algorithm>
#include <vector>

#include "content/UiKit.h"
#include "menus/ButtonLevel.h"
#include "menus/LevelScreenShow.h"
#include "platform/core/Engine.h"
#include "platform/ui/PagedScrollView.h"

namespace content {

using eng::Vec2;
using namespace ui;
namespace pal = ui::palette;

namespace {

// Lays the shown children of its object out in rows of `columns` cells,
// each row centred, the rows centred as a block; done once, before the first
// frame (the level pages and points are built just before).
class PageGrid : public eng::ComponentT<PageGrid> {
 public:
  int columns = 4;
  Vec2 cell{200.0f};
  void OnBeforeFirstFrame() override { Arrange(); }
  void Arrange() {
    std::vector<eng::UIRect*> shown;
    for (const auto& child : node().children())
      if (child->isOn() && !child->destroyed())
        if (auto* r = child->GetComponent<eng::UIRect>()) shown.push_back(r);
    if (shown.empty() || columns <= 0) return;
    const int n = static_cast<int>(shown.size());
    const int rows = (n + columns - 1) / columns;
    for (int i = 0; i < n; ++i) {
      const int row = i / columns, col = i % columns;
      const int inRow = std::min(columns, n - row * columns);
      shown[static_cast<size_t>(i)]->anchorFrom = shown[static_cast<size_t>(i)]->anchorTo = Vec2(0.5f);
      shown[static_cast<size_t>(i)]->offset =
          Vec2((static_cast<float>(col) - (inRow - 1) * 0.5f) * cell.x,
               ((rows - 1) * 0.5f - static_cast<float>(row)) * cell.y);
    }
  }
};

constexpr Vec2 kPageSize{900, 1080};

}  // namespace

void BuildLevelScreen(eng::Node& canvas, eng::Node& menu) {
  auto& panel = Fill("PanelLevel", canvas);
  Paint(panel, RoundRect(pal::kBackdrop, 0));
  auto& card = Card("CardLevel", panel, {980, 1500}, "LEVELS");
  card.SetOn(true);
  eng::Ref<eng::Node> panelRef(&panel);
  MakeButton("BtnCloseLevels", card, {1.0f, 1.0f}, {-20, -20}, {120, 120}, "", pal::kDanger,
             [panelRef] {
               if (panelRef) panelRef->SetOn(false);
             },
             "close");

  // The paged view and its content: pages slide inside the view's rectangle.
  auto& viewObj = Rect("LevelPage", card, {0.5f, 0.5f}, {0, -10}, kPageSize);
  auto& view = viewObj.AddComponent<eng::PagedScrollView>();
  view.pageWidth = kPageSize.x;
  auto& pages = Fill("LevelPages", viewObj);
  auto& points = Rect("LevelPoints", card, {0.5f, 0.0f}, {0, 110}, {700, 60});
  points.AddComponent<PageGrid>().columns = 12;
  points.GetComponent<PageGrid>()->cell = {70, 60};
  view.content = &pages;
  view.indicators = &points;
  view.selected = RoundRect(pal::kGold, 22);
  view.unselected = RoundRect(eng::Color::Hex(0xC9D3DF), 22);

  // Templates, hidden: each copy is shown by the screen.
  auto& templates = Rect("LevelTemplates", card, {0.5f, 0.5f}, {0, 0}, kPageSize);
  templates.SetOn(false);
  auto& page = Rect("LevelPageTemplate", templates, {0.5f, 0.5f}, {0, 0}, kPageSize);
  auto& grid = page.AddComponent<PageGrid>();
  grid.columns = 4;
  grid.cell = {220, 260};
  auto& point = Rect("LevelPointTemplate", templates, {0.5f, 0.5f}, {0, 0}, {44, 44});
  Paint(point, RoundRect(eng::Color::Hex(0xC9D3DF), 22), false);

  auto& button = MakeButton("LevelButtonTemplate", templates, {0.5f, 0.5f}, {0, 0}, {196, 230}, "", pal::kSecondary,
                            {});
  auto& caption = Label("Label", button.node(), {0.5f, 0.5f}, {0, 0}, {190, 200}, "LEVEL", 46, pal::kWhite);
  auto& lock = Rect("IconLock", button.node(), {0.5f, 0.5f}, {0, 0}, {110, 110});
  Paint(lock, RoundRect(eng::Color{0, 0, 0, 0}, 0, "lock", pal::kWhite), false);
  lock.SetOn(false);
  auto& level = button.node().AddComponent<ButtonLevel>();
  level.txtLv = &caption;
  level.open = button.faceImage->sprite;
  level.unOpen = RoundRect(eng::Color::Hex(0x8A97A8), 196 * 0.3f);
  level.iconLock = &lock;

  auto& screen = panel.AddComponent<LevelScreenShow>();
  screen.listLVContain = &pages;
  screen.pagePointContain = &points;
  screen.btnLevel = &level;
  screen.pagePoint = &point;
  screen.listLV = &page;
  panel.SetOn(false);

  MakeButton("BtnLevels", menu, {0.5f, 0.075f}, {0, 0}, {560, 140}, "LEVELS", pal::kWarning,
             [panelRef] {
               if (panelRef) panelRef->SetOn(true);
             },
             "star");
}

}  // namespace content
