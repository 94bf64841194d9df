// A button: click, pointer down and pointer up reach it when it is the topmost
// element accepting input under the pointer. A button made not accepting input
// ignores them. Its `faceImage` shows the pressed and disabled states.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"

namespace eng {

class Button : public ComponentT<Button> {
 public:
  bool acceptsInput = true;
  // Drawn greyed while not accepting input (a disabled button); an open tab,
  // which takes no press either, keeps its colour.
  bool greyWhenInert = true;
  Ref<Image> faceImage;  // the image on the same object, when set
  std::vector<std::function<void()>> whenClicked;
  std::vector<std::function<void()>> whenPressed;
  std::vector<std::function<void()>> whenReleased;

  bool pressed() const { return pressed_; }

  // Called by the UI system.
  void PointerDown();
  void PointerUp(bool stillOver);
  void OnSwitchOff() override;

 private:
  bool pressed_ = false;
};

}  // namespace eng
