// Sets up the engine for a run (settings, profile, log, scenes) and runs it in
// the mode the options ask for.
#pragma once

#include "app/CommandLine.h"

int RunGame(const Options& options);
