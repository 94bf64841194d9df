// Which profile a run plays on. The player's own, in the user's data folder,
// belongs to the windowed game alone; `--profile PATH` is used as given by
// any run. Every tool (headless runs, scripts, the pilot, screenshots, the
// balance table, level info) plays on a throwaway profile in memory: it never
// reads, changes or locks the player's progress, so it runs beside the
// player's game and never keeps that game from starting.
#pragma once

#include <string>

#include "app/CommandLine.h"

struct ProfilePlace {
  std::string path;  // "" : a throwaway profile in memory
  bool throwaway() const { return path.empty(); }
};

ProfilePlace ChooseProfile(const Options& options);
