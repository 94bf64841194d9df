// What the screens show right now, and whether it is laid out well: every
// visible control with its rectangle, the texts that do not fit their box,
// and every layout rule broken, on the screen shape the engine has now.
//
// The rules, per screen (a child of a canvas), in canvas units:
//  - nothing overlaps: controls, texts (their ink) and icons (as drawn);
//  - a pressable control keeps kGap from every other painted thing on its
//    screen (another control, a panel, a row of a card), and an icon kGap
//    from its caption (inside a button, or a label beside it);
//  - no text breaks where it was not written to, or reaches out of its box;
//  - all of it lies inside the canvas, pressable controls kEdge inside it.
// The survey takes the texts as they are, so it checks any language the
// screens are showing.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/UIRect.h"

namespace eng {
class Engine;
}

namespace content {

struct LaidControl {
  std::string name;  // the object's name, qualified by its parent's where it repeats
  eng::Rect rect;    // canvas units
};

struct LayoutSurvey {
  static constexpr float kGap = 12.0f;
  static constexpr float kEdge = 24.0f;

  std::vector<LaidControl> controls;  // every visible control, label and icon, in drawing order
  std::vector<std::string> clipped;   // the controls whose text does not fit
  std::vector<std::string> faults;    // one line per rule broken
};

// Surveys what is shown now. Texts are measured with the UI system's
// measure; without one they are neither listed as clipped nor checked.
LayoutSurvey SurveyLayout(eng::Engine& engine);

}  // namespace content
