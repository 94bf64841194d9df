// The game's window: a GLFW window with an OpenGL ES 3 context (in a
// browser, the page's canvas with its WebGL 2 context, PageCanvas.h; portrait
// 540 × 960 by default, resizable), the player's input handed to the engine,
// and the frame function that both the desktop loop and a browser's main
// loop call: events, the engine's frame, drawing, presenting. The window is
// only the window and its input: the app hands it the renderer (made once the
// window's context is current) and the sound output it wakes after the
// player's first touch in a browser.
//
// Every frame is drawn into the window's frame target (render/FrameTarget.h:
// colour with alpha, depth; multisampled unless asked otherwise) and then
// copied to the screen, so a screenshot reads the same pixels the player sees.
// An offscreen window is hidden and never presents: it renders at a fixed
// size with fixed 1/60 s frames, for screenshots and tests.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/FramePacer.h"
#include "platform/core/Math.h"
#include "platform/render/FrameTarget.h"
#include "platform/render/Renderer.h"

struct GLFWwindow;

namespace eng {

class AudioOutput;
class Engine;
class PageCanvas;
class WebPage;

struct WindowOptions {
  int width = 540;  // window (or offscreen picture) size in pixels
  int height = 960;
  std::string title = "Crossing Rush";
  bool offscreen = false;
  bool vsync = true;  // besides, frames are limited to the app's target frame rate
  int samples = 4;    // multisampling of the 3D edges (0: none)
  // One line of frame statistics a second on stdout, and a line when the
  // first frame reaches the screen.
  bool printStats = false;
  // The engine is still being built on another thread (opening the window and
  // the GL driver takes longer, so a start does both at once): the window
  // leaves it alone until Attach().
  bool engineLater = false;
  // Every frame advances the game by 1/60 s whatever the clock says, as an
  // offscreen window's do: a shown window whose test counts frames plays
  // the same on a loaded machine as on an idle one.
  bool fixedFrames = false;
};

// What the last frame cost; the printed line averages a second of them.
struct FrameStats {
  double frameMs = 0;    // from the start of one frame to the start of the next
  double engineMs = 0;   // Engine::RunFrame
  double drawMs = 0;     // the renderer: preparing and submitting
  double presentMs = 0;  // copying to the screen and swapping (waits for GL and vsync)
  RenderStats render;
};

class Window {
 public:
  // Opens the window and makes its context current. Throws
  // std::runtime_error with the reason (no display, no GL ES 3).
  Window(Engine& engine, WindowOptions options = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // One frame: events, the engine's frame, drawing, presenting. Returns false
  // once the loop should end (the window was closed or the game quit).
  bool Frame();
  // The desktop loop: frames until Frame() says stop.
  void Run();
  // Runs `frames` frames, then writes the picture as a PNG. Returns false with
  // the reason in `error` when the file cannot be written.
  bool Screenshot(const std::string& path, int frames, std::string* error = nullptr);
  // The last drawn picture, RGBA, top row first.
  std::vector<uint8_t> ReadPixels() const;

  // The renderer that draws every frame (until one is given, frames run the
  // engine and draw nothing) and the output that a browser keeps silent until
  // the player's first touch. The window keeps the renderer, not the output.
  void Use(std::unique_ptr<Renderer> renderer);
  // The engine is built: the window hands it its size, and frames may run.
  void Attach();
  void UseSound(AudioOutput* sound) { sound_ = sound; }
  // Runs once, right after the first picture is on the screen: what can
  // wait until the player sees something (opening the sound device) waits.
  std::function<void()> afterFirstPicture;
  AudioOutput* sound() const { return sound_; }

  Vec2 framebufferSize() const { return Vec2(static_cast<float>(fbWidth_), static_cast<float>(fbHeight_)); }
  Renderer& renderer() { return *renderer_; }
  GLFWwindow* handle() const { return window_; }  // none in a browser
#ifdef __EMSCRIPTEN__
  PageCanvas& canvas() const { return *canvas_; }
#endif
  const FrameStats& stats() const { return stats_; }

  // Called when the window loses or regains the player's attention (focus
  // moved away, minimised); the game pauses on the first.
  std::function<void()> onFocusLost;
  // Runs at the start of every frame after the window's own events, before
  // the engine's frame: a pilot queues its input here.
  std::function<void()> beforeFrame;
  std::function<void()> onFocusGained;

  // Input as the window system reports it; the GLFW callbacks land here.
  // Cursor positions are in window coordinates, origin top left.
  void OnMouseButton(bool down, Vec2 cursor);
  void OnCursor(Vec2 cursor);
  void OnKey(int glfwKey, int action);
  void OnChar(uint32_t codepoint);
  void OnFocus(bool focused);

 private:
  void MakeCurrent() const;
  void Close();
  void UpdateSize();
  void Present();
  void Limit();
  void Report();
  Vec2 ToFramebuffer(Vec2 cursor) const;

  Engine& engine_;
  WindowOptions options_;
  GLFWwindow* window_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  AudioOutput* sound_ = nullptr;
#ifdef __EMSCRIPTEN__
  std::unique_ptr<PageCanvas> canvas_;
  std::unique_ptr<WebPage> page_;
#endif
  FrameTarget target_;
  int fbWidth_ = 0, fbHeight_ = 0;  // the picture's size
  bool pointerDown_ = false;
  bool presentedOnce_ = false;
  bool attached_ = false;
  bool focused_ = true;
  double lastFrame_ = -1;
  FramePacer pacer_;
  FrameStats stats_;
  // The running second of the printed statistics.
  double reportStart_ = -1;
  int reportFrames_ = 0;
  FrameStats reportSum_;
};

}  // namespace eng
