#include "platform/render/TextMeasure.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UISystem.h"

namespace eng {

TextFit MeasureText(const Text& text, const Rect& box) {
  TextFit fit;
  fit.writtenLines = 1 + static_cast<int>(std::count(text.text.begin(), text.text.end(), '\n'));
  // Layout is linear in the size: laying out in canvas units breaks the
  // lines exactly where the renderer's pixels will.
  const TextLayout layout = FontAtlas::Layout(FontAtlas::Get().Face(text.bold), text.text, text.fontSize, box.min,
                                              box.max, text.align);
  fit.lines = layout.lines;
  if (layout.glyphs.empty()) {
    fit.ink = Rect{box.center(), box.center()};
    return fit;
  }
  // A glyph's bitmap holds its distance field's margin round the ink.
  const float margin = FontAtlas::kPadding * text.fontSize / FontAtlas::kBakePixels;
  fit.ink = Rect{Vec2(1e30f), Vec2(-1e30f)};
  for (const PlacedGlyph& g : layout.glyphs) {
    fit.ink.min = glm::min(fit.ink.min, g.min + Vec2(margin));
    fit.ink.max = glm::max(fit.ink.max, g.max - Vec2(margin));
  }
  if (text.outline.a > 0.0f && text.outlineWidth > 0.0f) {
    fit.ink.min -= Vec2(text.outlineWidth);
    fit.ink.max += Vec2(text.outlineWidth);
  }
  return fit;
}

void UseAtlasToMeasureText(Engine& engine) { engine.GetSystem<UISystem>().measureText = MeasureText; }

}  // namespace eng
