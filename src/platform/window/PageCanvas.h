// The browser build's window system, over the page's canvas alone: its
// WebGL 2 context, its size in pixels, the clock, and the mouse and keyboard
// as the html5 events bring them. In place of a desktop window library,
// whose browser script is a larger download than all of this. Only in the
// web build.
#pragma once

#ifdef __EMSCRIPTEN__

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Math.h"

namespace eng {

enum class Key;

class PageCanvas {
 public:
  struct Hooks {
    // The left button, and the cursor while it moves, in canvas pixels.
    std::function<void(bool down, Vec2 at)> button;
    std::function<void(Vec2 at)> cursor;
    // A key the game knows went down (again, held: `repeat`) or up.
    std::function<void(Key key, bool down, bool repeat)> key;
    // A typed character (not a control key).
    std::function<void(uint32_t codepoint)> text;
  };

  // Makes the canvas's drawing context (WebGL 2, no alpha, depth or stencil:
  // the frame target has its own) at `width` × `height` pixels and makes it
  // current. Throws std::runtime_error with the reason.
  PageCanvas(int width, int height, Hooks hooks);
  ~PageCanvas();
  PageCanvas(const PageCanvas&) = delete;
  PageCanvas& operator=(const PageCanvas&) = delete;

  void MakeCurrent() const;
  void Size(int& width, int& height) const;
  void Resize(int width, int height);
  Vec2 cursor() const { return cursor_; }
  static double Now();

 private:
  friend struct PageCanvasEvents;
  int context_ = 0;
  Hooks hooks_;
  Vec2 cursor_;
};

}  // namespace eng

#endif  // __EMSCRIPTEN__
