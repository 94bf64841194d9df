// The screen is authored as templates (a page, a point, a button and the
// locked look) that LevelScreenShow copies once it is first shown; PageGrid
// lines the copies up, so the component never needs the screen's geometry.
#include "content/LevelScreen.h"

#include <algorithm>
#include <vector>

#include "content/UiKit.h"
#include "menus/ButtonLevel.h"
#include "menus/LevelScreenShow.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIRect.h"

namespace content {

using eng::Vec2;

namespace {

// Lays the shown children of its object out in rows of `columns` cells, each
// row centred, in a block of at least `rows` rows centred on the object (a
// part-filled last page keeps its rows where a full page has them); once,
// before the first frame (the level pages and points are copied just before).
// On a screen wider than tall the cells stand in `wideColumns` and
// `wideRows` instead: both placements are given at once, so turning the
// phone needs no second pass.
class PageGrid : public eng::ComponentT<PageGrid> {
 public:
  int columns = 4;
  int rows = 1;
  int wideColumns = 0, wideRows = 0;  // 0: as upright
  Vec2 cell{200.0f};
  void OnBeforeFirstFrame() override {
    std::vector<eng::UIRect*> shown;
    for (const auto& child : node().children())
      if (child->isOn() && !child->destroyed())
        if (auto* r = child->GetComponent<eng::UIRect>()) shown.push_back(r);
    const int n = static_cast<int>(shown.size());
    if (n == 0 || columns <= 0) return;
    for (int i = 0; i < n; ++i) {
      eng::UIRect& r = *shown[static_cast<size_t>(i)];
      r.anchorFrom = r.anchorTo = Vec2(0.5f);
      r.offset = Cell(i, n, columns, rows);
      if (wideColumns > 0) {
        eng::Placement wide{Vec2(0.5f), Vec2(0.5f), r.pivot, Cell(i, n, wideColumns, std::max(wideRows, 1)), r.extent};
        r.wide = wide;
      }
    }
  }

 private:
  Vec2 Cell(int i, int n, int across, int down) const {
    const int block = std::max(down, (n + across - 1) / across);
    const int row = i / across, col = i % across;
    const int inRow = std::min(across, n - row * across);
    return Vec2((static_cast<float>(col) - static_cast<float>(inRow - 1) * 0.5f) * cell.x,
                (static_cast<float>(block - 1) * 0.5f - static_cast<float>(row)) * cell.y);
  }
};

}  // namespace

void WireLevelScreen(const Screens& ui) {
  eng::Node& panel = ui.Get("PanelLevel", "the level screen");
  eng::Ref<eng::Node> panelRef(&panel);
  ui.Get<eng::Button>("BtnLevels", "the level screen's button").whenClicked.push_back([panelRef] {
    if (panelRef) panelRef->SetOn(true);
  });
  ui.Get<eng::Button>("BtnCloseLevels", "the level screen's close button").whenClicked.push_back([panelRef] {
    if (panelRef) panelRef->SetOn(false);
  });

  // Four by four buttons to a page, eight by two on a wide screen; the
  // points in one row.
  eng::Node& page = ui.Get("LevelPageTemplate", "the level page template");
  auto& buttons = page.AddComponent<PageGrid>();
  buttons.columns = 4;
  buttons.rows = 4;
  buttons.wideColumns = 8;
  buttons.wideRows = 2;
  buttons.cell = {220, 260};
  auto& points = ui.Get("LevelPoints", "the level page points");
  auto& row = points.AddComponent<PageGrid>();
  row.columns = 12;
  row.cell = {70, 60};

  auto& button = ui.Get<eng::Button>("LevelButtonTemplate", "the level button template");
  auto& level = button.node().AddComponent<ButtonLevel>();
  level.txtLv = &ui.Below<eng::Text>("LevelButtonTemplate", "Label", "the level button's caption");
  // The caption runs small along the foot of the button, under the big number.
  if (auto* caption = level.txtLv->node().GetComponent<eng::UIRect>()) {
    const Vec2 face = button.node().GetComponent<eng::UIRect>()->extent;
    caption->Place(Vec2(0.5f, 0.0f), Vec2(0.0f, face.y * 0.14f), Vec2(face.x - 16.0f, face.y * 0.2f));
  }
  level.open = button.faceImage ? button.faceImage->sprite : nullptr;
  level.unOpen = ui.Get<eng::Image>("LevelLockedLook", "the locked level look").sprite;
  level.iconLock = &ui.Below("LevelButtonTemplate", "IconLock", "the level button's padlock");
  for (const char* star : {"Star1", "Star2", "Star3"})
    level.listStar.emplace_back(&ui.Below<eng::Image>("LevelButtonTemplate", star, "a level button's star"));
  level.txtNumber = &ui.Below<eng::Text>("LevelButtonTemplate", "Number", "the level button's number");
  level.iconCleared = &ui.Below("LevelButtonTemplate", "IconCleared", "the level button's tick");
  level.currentLook = ui.Get<eng::Image>("LevelCurrentLook", "the next level's look").sprite;

  auto& screen = panel.AddComponent<LevelScreenShow>();
  screen.listLVContain = &ui.Get("LevelPages", "the level pages");
  screen.pagePointContain = &points;
  screen.btnLevel = &level;
  screen.pagePoint = &ui.Get("LevelPointTemplate", "the level point template");
  screen.listLV = &page;
}

}  // namespace content
