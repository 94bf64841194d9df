// Delivers the frame's pointer events to the UI: the topmost element
// accepting input under the pointer (buttons, sliders, text entries, paged views) gets
// the pointer down; the same element gets the pointer up, and a click when
// the pointer is still over it. Later canvases (by sortOrder) and later
// siblings are on top. Only active elements take part.
//
// What stops a pointer, from the top down, at the first object whose
// rectangle holds the point:
//  - a Button or Slider accepting input, a TextInput, a PagedScrollView: it
//    takes the press;
//  - an Image with catchesPointer, or a Button or Slider made not
//    accepting input: it swallows the press and nothing beneath hears it (a
//    panel hides what is behind it, a disabled button on top acts as a lid);
//  - under a paged view, both of those drag the view instead (a locked level
//    button or a page's background still swipes the pages), and a button
//    pressed there gives its press up to a drag once the pointer has moved
//    more than kDragThreshold canvas units sideways (no click then).
// A paged view clips what is under it to its own rectangle. Texts take no
// pointers. A nested canvas is tested as its own canvas, not as part of its
// parent's tree.
//
// Typed text and the Backspace and Enter keys go to the focused TextInput
// before the frame's pointer events, so that text typed and a confirm button
// pressed in the same frame arrive in the order a player means them.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/TextFit.h"
#include "platform/ui/UIRect.h"

namespace eng {

class Canvas;
class PagedScrollView;
class TextInput;

class UISystem : public System {
 public:
  static constexpr float kDragThreshold = 20.0f;  // canvas units

  void OnInput() override;

  // The element that would take a pointer at this canvas point, or nullptr
  // (nothing there, or a blocker). A press that would drag a paged view
  // returns the view's object.
  Node* HitTest(const Vec2& canvasPoint) const;
  // Screen centre of an object's rectangle for the current screen size.
  static Vec2 ScreenCenter(const Node& object);
  // Queues a pointer event at the centre of a control: how scripts, the
  // pilot and the tests press what a player would.
  static void QueueAt(InputState& input, const Node& control, PointerPhase phase, int pointerId = 0);

  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);

  // The text entry that gets typed text, or nullptr.
  TextInput* focused() const;
  // Called by TextInput when its focus changes.
  void OnFocused(TextInput& input);
  void OnUnfocused(TextInput& input);

  enum class PressKind { None, Blocked, Button, Slider, Input, View };

  // Lays a text out as it will be drawn; empty until the drawing layer (or a
  // test with the font) installs it.
  TextMeasure measureText;

 private:
  struct Press {
    int pointerId;
    Ref<Node> target;
    PressKind kind = PressKind::None;
    Ref<PagedScrollView> view;  // the view this press drags, or may come to drag
    Vec2 start{0.0f};
  };
  void PointerDown(int pointerId, const Vec2& p);
  void PointerMove(int pointerId, const Vec2& p);
  void PointerUp(int pointerId, const Vec2& p, bool cancel);
  Press* FindPress(int pointerId);

  std::vector<Canvas*> canvases_;
  std::vector<Press> presses_;
  Ref<TextInput> focused_;
};

}  // namespace eng
