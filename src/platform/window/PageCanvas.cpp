#include "platform/window/PageCanvas.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>
#include <stdexcept>

#include "platform/core/Input.h"
#include "platform/core/Raise.h"

namespace eng {

namespace {

constexpr const char* kCanvas = "#canvas";

// The keys the game reads, by the browser's name for them.
bool KeyOf(const char* name, Key& key) {
  static const struct {
    const char* name;
    Key key;
  } kKeys[] = {{"Escape", Key::Escape},       {" ", Key::Space},        {"Enter", Key::Enter},
               {"Backspace", Key::Backspace}, {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right},
               {"ArrowUp", Key::Up},          {"ArrowDown", Key::Down}};
  for (const auto& k : kKeys)
    if (std::strcmp(name, k.name) == 0) {
      key = k.key;
      return true;
    }
  return false;
}

// The cursor in canvas pixels: the event's CSS pixels times the canvas's
// pixels per CSS pixel.
Vec2 CanvasPoint(const EmscriptenMouseEvent* e) {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  int w = 0, h = 0;
  emscripten_get_canvas_element_size(kCanvas, &w, &h);
  const double kx = cssW > 0 ? w / cssW : 1.0, ky = cssH > 0 ? h / cssH : 1.0;
  return Vec2(static_cast<float>(e->targetX * kx), static_cast<float>(e->targetY * ky));
}

}  // namespace

struct PageCanvasEvents {
  static EM_BOOL Mouse(int type, const EmscriptenMouseEvent* e, void* data) {
    auto* canvas = static_cast<PageCanvas*>(data);
    canvas->cursor_ = CanvasPoint(e);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
      if (canvas->hooks_.cursor) canvas->hooks_.cursor(canvas->cursor_);
    } else if (e->button == 0 && canvas->hooks_.button) {
      canvas->hooks_.button(type == EMSCRIPTEN_EVENT_MOUSEDOWN, canvas->cursor_);
    }
    return EM_FALSE;
  }

  static EM_BOOL Keyboard(int type, const EmscriptenKeyboardEvent* e, void* data) {
    auto* canvas = static_cast<PageCanvas*>(data);
    Key key;
    if (type == EMSCRIPTEN_EVENT_KEYPRESS) {
      // A printable character: one code point (the browser's charCode).
      if (e->charCode >= 0x20 && e->charCode != 0x7F && canvas->hooks_.text) canvas->hooks_.text(e->charCode);
      return EM_FALSE;
    }
    if (!KeyOf(e->key, key)) return EM_FALSE;
    if (canvas->hooks_.key) canvas->hooks_.key(key, type == EMSCRIPTEN_EVENT_KEYDOWN, e->repeat != 0);
    // Space and the arrows would scroll the page, Backspace go back.
    return key == Key::Enter || key == Key::Escape ? EM_FALSE : EM_TRUE;
  }
};

PageCanvas::PageCanvas(int width, int height, Hooks hooks) : hooks_(std::move(hooks)) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  // An alpha channel would let the page show through where shadows wrote it.
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_FALSE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;
  emscripten_set_canvas_element_size(kCanvas, width, height);
  context_ = emscripten_webgl_create_context(kCanvas, &attributes);
  if (context_ <= 0) Raise(std::runtime_error("cannot open a window with OpenGL ES 3.0: the page has no WebGL 2"));
  MakeCurrent();

  // On the canvas, where the positions are the canvas's own (a release off
  // it, rare with the canvas filling the page, ends with the focus).
  emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, PageCanvasEvents::Mouse);
  emscripten_set_mouseup_callback(kCanvas, this, EM_TRUE, PageCanvasEvents::Mouse);
  emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, PageCanvasEvents::Mouse);
  // On the window's capture phase: the page's own listeners (its hidden text
  // field) come first and keep what they handle.
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, PageCanvasEvents::Keyboard);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, PageCanvasEvents::Keyboard);
  emscripten_set_keypress_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, PageCanvasEvents::Keyboard);
}

PageCanvas::~PageCanvas() {
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_mouseup_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousemove_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_keypress_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void PageCanvas::MakeCurrent() const {
  if (emscripten_webgl_get_current_context() != context_) emscripten_webgl_make_context_current(context_);
}

void PageCanvas::Size(int& width, int& height) const { emscripten_get_canvas_element_size(kCanvas, &width, &height); }

void PageCanvas::Resize(int width, int height) { emscripten_set_canvas_element_size(kCanvas, width, height); }

double PageCanvas::Now() { return emscripten_get_now() / 1000.0; }

}  // namespace eng

#endif  // __EMSCRIPTEN__
