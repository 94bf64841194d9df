#include "app/Runner.h"

#include <cstdlib>

#include <chrono>
#include <cstdio>
#include <future>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <memory>
#include <optional>
#include <string>

#include "app/GameFiles.h"
#include "app/ProfilePlace.h"
#include "app/ScriptRunner.h"
#include "content/FocusPause.h"
#include "content/Pilot.h"
#include "content/RaceScene.h"
#include "content/Settings.h"
#include "content/TrackLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/FileBytes.h"
#include "platform/core/Raise.h"
#include "platform/store/MemoryStore.h"
#ifdef __EMSCRIPTEN__
#include "platform/store/WebStore.h"
#else
#include "content/Balance.h"
#include "content/GizmoPainter.h"
#include "content/LevelInfo.h"
#include "platform/store/SqliteStore.h"
// The level designers' tools (the balance table, a level's report, the
// gizmos) are the native build's: a phone's download carries none of them.
#define CR_DESIGN_TOOLS 1
#endif

#ifdef CR_HAVE_WINDOW
#include "platform/audio/LateOutput.h"
#include "platform/audio/OpenALOutput.h"
#include "platform/audio/SoundEmitter.h"
#include "platform/render/Font.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMeasure.h"
#include "platform/window/Window.h"
#endif

// The browser build runs this file's game only under node, without a window
// (the page drives its own, app/web): the windowed runs are left out of it.
#if defined(CR_HAVE_WINDOW) && !defined(__EMSCRIPTEN__)
#define CR_WINDOWED_RUNS 1
#endif

namespace {

constexpr double kFrame = 1.0 / 60.0;

// One line, out at once (a reader of the pipe sees each race as it ends).
void Say(std::FILE* to, const std::string& line) {
  std::fputs((line + "\n").c_str(), to);
  std::fflush(to);
}

int RunHeadless(eng::Engine& engine, const Options& options) {
  const long frames = static_cast<long>(options.seconds * 60.0 + 0.5);
  for (long i = 0; i < frames && !engine.app.quitRequested(); ++i) engine.RunFrame(kFrame);
  return 0;
}

// The game's resident memory in KiB (VmRSS), 0 where the system does not say.
long ResidentKib() {
  const std::optional<std::string> status = eng::ReadFileBytes("/proc/self/status");
  if (!status) return 0;
  const size_t at = status->find("\nVmRSS:");  // never the first line (that is the name)
  return at == std::string::npos ? 0 : std::strtol(status->c_str() + at + 7, nullptr, 10);
}

// What the game's allocations hold now, in KiB, 0 where the C library does not
// say. Unlike VmRSS it leaves out the pages the allocator keeps after a scene
// is freed, which move by a few hundred KiB from race to race with the level
// just played: a leak shows here, and only a leak.
long HeapInUseKib() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
#else
  return 0;
#endif
}

// Counts the pilot's races and prints one line for each. With `memory` the
// line ends with the resident memory read on the result screen's first frame:
// always the same moment of a race, while its scene is still whole and the
// next one not yet built, so that readings of long play compare like with like.
struct PilotRun {
  content::Pilot pilot;
  int races;
  long framesThisRace = 0;
  int racesBefore = 0;
  bool stuck = false;

  PilotRun(int n, uint64_t seed, bool memory = false) : pilot(seed), races(n) {
    pilot.onRace = [memory](const content::RaceReport& r) {
      Say(stdout, memory ? r.Line() + ", rss_kib " + std::to_string(ResidentKib()) + ", heap_kib " +
                               std::to_string(HeapInUseKib())
                         : r.Line());
    };
  }
  bool done() const { return stuck || pilot.racesFinished() >= races; }
  // A race that takes more than ten minutes of frames counts as stuck.
  void Tick(eng::Engine& engine) {
    pilot.Tick(engine);
    if (pilot.racesFinished() != racesBefore) {
      racesBefore = pilot.racesFinished();
      framesThisRace = 0;
    } else if (++framesThisRace > 60L * 600) {
      Say(stderr, "crossing-rush: race " + std::to_string(racesBefore + 1) + " did not finish in ten minutes");
      stuck = true;
    }
  }
};

int RunAutoplay(eng::Engine& engine, const Options& options) {
  PilotRun run(options.races, options.seed, options.raceMemory);
  long frames = 0;
  while (!run.done() && !engine.app.quitRequested()) {
    run.Tick(engine);
    engine.RunFrame(kFrame);
    ++frames;
  }
  // How much play the run held, so that a clock outside can tell how many
  // times faster than real time the whole process ran.
  if (options.stats) Say(stdout, "stats: " + std::to_string(frames) + " frames played");
  return run.stuck ? 1 : 0;
}

#ifdef CR_DESIGN_TOOLS
// Lays level N in a scene of its own, on a throwaway profile (the player's
// is never opened), and prints the report.
int RunLevelInfo(eng::Engine& engine, const content::Settings& settings, const Options& options) {
  const size_t levels = content::TrackLibrary::Shared().levels.size();
  if (static_cast<size_t>(options.levelInfo) > levels) {
    Say(stderr, "crossing-rush: --level-info " + std::to_string(options.levelInfo) + ": there are levels 1 … " +
                    std::to_string(levels));
    return 2;
  }
  engine.SetStore(std::make_unique<eng::MemoryStore>());
  engine.store().WriteInt("_FirstTime", 0);
  engine.store().WriteInt("level", options.levelInfo - 1);
  engine.store().WriteInt("levelChoose", options.levelInfo - 1);
  content::RegisterScenes(engine, settings);
  engine.LoadScene(content::kRaceScene);
  engine.RunFrame(kFrame);  // the level catalogue lays the track in its start step
  const std::string report = content::LevelReport();
  if (report.empty()) {
    Say(stderr, "crossing-rush: level " + std::to_string(options.levelInfo) + " was not laid");
    return 1;
  }
  std::fwrite(report.data(), 1, report.size(), stdout);
  return 0;
}
#endif

}  // namespace

namespace {

// A windowed game draws new bot names and traffic every launch; every other
// mode (headless, scripts, screenshots) stays repeatable.
unsigned long long SeedFor(const Options& options) {
  const bool windowed = !options.headless && options.script.empty() && options.screenshot.empty();
  if (options.seedGiven || !windowed) return options.seed;
  return static_cast<unsigned long long>(std::chrono::system_clock::now().time_since_epoch().count());
}

std::unique_ptr<eng::KeyValueStore> MakeStore(const Options& options) {
#ifdef __EMSCRIPTEN__
  // The page keeps the profile in the browser's storage; the same build run
  // headless under node has none and plays on a fresh profile in memory.
  (void)options;
  if (eng::WebStore::Available()) return std::make_unique<eng::WebStore>();
  eng::WebStore::WarnNotSaving();
  return std::make_unique<eng::MemoryStore>();
#else
  const ProfilePlace profile = ChooseProfile(options);
  if (profile.throwaway()) return std::make_unique<eng::MemoryStore>();
  return std::make_unique<eng::SqliteStore>(profile.path);
#endif
}

// The game's files found, and its settings read with the command line's
// overrides.
content::Settings LoadSettings(const Options& options) {
  const GameFiles files = FindGameFiles(options.dataDir);
  content::UseDataDir(files.data);
#ifdef CR_HAVE_WINDOW
  if (!files.fontAtlas.empty()) eng::FontAtlas::UseFile(files.fontAtlas);
#endif
  content::Settings settings = content::Settings::Load(content::DataDir() + "/settings.json");
  for (const auto& [key, value] : options.settings) settings.Override(key, value);
  return settings;
}

std::unique_ptr<eng::Engine> MakeEngine(const Options& options) {
  eng::EngineConfig config;
  config.seed = SeedFor(options);
  config.headless = true;
  auto engine = std::make_unique<eng::Engine>(config);
  // A headless run lays its screens out for the shape it is told, so scripts
  // can read the layout of every phone; a window sets its own size.
  engine->input.screenSize = eng::Vec2(static_cast<float>(options.width), static_cast<float>(options.height));
#ifdef CR_HAVE_WINDOW
  eng::UseAtlasToMeasureText(*engine);
#endif
  engine->log.SetVerbose(options.verbose);
  // Asked for and not written, a log would be missed only when it is needed.
  if (!options.logFile.empty() && !engine->log.OpenFile(options.logFile))
    eng::Raise(CommandLineError("cannot write the log file " + options.logFile));
  return engine;
}

// A game in two steps: the quick one (its files found, its settings read,
// the engine made) and the one that reads the content and builds the race
// scene, which a windowed start runs beside opening the window.
struct GameStart {
  content::Settings settings;
  std::unique_ptr<eng::Engine> engine;
};

GameStart StartGame(const Options& options) {
  GameStart start{LoadSettings(options), nullptr};
  start.engine = MakeEngine(options);
  return start;
}

void FinishGame(GameStart& start, const Options& options,
                const std::function<void(eng::Engine&)>& beforeScene = nullptr) {
  eng::Engine& engine = *start.engine;
  engine.SetStore(MakeStore(options));
  if (beforeScene) beforeScene(engine);
  content::RegisterScenes(engine, start.settings);
  engine.LoadScene(content::kRaceScene);
#ifdef CR_DESIGN_TOOLS
  if (options.gizmos) content::AddGizmoPainter(engine);
#endif
}

#ifdef CR_WINDOWED_RUNS

// A game with its window. The window outlives nothing of the engine's: it
// goes first.
struct WindowedGame {
  std::unique_ptr<eng::Engine> engine;
  std::unique_ptr<eng::Window> window;
};

// Opening the window (the display, the GL driver and its context) is most of
// a start's wait and must happen on this thread; reading the content and
// building the race scene touch no GL, so a second thread does them
// meanwhile, and the renderer's programs are handed to the driver before the
// scene is there. The engine is the second thread's alone until it is done.
WindowedGame OpenGame(const Options& options, const eng::WindowOptions& wo, bool drawUi = true) {
  GameStart start = StartGame(options);
  eng::Engine& engine = *start.engine;
  std::future<void> built = std::async(std::launch::async, [&start, &options] { FinishGame(start, options); });
  std::unique_ptr<eng::Window> window;
  std::unique_ptr<eng::Renderer> renderer;
  try {
    eng::WindowOptions later = wo;
    later.engineLater = true;
    window = std::make_unique<eng::Window>(engine, later);
    renderer = std::make_unique<eng::Renderer>(engine);
    renderer->drawUi = drawUi;
  } catch (...) {
    // Bad content is told before a missing display, as when the two came
    // one after the other.
    built.get();
    throw;
  }
  built.get();
  window->Attach();
  window->Use(std::move(renderer));
  // Only a script's state lines read the log back.
  if (options.script.empty()) engine.log.KeepLines(0);
  return {std::move(start.engine), std::move(window)};
}

eng::WindowOptions WindowFor(const Options& options) {
  eng::WindowOptions wo;
  wo.width = options.width;
  wo.height = options.height;
  wo.printStats = options.stats;
  return wo;
}

// A shown window's game plays its sound. The sound device opens once the
// first picture is shown; what played before carries on there.
void Equip(eng::Engine& engine, eng::Window& window) {
  engine.app.SetHeadless(false);
  auto sound = std::make_unique<eng::LateOutput>();
  eng::LateOutput* late = sound.get();
  window.UseSound(late);
  window.afterFirstPicture = [late] { late->Open(std::make_unique<eng::OpenALOutput>()); };
  engine.GetSystem<eng::AudioSystem>().SetOutput(std::move(sound));
}

// The locale the player's session asks for, as the C library reads it.
std::string SystemLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(name); v && *v) return v;
  return {};
}

int RunWindowed(const Options& options) {
  WindowedGame game = OpenGame(options, WindowFor(options));
  eng::Engine& engine = *game.engine;
  eng::Window& window = *game.window;
  Equip(engine, window);
  engine.app.SetSystemLanguage(SystemLanguage());
  window.onFocusLost = [&engine] { content::PauseOnFocusLost(engine); };
  std::unique_ptr<PilotRun> run;
  if (options.autoplay) {
    run = std::make_unique<PilotRun>(options.races, options.seed, options.raceMemory);
    window.beforeFrame = [&] {
      run->Tick(engine);
      if (run->done()) engine.app.Quit();
    };
  }
  window.Run();
  return run && run->stuck ? 1 : 0;
}

// A script played in a real window: the window's frames, drawn and shown,
// each 1/60 s of play as headless, so that the script plays the same race
// however fast the machine draws.
int RunWindowedScript(const Options& options) {
  eng::WindowOptions wo = WindowFor(options);
  wo.fixedFrames = true;
  WindowedGame game = OpenGame(options, wo);
  eng::Engine& engine = *game.engine;
  eng::Window& window = *game.window;
  Equip(engine, window);
  ScriptHost host;
  host.frame = [&window] { window.Frame(); };
  host.screenshot = [&window](const std::string& path, std::string& error) {
    return window.Screenshot(path, 0, &error);
  };
  return RunScript(engine, options.script, stdout, stderr, host);
}

int RunScreenshot(const Options& options) {
  eng::WindowOptions wo = WindowFor(options);
  wo.offscreen = true;
  WindowedGame game = OpenGame(options, wo, !options.sceneOnly);
  eng::Engine& engine = *game.engine;
  eng::Window& window = *game.window;
  std::unique_ptr<PilotRun> run;
  if (options.autoplay) {
    run = std::make_unique<PilotRun>(1000, options.seed);
    window.beforeFrame = [&] { run->Tick(engine); };
  }
  std::string error;
  if (!window.Screenshot(options.screenshot, options.frames, &error)) {
    Say(stderr, "crossing-rush: " + error);
    return 1;
  }
  return 0;
}

#endif

}  // namespace

std::unique_ptr<eng::Engine> MakeGame(const Options& options, const std::function<void(eng::Engine&)>& beforeScene) {
  GameStart start = StartGame(options);
  FinishGame(start, options, beforeScene);
  return std::move(start.engine);
}

int RunGame(const Options& options) {
#ifndef CR_DESIGN_TOOLS
  if (options.balance || options.levelInfo > 0) {
    std::fprintf(stderr, "crossing-rush: --balance and --level-info are tools of the native build\n");
    return 2;
  }
#else
  // Every race of the balance report is a launch of its own.
  if (options.balance) {
    const auto levels = content::RunBalance(1, 5);
    const std::string tables = content::BalanceTable(levels) + "\n" + content::RoadTable(levels);
    std::fwrite(tables.data(), 1, tables.size(), stdout);
    std::fflush(stdout);
    return 0;
  }
  if (options.levelInfo > 0) {
    const content::Settings settings = LoadSettings(options);
    auto engine = MakeEngine(options);
    engine->log.SetEcho(false);  // the report alone on stdout
    return RunLevelInfo(*engine, settings, options);
  }
#endif
  if (options.headless) {
    std::unique_ptr<eng::Engine> game = MakeGame(options);
    eng::Engine& engine = *game;
    // Only a script's state lines read the log back; a game played for days
    // keeps none of it in memory (it still goes to stderr and --log).
    if (options.script.empty()) engine.log.KeepLines(0);
    if (!options.script.empty()) return RunScript(engine, options.script, stdout, stderr);
    return options.autoplay ? RunAutoplay(engine, options) : RunHeadless(engine, options);
  }
#ifdef CR_WINDOWED_RUNS
  if (!options.script.empty()) return RunWindowedScript(options);
  if (!options.screenshot.empty()) return RunScreenshot(options);
  return RunWindowed(options);
#else
  std::fprintf(stderr, "crossing-rush: this build has no window; run with --headless\n");
  return 2;
#endif
}
