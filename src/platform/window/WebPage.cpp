#include "platform/window/WebPage.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioOutput.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UISystem.h"
#include "platform/window/PageCanvas.h"
#include "platform/window/Window.h"

namespace eng {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr double kMostPixelRatio = 2.0;
WebPage* gPage = nullptr;

enum TouchPhase { kStart, kMove, kEnd, kCancel };

EM_JS(void, cr_page_text_field, (int focus), {
  var field = document.getElementById('text-entry');
  if (!field) return;
  if (focus) {
    field.value = ' ';
    field.focus();
  } else {
    field.blur();
  }
});

// The page's touches reach us alone: caught on the way down (the window's
// capture phase) and stopped there, and no mouse press is made up from them.
// Positions in CSS pixels of the canvas.
EM_JS(void, cr_page_listen_touches, (), {
  var canvas = Module['canvas'];
  var phases = {touchstart : 0, touchmove : 1, touchend : 2, touchcancel : 3};
  var handler = function(e) {
    if (e.target !== canvas) return;
    e.preventDefault();  // no scrolling, no zoom, no emulated mouse
    e.stopImmediatePropagation();
    var r = canvas.getBoundingClientRect();
    var phase = phases[e.type];
    for (var i = 0; i < e.changedTouches.length; ++i) {
      var t = e.changedTouches[i];
      _cr_web_touch(phase, t.identifier, t.clientX - r.left, t.clientY - r.top);
    }
  };
  for (var type in phases) window.addEventListener(type, handler, {capture : true, passive : false});
  Module['crTouchHandler'] = handler;
});

EM_JS(void, cr_page_unlisten_touches, (), {
  var handler = Module['crTouchHandler'];
  if (!handler) return;
  ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function(type) {
    window.removeEventListener(type, handler, {capture : true});
  });
  Module['crTouchHandler'] = null;
});

EM_BOOL OnMouseUp(int, const EmscriptenMouseEvent*, void*) {
  if (gPage) gPage->Gesture();
  return EM_FALSE;  // the window still gets the click
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* window) {
  static_cast<Window*>(window)->OnFocus(!e->hidden);
  return EM_FALSE;
}

EM_BOOL OnFocusEvent(int type, const EmscriptenFocusEvent*, void* window) {
  static_cast<Window*>(window)->OnFocus(type == EMSCRIPTEN_EVENT_FOCUS);
  return EM_FALSE;
}

}  // namespace

WebPage::WebPage(Window& window, Engine& engine) : window_(window), engine_(engine) {
  gPage = this;
  cr_page_listen_touches();
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnMouseUp);
  emscripten_set_visibilitychange_callback(&window_, EM_FALSE, OnVisibility);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &window_, EM_FALSE, OnFocusEvent);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &window_, EM_FALSE, OnFocusEvent);
}

WebPage::~WebPage() {
  cr_page_unlisten_touches();
  emscripten_html5_remove_all_event_listeners();
  if (gPage == this) gPage = nullptr;
}

bool WebPage::CanvasPixels(int& width, int& height) {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  if (cssW <= 0 || cssH <= 0) return false;
  const double ratio = std::min(emscripten_get_device_pixel_ratio(), kMostPixelRatio);
  width = std::max(16, static_cast<int>(std::lround(cssW * ratio)));
  height = std::max(16, static_cast<int>(std::lround(cssH * ratio)));
  return true;
}

void WebPage::BeforeFrame() {
  int w = 0, h = 0;
  int now = 0, nowH = 0;
  window_.canvas().Size(now, nowH);
  if (CanvasPixels(w, h) && (w != now || h != nowH)) window_.canvas().Resize(w, h);

  // The phone's keyboard goes away when the game takes the focus elsewhere,
  // once the tap that opened it has had its frame (a quick tap's press and
  // release come in the same one, after this check).
  const auto* ui = engine_.FindSystem<UISystem>();
  if (fieldGraceFrames_ > 0) {
    --fieldGraceFrames_;
  } else if (textFocused_ && !(ui && ui->focused())) {
    textFocused_ = false;
    cr_page_text_field(0);
  }
}

Vec2 WebPage::ToFramebuffer(Vec2 css) const {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  const Vec2 fb = window_.framebufferSize();
  if (cssW <= 0 || cssH <= 0) return css;
  return css * Vec2(fb.x / static_cast<float>(cssW), fb.y / static_cast<float>(cssH));
}

void WebPage::Touch(int phase, long identifier, Vec2 at) {
  const Vec2 p = ToFramebuffer(at);
  if (phase == kStart) {
    // Pointer 0 is the mouse's; each finger takes the lowest free id above.
    int id = 1;
    for (bool taken = true; taken; ++id) {
      taken = std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; });
      if (!taken) break;
    }
    fingers_[identifier] = id;
    engine_.input.QueuePointer({PointerPhase::Down, id, p});
    return;
  }
  const auto finger = fingers_.find(identifier);
  if (finger == fingers_.end()) return;
  const int id = finger->second;
  if (phase == kMove) {
    engine_.input.QueuePointer({PointerPhase::Move, id, p});
    return;
  }
  engine_.input.QueuePointer({PointerPhase::Up, id, p});
  fingers_.erase(finger);
  if (phase != kEnd) return;
  // A tap on a text entry: the keyboard opens only for a field focused now.
  const auto* ui = engine_.FindSystem<UISystem>();
  const Node* hit = ui ? ui->HitTest(Canvas::ScreenToCanvas(p, engine_.input.screenSize)) : nullptr;
  if (hit && hit->GetComponent<TextInput>()) {
    textFocused_ = true;
    fieldGraceFrames_ = 2;
    cr_page_text_field(1);
  }
}

void WebPage::Gesture() {
  if (AudioOutput* sound = window_.sound()) sound->Resume();
  // An address the browser refused to open outside a tap gets its tap now.
  const std::string waiting = engine_.app.TakeWaitingAddress();
  if (!waiting.empty()) engine_.app.OpenAddress(waiting);
}

void WebPage::Text(const std::string& utf8) { engine_.input.QueueText(utf8); }

void WebPage::Key(int code, bool down) {
  eng::Key k;
  switch (code) {
    case 1: k = eng::Key::Backspace; break;
    case 2: k = eng::Key::Enter; break;
    case 3: k = eng::Key::Escape; break;
    default: return;
  }
  if (down)
    engine_.input.QueueKeyDown(k);
  else
    engine_.input.QueueKeyUp(k);
}

}  // namespace eng

// What the page's script calls (index.html).
extern "C" {

EMSCRIPTEN_KEEPALIVE void cr_web_text(const char* utf8) {
  if (eng::gPage && utf8) eng::gPage->Text(utf8);
}

// One finger: phase 0 start, 1 move, 2 end, 3 cancel; at CSS pixels of the
// canvas. The end of a touch is a gesture: sound and new tabs may start.
EMSCRIPTEN_KEEPALIVE void cr_web_touch(int phase, int identifier, float x, float y) {
  if (!eng::gPage) return;
  eng::gPage->Touch(phase, identifier, eng::Vec2(x, y));
  if (phase == 2) eng::gPage->Gesture();
}

// 1 Backspace, 2 Enter, 3 the back key (Escape, the browser's back button).
EMSCRIPTEN_KEEPALIVE void cr_web_key(int code, int down) {
  if (eng::gPage) eng::gPage->Key(code, down != 0);
}

}  // extern "C"

#endif  // __EMSCRIPTEN__
