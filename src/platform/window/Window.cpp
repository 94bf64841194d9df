/*
 * Opens a window with an OpenGL ES 3.0 context, on the desktop through GLFW and in the web build
 * over the page's canvas, and drives the engine from it. Frame is the centre: it gathers events,
 * refreshes the size, runs the engine, draws into an offscreen target and copies that to the
 * screen. The event handlers only queue input, which the engine consumes when its frame runs. An
 * offscreen window goes the same way without presenting, so its picture can be read back. The
 * engine must be attached before the first frame.
 */
#include "platform/window/Window.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/ProcessClock.h"
#include "platform/core/Utf8.h"
#include "platform/audio/AudioOutput.h"
#include "platform/window/PageCanvas.h"
#include "platform/window/WebPage.h"
#include "platform/core/Raise.h"

namespace eng {

namespace {

#ifdef __EMSCRIPTEN__
double Now() { return PageCanvas::Now(); }
#else
// A copy of the text, since GLFW's own string lasts only until the callback returns. The
// constructor puts it into the errors it raises.
std::string gLastGlfwError;
// The windows now holding GLFW: the first initialises the library and the last one to close
// terminates it.
int gGlfwUsers = 0;

void OnGlfwError(int, const char* description) { gLastGlfwError = description ? description : ""; }

// Relies on the user pointer, which the constructor sets before it installs any callback that
// comes through here.
Window& Of(GLFWwindow* w) { return *static_cast<Window*>(glfwGetWindowUserPointer(w)); }

// Seconds from an arbitrary start; only differences between two calls mean anything.
double Now() { return glfwGetTime(); }
#endif

double Ms(double seconds) { return seconds * 1000.0; }

}  // namespace

// With `engineLater` the window opens unattached: the context exists and can be used, but the
// screen size is not passed to the engine until Attach.
Window::Window(Engine& engine, WindowOptions options)
    : engine_(engine), options_(std::move(options)), attached_(!options_.engineLater) {
#ifdef __EMSCRIPTEN__
  // The page's canvas is the window: the page sizes it, the browser presents.
  PageCanvas::Hooks hooks;
  hooks.button = [this](bool down, Vec2 at) { OnMouseButton(down, at); };
  hooks.cursor = [this](Vec2 at) { OnCursor(at); };
  // Keys are dropped until the engine is attached. A held key repeats only for Backspace, so
  // holding Enter confirms once while holding Backspace goes on deleting.
  hooks.key = [this](Key key, bool down, bool repeat) {
    if (!attached_) return;
    if (!down)
      engine_.input.QueueKeyUp(key);
    else if (!repeat || key == Key::Backspace)
      engine_.input.QueueKeyDown(key);
  };
  hooks.text = [this](uint32_t codepoint) { OnChar(codepoint); };
  canvas_ = std::make_unique<PageCanvas>(options_.width, options_.height, std::move(hooks));
#else
  glfwSetErrorCallback(OnGlfwError);
  // The count goes up only after glfwInit has succeeded, so a failure here leaves nothing to undo.
  if (gGlfwUsers == 0 && !glfwInit()) Raise(std::runtime_error("cannot open a window: " + gLastGlfwError));
  ++gGlfwUsers;

  // Hints stay set between window creations in GLFW, so each attempt starts again from the
  // defaults and sets them all.
  auto hints = [&](int creationApi) {
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, creationApi);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, options_.offscreen ? GLFW_FALSE : GLFW_TRUE);
    glfwWindowHint(GLFW_DEPTH_BITS, 0);  // the frame target has its own
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
  };
  // An offscreen window only holds the context: a small one will do.
  const int w = options_.offscreen ? 64 : options_.width;
  const int h = options_.offscreen ? 64 : options_.height;
  // The platform's native way to make a context is tried first and EGL second; only when both fail
  // is the window given up.
  hints(GLFW_NATIVE_CONTEXT_API);
  window_ = glfwCreateWindow(w, h, options_.title.c_str(), nullptr, nullptr);
  if (!window_) {
    hints(GLFW_EGL_CONTEXT_API);
    window_ = glfwCreateWindow(w, h, options_.title.c_str(), nullptr, nullptr);
  }
  if (!window_) {
    // No window object will exist to run Close, so the count is taken back here before raising.
    if (--gGlfwUsers == 0) glfwTerminate();
    Raise(std::runtime_error("cannot open a window with OpenGL ES 3.0: " + gLastGlfwError));
  }
  glfwMakeContextCurrent(window_);
  // An interval of 1 makes the swap wait for the display; with 0 only Limit holds the rate.
  glfwSwapInterval(options_.vsync ? 1 : 0);
  glfwSetWindowUserPointer(window_, this);

  glfwSetMouseButtonCallback(window_, [](GLFWwindow* win, int button, int action, int) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    double x = 0, y = 0;
    glfwGetCursorPos(win, &x, &y);
    Of(win).OnMouseButton(action == GLFW_PRESS, Vec2(static_cast<float>(x), static_cast<float>(y)));
  });
  glfwSetCursorPosCallback(window_, [](GLFWwindow* win, double x, double y) {
    Of(win).OnCursor(Vec2(static_cast<float>(x), static_cast<float>(y)));
  });
  glfwSetKeyCallback(window_, [](GLFWwindow* win, int key, int, int action, int) { Of(win).OnKey(key, action); });
  glfwSetCharCallback(window_, [](GLFWwindow* win, unsigned int cp) { Of(win).OnChar(cp); });
  glfwSetWindowFocusCallback(window_, [](GLFWwindow* win, int focused) { Of(win).OnFocus(focused != 0); });
  // Being minimised is treated as losing the focus. Both callbacks may report the same change, and
  // OnFocus ignores the second.
  glfwSetWindowIconifyCallback(window_, [](GLFWwindow* win, int iconified) { Of(win).OnFocus(iconified == 0); });

#endif

#if defined(__cpp_exceptions)
  // A constructor that throws never gets its destructor run, so the window and context made above
  // have to be closed by hand.
  try {
#endif
#ifdef __EMSCRIPTEN__
    if (!options_.offscreen) page_ = std::make_unique<WebPage>(*this, engine_);
#endif
    UpdateSize();
#if defined(__cpp_exceptions)
  } catch (...) {
    Close();
    throw;
  }
#endif
}

Window::~Window() { Close(); }

// Records that the engine is ready and gives it the screen size that UpdateSize held back until
// now.
void Window::Attach() {
  attached_ = true;
  UpdateSize();
}

// The assignment destroys the previous renderer, so this window's context is made current first.
void Window::Use(std::unique_ptr<Renderer> renderer) {
  MakeCurrent();
  renderer_ = std::move(renderer);
}

// The order matters: the page's listeners go first because they point at this window, then the
// renderer and target while their context is current, and the context itself last.
void Window::Close() {
#ifdef __EMSCRIPTEN__
  page_.reset();
  canvas_->MakeCurrent();
  renderer_.reset();
  target_.Release();
  canvas_.reset();
#else
  glfwMakeContextCurrent(window_);
  renderer_.reset();
  target_.Release();
  glfwDestroyWindow(window_);
  if (--gGlfwUsers == 0) glfwTerminate();
#endif
}

// Runs every frame, so a resize needs no callback. Offscreen, the size is the one asked for in the
// options, not that of the small window holding the context.
void Window::UpdateSize() {
  if (options_.offscreen) {
    fbWidth_ = options_.width;
    fbHeight_ = options_.height;
  } else {
#ifdef __EMSCRIPTEN__
    canvas_->Size(fbWidth_, fbHeight_);
#else
    glfwGetFramebufferSize(window_, &fbWidth_, &fbHeight_);
#endif
  }
  // A minimised window has no pixels; the UI keeps mapping to the last size.
  if (fbWidth_ <= 0 || fbHeight_ <= 0) return;
  target_.Resize(fbWidth_, fbHeight_, options_.samples);
  if (attached_) engine_.input.screenSize = framebufferSize();
}

void Window::MakeCurrent() const {
#ifdef __EMSCRIPTEN__
  canvas_->MakeCurrent();
#else
  // Asking first spares a context switch when this window's context is already current, the usual
  // case with one window.
  if (glfwGetCurrentContext() != window_) glfwMakeContextCurrent(window_);
#endif
}

// Runs one frame and returns false once the window or the app wants to end. Events come before the
// size, and the size before the engine, so the engine handles this frame's input against this
// frame's screen size.
bool Window::Frame() {
  if (!attached_) Raise(std::logic_error("a window's frames wait for its engine (Attach)"));
  MakeCurrent();
  const double start = Now();
  // From start to start, so it includes the wait in Limit, which the other timings leave out. A
  // negative lastFrame_ means there is no earlier frame.
  if (lastFrame_ >= 0) stats_.frameMs = Ms(start - lastFrame_);
  // Offscreen frames are a fixed 1/60 s so that a screenshot is repeatable;
  // so are a shown window's when asked, for a test that counts frames.
  const bool fixed = options_.offscreen || options_.fixedFrames || lastFrame_ < 0;
  // A stall is cut short: after 0.25 s without a frame the engine advances by 0.1 s, so it does
  // not take one huge step. The first frame has nothing to measure from and takes 1/60 s.
  const double dt = fixed ? 1.0 / 60.0 : std::clamp(start - lastFrame_, 0.0, 0.1);
  lastFrame_ = start;

#ifdef __EMSCRIPTEN__
  // The page's events came between frames.
  if (page_) page_->BeforeFrame();
#else
  glfwPollEvents();
#endif
  UpdateSize();
  if (beforeFrame) beforeFrame();
  const double polled = Now();
  engine_.RunFrame(dt);
  const double ran = Now();
  stats_.engineMs = Ms(ran - polled);

  const bool visible = renderer_ && fbWidth_ > 0 && fbHeight_ > 0;  // a minimised window has no pixels
  if (visible) {
    target_.BindForDrawing();
    renderer_->Draw(framebufferSize());
    // Done for offscreen frames too, which are not presented but read back by ReadPixels or
    // Screenshot.
    target_.Resolve(fbWidth_, fbHeight_);
  }
  const double drawn = Now();
  stats_.drawMs = Ms(drawn - ran);
  if (renderer_) stats_.render = renderer_->stats();
  // A minimised window presents nothing, so the first-picture hook waits until there is a picture
  // to show.
  if (!options_.offscreen && visible) {
    Present();
    // The moment a player first sees the game, for whoever times the start,
    // counted from the process's own start; what could wait for it starts now.
    if (!presentedOnce_) {
      presentedOnce_ = true;
      if (options_.printStats) {
        std::printf("stats: first frame presented %.0f ms after start\n", Ms(SecondsSinceProcessStart()));
        std::fflush(stdout);
      }
      if (afterFirstPicture) afterFirstPicture();
    }
  }
  // On the first presented frame this also counts the time spent in afterFirstPicture.
  stats_.presentMs = Ms(Now() - drawn);

  Report();
#ifdef __EMSCRIPTEN__
  return !engine_.app.quitRequested();
#else
  // The browser paces its own frames; sleeping there would stall the page.
  if (!options_.offscreen) Limit();
  return !glfwWindowShouldClose(window_) && !engine_.app.quitRequested();
#endif
}

void Window::Present() {
  target_.CopyToScreen(fbWidth_, fbHeight_);
#ifndef __EMSCRIPTEN__
  // The browser shows the canvas once the frame's function returns.
  glfwSwapBuffers(window_);
#endif
}

// Keeps to the app's target frame rate when the swap does not wait for the
// display (no vsync, a virtual display).
void Window::Limit() {
  // The pacer works out how long is left for the app's goal; zero or less means the frame is
  // already due and there is no sleep.
  const double wait = pacer_.Wait(Now(), engine_.app.frameRateGoal());
  if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

void Window::Run() {
  while (Frame()) {
  }
}

// Gives an empty vector when the window has no pixels.
std::vector<uint8_t> Window::ReadPixels() const {
  if (fbWidth_ <= 0 || fbHeight_ <= 0) return {};
  MakeCurrent();
  return target_.ReadPixels(fbWidth_, fbHeight_);
}

// Runs `frames` whole frames first, so that the scene can settle, and ignores their wish to quit.
// `error` may be null and is written only on failure.
bool Window::Screenshot(const std::string& path, int frames, std::string* error) {
  for (int i = 0; i < frames; ++i) Frame();
  MakeCurrent();
  if (target_.SavePng(path, fbWidth_, fbHeight_)) return true;
  if (error) *error = "cannot write the screenshot " + path;
  return false;
}

// GLFW gives the cursor in window units, which differ from pixels on a scaled display: with a
// window 800 wide and a framebuffer of 1600, x 100 becomes 200.
Vec2 Window::ToFramebuffer(Vec2 cursor) const {
#ifdef __EMSCRIPTEN__
  return cursor;  // the page's cursor is in canvas pixels already
#endif
  int w = 0, h = 0;
  glfwGetWindowSize(window_, &w, &h);
  if (w <= 0 || h <= 0) return cursor;
  return cursor * Vec2(static_cast<float>(fbWidth_) / w, static_cast<float>(fbHeight_) / h);
}

void Window::OnMouseButton(bool down, Vec2 cursor) {
  // Drops a release whose press OnFocus has already ended, so the engine does not get a second Up.
  if (down == pointerDown_) return;
  pointerDown_ = down;
  engine_.input.QueuePointer({down ? PointerPhase::Down : PointerPhase::Up, 0, ToFramebuffer(cursor)});
}

void Window::OnCursor(Vec2 cursor) {
  // Movement counts only during a press: there is no hovering. Pointer id 0 is the mouse's, while
  // touches on the web page use 1 and up.
  if (pointerDown_) engine_.input.QueuePointer({PointerPhase::Move, 0, ToFramebuffer(cursor)});
}

// Keys not listed are ignored. Both Enter keys become the same one, and only Backspace repeats
// while held.
void Window::OnKey(int key, int action) {
  Key k;
  switch (key) {
    case GLFW_KEY_ESCAPE: k = Key::Escape; break;
    case GLFW_KEY_SPACE: k = Key::Space; break;
    case GLFW_KEY_ENTER:
    case GLFW_KEY_KP_ENTER: k = Key::Enter; break;
    case GLFW_KEY_BACKSPACE: k = Key::Backspace; break;
    case GLFW_KEY_LEFT: k = Key::Left; break;
    case GLFW_KEY_RIGHT: k = Key::Right; break;
    case GLFW_KEY_UP: k = Key::Up; break;
    case GLFW_KEY_DOWN: k = Key::Down; break;
    default: return;
  }
  if (action == GLFW_PRESS || (action == GLFW_REPEAT && k == Key::Backspace))
    engine_.input.QueueKeyDown(k);
  else if (action == GLFW_RELEASE)
    engine_.input.QueueKeyUp(k);
}

void Window::OnChar(uint32_t codepoint) {
  // Control characters are not text; Backspace and Enter arrive as keys instead.
  if (codepoint < 0x20 || codepoint == 0x7F) return;
  std::string utf8;
  AppendUtf8(utf8, codepoint);
  engine_.input.QueueText(utf8);
}

void Window::OnFocus(bool focused) {
  // The hooks below run once per change, however many callbacks report it.
  if (focused == focused_) return;
  focused_ = focused;
  if (!focused && pointerDown_) {
    // The release will never come: end the press where it is.
    pointerDown_ = false;
#ifdef __EMSCRIPTEN__
    const Vec2 at = canvas_->cursor();
#else
    double x = 0, y = 0;
    glfwGetCursorPos(window_, &x, &y);
    const Vec2 at(static_cast<float>(x), static_cast<float>(y));
#endif
    engine_.input.QueuePointer({PointerPhase::Up, 0, ToFramebuffer(at)});
  }
  const auto& hook = focused ? onFocusGained : onFocusLost;
  if (hook) hook();
}

// Adds up each frame's timings and prints their averages about once a second, then starts afresh.
// 60 frames summing to 960 ms of frame time print as 16.00 ms.
void Window::Report() {
  if (!options_.printStats) return;
  const double now = Now();
  if (reportStart_ < 0) reportStart_ = now;
  ++reportFrames_;
  reportSum_.frameMs += stats_.frameMs;
  reportSum_.engineMs += stats_.engineMs;
  reportSum_.drawMs += stats_.drawMs;
  reportSum_.presentMs += stats_.presentMs;
  reportSum_.render.prepareMs += stats_.render.prepareMs;
  reportSum_.render.submitMs += stats_.render.submitMs;
  if (now - reportStart_ < 1.0) return;
  const double n = reportFrames_;
  // The draw call, mesh, shadow and quad counts are the latest frame's, not averages.
  const RenderStats& r = stats_.render;
  std::printf(
      "stats: %.1f fps | frame %.2f ms: engine %.2f, draw %.2f (ours %.2f, gl %.2f), present %.2f | "
      "%d draw calls, %d meshes (%d culled), %d shadows, %d ui quads\n",
      n / (now - reportStart_), reportSum_.frameMs / n, reportSum_.engineMs / n, reportSum_.drawMs / n,
      reportSum_.render.prepareMs / n, reportSum_.render.submitMs / n, reportSum_.presentMs / n, r.drawCalls,
      r.meshesDrawn, r.meshesCulled, r.shadows, r.uiQuads);
  std::fflush(stdout);
  reportStart_ = now;
  reportFrames_ = 0;
  reportSum_ = {};
}

}  // namespace eng
