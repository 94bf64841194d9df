// Every command-line flag of the game, with its help line, in one table.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

struct Options {
  bool headless = false;
  double seconds = 10.0;
  bool secondsGiven = false;
  unsigned long long seed = 1;
  bool seedGiven = false;  // without --seed a windowed game draws its seed from the clock
  std::string dataDir;     // --data: "" = next to the executable, else the build tree's
  std::string profile;     // "" = the user's data folder
  std::string logFile;
  bool autoplay = false;
  int races = 1;
  bool raceMemory = false;  // each race line ends with the resident memory
  bool balance = false;
  std::string script;
  std::string screenshot;
  bool sceneOnly = false;  // the screenshot without the UI
  int frames = 120;
  int width = 540, height = 960;
  bool stats = false;
  bool gizmos = false;
  int levelInfo = 0;                                          // 0: none; else the level (from 1) to report
  std::vector<std::pair<std::string, std::string>> settings;  // --set KEY=VALUE
  bool verbose = false;                                       // the system's own log lines on stderr too
  bool help = false;
  bool version = false;
};

// A command line that parsed but names what cannot be used (a log file that
// cannot be written): the game stops with its message and exit code 2.
struct CommandLineError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Parses argv; returns the error text for a bad command line.
std::optional<std::string> ParseCommandLine(int argc, char** argv, Options& out);
std::string Usage();
// Reads the command line into `out` and answers what needs no game: a
// mistake (the reason and the usage on stderr, exit code 2), --help and
// --version (on stdout, 0). Nothing when the game is to run.
std::optional<int> ReadCommandLine(int argc, char** argv, Options& out);
