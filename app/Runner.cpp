#include "app/Runner.h"

#include <iostream>
#include "app/ScriptRunner.h"
#include "content/Pilot.h"

#include <cstdio>
#include <memory>

#include "content/RaceScene.h"
#include "content/Settings.h"
#include "platform/core/Engine.h"
#include "platform/store/SqliteStore.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

int RunHeadless(eng::Engine& engine, const Options& options) {
  const long frames = static_cast<long>(options.seconds * 60.0 + 0.5);
  for (long i = 0; i < frames && !engine.app.quitRequested(); ++i) engine.RunFrame(kFrame);
  return 0;
}

// The pilot plays `races` races; a race that takes more than ten minutes of
// game time counts as stuck and ends the run with an error.
int RunAutoplay(eng::Engine& engine, const Options& options) {
  content::Pilot pilot;
  pilot.onRace = [](const content::RaceReport& r) { std::cout << r.Line() << std::endl; };
  long framesThisRace = 0;
  int racesBefore = 0;
  while (pilot.racesFinished() < options.races && !engine.app.quitRequested()) {
    pilot.Tick(engine);
    engine.RunFrame(kFrame);
    if (pilot.racesFinished() != racesBefore) {
      racesBefore = pilot.racesFinished();
      framesThisRace = 0;
    } else if (++framesThisRace > 60L * 600) {
      std::cerr << "crossing-rush: race " << racesBefore + 1 << " did not finish in ten minutes\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace

int RunGame(const Options& options) {
  content::Settings settings = content::Settings::Load(content::DataDir() + "/settings.json");
  for (const auto& [key, value] : options.settings) settings.Override(key, value);

  eng::EngineConfig config;
  config.seed = options.seed;
  config.headless = true;
  eng::Engine engine(config);
  if (!options.logFile.empty() && !engine.log.OpenFile(options.logFile))
    std::fprintf(stderr, "crossing-rush: cannot write the log file %s\n", options.logFile.c_str());
  engine.SetStore(std::make_unique<eng::SqliteStore>(
      options.profile.empty() ? eng::DefaultProfilePath() : options.profile));

  content::RegisterScenes(engine, settings);
  engine.LoadScene(content::kRaceScene);
  if (!options.script.empty()) return RunScript(engine, options.script, std::cout, std::cerr);
  if (options.autoplay) return RunAutoplay(engine, options);
  return RunHeadless(engine, options);
}
