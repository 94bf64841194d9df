// What both entry points (the desktop's and the browser's) do first: read
// the command line and answer what needs no game.
#pragma once

#include <optional>

#include "app/CommandLine.h"

// Reads the command line into `out` and answers what needs no game: a
// mistake (the reason and the usage on stderr, exit code 2), --help and
// --version (on stdout, 0). Nothing when the game is to run.
std::optional<int> ReadCommandLine(int argc, char** argv, Options& out);
