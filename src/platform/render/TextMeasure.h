// The UI system's text measure, from the font atlas the renderer draws with:
// the same line breaking and glyph boxes, in canvas units.
#pragma once

#include "platform/ui/TextFit.h"

namespace eng {

class Engine;

TextFit MeasureText(const Text& text, const Rect& box);
// Installs MeasureText on the engine's UI system.
void UseAtlasToMeasureText(Engine& engine);

}  // namespace eng
