// Small builders for UI tests: a canvas and rectangles placed on it, with
// buttons that write what reached them into a trace.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIRect.h"

namespace uitest {

inline eng::Node& MakeCanvas(const std::string& name, int sortOrder = 0) {
  eng::Node& o = eng::NewObject(name);
  o.AddComponent<eng::UIRect>();
  o.AddComponent<eng::Canvas>().sortOrder = sortOrder;
  return o;
}

// A rectangle centred at `center` (canvas units) on a parent that fills the canvas.
inline eng::Node& MakeRect(const std::string& name, eng::Node& parent, eng::Vec2 center, eng::Vec2 size) {
  eng::Node& o = eng::NewObject(name, &parent);
  o.AddComponent<eng::UIRect>().Place(eng::Vec2(0.0f), center, size);
  return o;
}

inline eng::Button& MakeButton(const std::string& name, eng::Node& parent, eng::Vec2 center, eng::Vec2 size,
                               std::vector<std::string>* trace) {
  eng::Node& o = MakeRect(name, parent, center, size);
  o.AddComponent<eng::Image>();
  auto& b = o.AddComponent<eng::Button>();
  if (trace) {
    b.whenPressed.push_back([trace, name] { trace->push_back(name + " down"); });
    b.whenReleased.push_back([trace, name] { trace->push_back(name + " up"); });
    b.whenClicked.push_back([trace, name] { trace->push_back(name + " click"); });
  }
  return b;
}

inline void QueuePointerAt(eng::Engine& engine, eng::PointerPhase phase, eng::Vec2 canvasPoint, int id = 0) {
  eng::PointerEvent e;
  e.phase = phase;
  e.pointerId = id;
  e.screen = eng::Canvas::CanvasToScreen(canvasPoint, engine.input.screenSize);
  engine.input.QueuePointer(e);
}

}  // namespace uitest
