// Delivers the frame's pointer events to the UI: the topmost interactable
// element under the pointer (buttons, sliders, text entries, paged views) gets
// the pointer down; the same element gets the pointer up, and a click when
// the pointer is still over it. Later canvases (by sortOrder) and later
// siblings are on top. Only active elements take part.
#pragma once

#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/UIRect.h"

namespace eng {

class Canvas;

class UISystem : public System {
 public:
  void OnInput() override;

  // The element that would take a pointer at this canvas point, or nullptr.
  GameObject* HitTest(const Vec2& canvasPoint) const;
  // Screen centre of an object's rectangle for the current screen size.
  static Vec2 ScreenCenter(const GameObject& object);

  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);

 private:
  std::vector<Canvas*> canvases_;
  struct Press {
    int pointerId;
    Ref<GameObject> target;
  };
  std::vector<Press> presses_;
};

}  // namespace eng
