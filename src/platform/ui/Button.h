// A button: click, pointer down and pointer up reach it when it is the topmost
// interactable element under the pointer. A button made not interactable
// ignores them. Its `targetImage` shows the pressed and disabled states.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"

namespace eng {

class Button : public ComponentT<Button> {
 public:
  bool interactable = true;
  Ref<Image> targetImage;  // the image on the same object, when set
  std::vector<std::function<void()>> onClick;
  std::vector<std::function<void()>> onPointerDown;
  std::vector<std::function<void()>> onPointerUp;

  bool pressed() const { return pressed_; }

  // Called by the UI system.
  void PointerDown();
  void PointerUp(bool stillOver);
  void OnDisable() override;

 private:
  bool pressed_ = false;
};

}  // namespace eng
