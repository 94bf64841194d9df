// The window's page in a browser: what a phone's browser needs beyond the
// canvas (PageCanvas.h).
// Fingers come from the page's own touch events (each finger its own pointer,
// no emulated mouse presses, no scrolling or zoom); the canvas follows the
// viewport times the device pixel ratio (at most 2); a hidden page or one
// that lost focus pauses like an unfocused window; a tap on a text entry
// focuses the page's hidden input so the phone's keyboard opens; sound wakes
// and a waiting address opens inside the player's tap, the only place a
// browser allows either. Only in the web build.
#pragma once

#ifdef __EMSCRIPTEN__

#include <map>
#include <string>

#include "platform/core/Math.h"

namespace eng {

class Engine;
class Window;

class WebPage {
 public:
  WebPage(Window& window, Engine& engine);
  ~WebPage();
  WebPage(const WebPage&) = delete;
  WebPage& operator=(const WebPage&) = delete;

  // At the start of each frame: the canvas's size, the keyboard's field.
  void BeforeFrame();

  // The pixels the canvas should have: its CSS size times the device's
  // pixel ratio, at most 2 (each at least 16). False while it has no size.
  static bool CanvasPixels(int& width, int& height);

  // What the page's script forwards (the hidden input, the back button).
  void Text(const std::string& utf8);
  void Key(int code, bool down);  // the codes of cr_web_key
  // A touch or a click ended: the browser allows sound and new tabs now.
  void Gesture();

  // The page's touch events land here; `at` is in CSS pixels of the canvas.
  void Touch(int phase, long identifier, Vec2 at);

 private:
  Vec2 ToFramebuffer(Vec2 css) const;

  Window& window_;
  Engine& engine_;
  std::map<long, int> fingers_;  // the browser's touch identifier -> our pointer id
  bool textFocused_ = false;
  int fieldGraceFrames_ = 0;
};

}  // namespace eng

#endif  // __EMSCRIPTEN__
