// The race scene for a benchmark: a returning player's profile (the first
// launch behind it, the tutorial seen, a name) at `level`, then any further
// keys; seed 5, a quiet log, the scene loaded but no frame run yet. The
// track is the shipped one unless `track` gives another.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/RaceScene.h"
#include "content/Settings.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "profile/TimePlay.h"

namespace bench {

inline std::unique_ptr<eng::Engine> BenchGame(int level, const std::vector<std::pair<std::string, int>>& keys = {},
                                              content::TrackProvider track = {}) {
  TimePlay::instance.reset();
  eng::EngineConfig cfg;
  cfg.echoLog = false;
  cfg.seed = 5;
  auto engine = std::make_unique<eng::Engine>(cfg);
  content::RegisterScenes(*engine, content::Settings::Load(content::DataDir() + "/settings.json"), std::move(track));
  auto& store = engine->store();
  store.WriteInt("_FirstTime", 0);
  store.WriteInt("showTut", 1);
  store.WriteText("name", "Bench");
  store.WriteInt("level", level);
  for (const auto& [key, value] : keys) store.WriteInt(key, value);
  engine->LoadScene(content::kRaceScene);
  return engine;
}

}  // namespace bench
