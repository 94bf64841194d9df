// Crossing Rush in a browser: the same game, frame function and content as
// the window build. In a page, everything lives on the heap and the one frame
// function goes to the browser's frame loop (main returns at once, nothing
// blocks a frame). Linked for node (CR_WEB_NODE), the same program plays
// headless with the native command line, reading and writing the host's
// files; the page's link leaves that runner, the scripts and the help out.
#include <cstdlib>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ReadCommandLine.h"
#include "app/Runner.h"
#include "content/FocusPause.h"
#include "content/Pilot.h"
#include "content/StateDump.h"
#include "platform/audio/LateOutput.h"
#include "platform/audio/WebAudioOutput.h"
#include "platform/audio/SoundEmitter.h"
#include "platform/core/Engine.h"
#include "platform/core/Raise.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UISystem.h"
#include "platform/window/WebPage.h"
#include "platform/window/Window.h"

namespace {

#if CR_WEB_NODE
// Only the build for node has web/node-host.js: the host's files under
// /host, and the process's exit code.
EM_JS(void, cr_mount_host, (), { Module['crMountHost'](); });
EM_JS(void, cr_set_exit_code, (int code), { Module['crSetExitCode'](code); });
#endif

// What the page (index.html) and its tests read: when the first frame was
// drawn, our CPU time per frame (the engine's frame, preparing the drawing
// and issuing its GL calls), the wasm heap.
EM_JS(void, cr_note_frame, (double engineMs, double prepareMs, double submitMs), {
  var s = window.crossingRush || (window.crossingRush = {frames : 0, cpuMs : [], worstMs : 0});
  if (!s.beforeGlMs) s.beforeGlMs = [];
  s.frames++;
  if (s.frames === 1) {
    s.firstFrameAt = performance.now();
    if (window.onCrossingRushFirstFrame) window.onCrossingRushFirstFrame();
  }
  var ms = engineMs + prepareMs + submitMs;
  s.engineMs = engineMs;
  s.cpuMs.push(ms);
  s.beforeGlMs.push(engineMs + prepareMs);
  if (s.cpuMs.length > 600) s.cpuMs.shift();
  if (s.beforeGlMs.length > 600) s.beforeGlMs.shift();
  if (s.frames > 30 && ms > s.worstMs) s.worstMs = ms;
  s.heapBytes = HEAP8.length;
});

EM_JS(void, cr_note_race, (const char* line), {
  var s = window.crossingRush || (window.crossingRush = {frames : 0, cpuMs : [], worstMs : 0});
  (s.races || (s.races = [])).push(UTF8ToString(line));
});

// A phone's browser buzzes; a desktop one without the call does nothing.
EM_JS(int, cr_page_can_vibrate, (), { return typeof navigator !== 'undefined' && !!navigator.vibrate; });
EM_JS(void, cr_page_vibrate, (int milliseconds), {
  try {
    navigator.vibrate(milliseconds);
  } catch (e) {
  }
});

// navigator.language ("de-DE"), in one malloc'ed string the caller frees.
EM_JS(char*, cr_page_language, (), {
  var s = (typeof navigator !== 'undefined' && navigator.language) || "";
  var size = lengthBytesUTF8(s) + 1;
  var out = _malloc(size);
  stringToUTF8(s, out, size);
  return out;
});

EM_JS(void, cr_show_error, (const char* text), {
  if (typeof window !== 'undefined' && window.onCrossingRushError) window.onCrossingRushError(UTF8ToString(text));
});

#if !CR_WEB_NODE
// A browser lets sound start only inside the player's tap, and opening the
// audio device (and rendering the menu's music into it) is a tenth of a
// second the first picture need not wait for: the device opens in the first
// tap, where what already sounds on the books starts playing.
class SoundOnFirstTap : public eng::LateOutput {
 public:
  void Resume() override {
    if (!opened()) Open(std::make_unique<eng::WebAudioOutput>());
    LateOutput::Resume();
  }
};

// The canvas's pixels from the start: a first frame at another size would
// make the frame's buffers twice.
eng::WindowOptions PageWindow() {
  eng::WindowOptions options;
  eng::WebPage::CanvasPixels(options.width, options.height);
  return options;
}

#endif

struct WebGame {
  std::unique_ptr<eng::Engine> engine;
  std::unique_ptr<eng::Window> window;
  std::unique_ptr<content::Pilot> pilot;  // ?autoplay: a pilot plays, for the figures
  int races = 0;
  content::StateDump dump;
  std::string lastState;
};

WebGame* gGame = nullptr;
#if !CR_WEB_NODE
bool gStopped = false;
#endif

// This build has no exceptions: an error that ends the game (bad content, a
// shader that does not build) has printed its line when it gets here. The
// page shows it and its frames stop; under node the exit code says it.
void Stopped(const char* what) {
  cr_show_error(what);
#if CR_WEB_NODE
  cr_set_exit_code(1);
#else
  gStopped = true;
#endif
}

#if !CR_WEB_NODE
// The browser's frame loop, our own: emscripten's brings its whole browser
// library (pointer lock, fullscreen, preloading of images and sounds) into
// the glue for the one call. An error that ends the game leaves its frame
// through the C library's exit, which is how the frames stop.
EM_JS(void, cr_start_frames, (), {
  var step = function() {
    try {
      if (!_cr_web_frame()) return;
    } catch (e) {
      if (e instanceof ExitStatus || e == "unwind") return;
      throw e;
    }
    requestAnimationFrame(step);
  };
  requestAnimationFrame(step);
});

// The page passes a few flags from its address (index.html): --seed,
// --autoplay and --races.
int RunInPage(int argc, char** argv) {
  Options options;
  if (auto error = ParseCommandLine(argc, argv, options)) {
    cr_show_error(error->c_str());
    return 2;
  }
  auto* game = new WebGame;  // lives as long as the page
  gGame = game;
  // The drawing context and the renderer's programs first: the browser's
  // graphics process builds them while the content is read.
  game->engine = MakeGame(options, [game](eng::Engine& engine) {
    game->window = std::make_unique<eng::Window>(engine, PageWindow());
    game->window->Use(std::make_unique<eng::Renderer>(engine));
    auto sound = std::make_unique<SoundOnFirstTap>();
    game->window->UseSound(sound.get());
    engine.GetSystem<eng::AudioSystem>().SetOutput(std::move(sound));
  });
  eng::Engine& engine = *game->engine;
  engine.app.SetHeadless(false);
  engine.app.SetCanQuit(false);
  if (cr_page_can_vibrate()) engine.app.SetVibrator([](int milliseconds) { cr_page_vibrate(milliseconds); });
  if (char* language = cr_page_language()) {
    engine.app.SetSystemLanguage(language);
    std::free(language);
  }
  game->window->onFocusLost = [&engine] { content::PauseOnFocusLost(engine); };
  if (options.autoplay) {
    game->pilot = std::make_unique<content::Pilot>();
    game->races = options.races;
    game->pilot->onRace = [](const content::RaceReport& r) { cr_note_race(r.Line().c_str()); };
    game->window->beforeFrame = [game] {
      if (game->pilot->racesFinished() < game->races) game->pilot->Tick(*game->engine);
    };
  }
  cr_start_frames();
  return 0;
}

#endif

}  // namespace

// For the page's tests and bug reports: the scene's state line, and where a
// named control is, in CSS pixels of the canvas ("x y", "" when not found).
extern "C" {

#if !CR_WEB_NODE
// One frame of the page's loop; 0 when the frames are to stop.
EMSCRIPTEN_KEEPALIVE int cr_web_frame() {
  if (gStopped || !gGame) return 0;
  const bool goOn = gGame->window->Frame();
  const eng::FrameStats& s = gGame->window->stats();
  cr_note_frame(s.engineMs, s.render.prepareMs, s.render.submitMs);
  return goOn ? 1 : 0;
}
#endif

EMSCRIPTEN_KEEPALIVE const char* cr_web_state() {
  if (!gGame) return "";
  gGame->lastState = gGame->dump.Next(*gGame->engine);
  return gGame->lastState.c_str();
}

// Whether the back key has nothing to close: the bare menu, where a native
// game would offer to quit and a page lets the browser go back.
EMSCRIPTEN_KEEPALIVE int cr_web_back_leaves() {
  if (!gGame) return 0;
  const std::vector<std::string> screens = content::OpenScreens(*gGame->engine);
  return screens.size() == 1 && screens.front() == "PanelStartGame" ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* cr_web_where(const char* name) {
  static std::string where;
  where.clear();
  if (!gGame || !name) return "";
  const eng::Node* control = gGame->engine->Find(name);
  if (!control || !control->isLive()) return "";
  const eng::Vec2 fb = eng::UISystem::ScreenCenter(*control);
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size("#canvas", &cssW, &cssH);
  const eng::Vec2 size = gGame->window->framebufferSize();
  if (size.x <= 0 || size.y <= 0) return "";
  where = std::to_string(fb.x * cssW / size.x) + " " + std::to_string(fb.y * cssH / size.y);
  return where.c_str();
}

}  // extern "C"

#if !CR_WEB_NODE
int main(int argc, char** argv) {
  eng::SetStopHook(Stopped);
  return RunInPage(argc, argv);
}
#else
int main(int argc, char** argv) {
  eng::SetStopHook(Stopped);
  cr_mount_host();
  Options options;
  if (const auto answered = ReadCommandLine(argc, argv, options)) {
    if (*answered != 0) cr_set_exit_code(*answered);
    return *answered;
  }
  if (!options.headless && options.script.empty()) options.headless = true;  // node has no window
  for (std::string* path : {&options.script, &options.logFile, &options.dataDir})
    if (!path->empty() && path->front() == '/') *path = "/host" + *path;
  const int code = RunGame(options);
  cr_set_exit_code(code);
  return code;
}
#endif
