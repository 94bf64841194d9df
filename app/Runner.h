// Sets up the engine for a run (settings, profile, log, scenes) and runs it in
// the mode the options ask for.
#pragma once

#include <memory>

#include "app/CommandLine.h"
#include "platform/core/Engine.h"

// The game set up and its scene loaded, not yet run: the web entry point
// hands it to the browser's frame loop.
std::unique_ptr<eng::Engine> MakeGame(const Options& options);
int RunGame(const Options& options);
