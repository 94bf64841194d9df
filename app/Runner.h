// Sets up the engine for a run (settings, profile, log, scenes) and runs it in
// the mode the options ask for.
#pragma once

#include <functional>
#include <memory>

#include "app/CommandLine.h"
#include "platform/core/Engine.h"

// The game set up and its scene loaded, not yet run: the web entry point
// hands it to the browser's frame loop. `beforeScene`, when given, runs once
// the engine and the profile are there and before the scene's content is
// read (a page makes its drawing context there, so that the graphics process
// works on it while the content loads).
std::unique_ptr<eng::Engine> MakeGame(const Options& options,
                                      const std::function<void(eng::Engine&)>& beforeScene = {});
int RunGame(const Options& options);
