// How a text sits in its rectangle, as the renderer will lay it: the lines
// it takes, the lines it was written with, and the box its glyphs cover (ink,
// outline included), in canvas units. Measuring needs the font, which only
// the drawing layer has: it installs the measure on the UI system, and
// without one (a build with no fonts) texts are not measured.
#pragma once

#include <functional>

#include "platform/ui/UIRect.h"

namespace eng {

class Text;

struct TextFit {
  int lines = 0;         // as laid out in the rectangle
  int writtenLines = 0;  // the text's own line breaks, plus one
  Rect ink;              // canvas units; empty (min == max) for a blank text
  bool blank() const { return ink.max.x <= ink.min.x; }
  // Broken at a space the text did not ask for, or reaching out of its box.
  bool Clipped(const Rect& box) const {
    constexpr float kSlack = 0.5f;
    if (lines > writtenLines) return true;
    if (blank()) return false;
    return ink.min.x < box.min.x - kSlack || ink.max.x > box.max.x + kSlack || ink.min.y < box.min.y - kSlack ||
           ink.max.y > box.max.y + kSlack;
  }
};

using TextMeasure = std::function<TextFit(const Text& text, const Rect& box)>;

}  // namespace eng
