// Plays a scenario script, one command a line:
//   frames N | seconds S | press NAME | release NAME | click NAME
//   key back | type TEXT | swipe NAME DX | slide NAME VALUE | state
//   screenshot FILE | # comment
// An unknown command or control stops the script with a message naming the
// line (exit code 2). Headless, frames are a fixed 1/60 s; in a window they
// are the window's own frames, drawn and shown, and `screenshot` writes the
// last one as a PNG.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

namespace eng {
class Engine;
}

// One line of a script, split into its command and argument; `frames` is
// the count a "frames" or "seconds" line runs. An empty `cmd` is a blank or
// comment line.
struct ScriptLine {
  std::string cmd;
  std::string arg;
  long frames = 0;
};

// Returns the reason a line cannot be played (quoting at most 80 characters
// of it), or nothing.
std::optional<std::string> ParseScriptLine(std::string line, ScriptLine& out);

// Where the script's frames run.
struct ScriptHost {
  // One frame (headless: the engine's frame of 1/60 s).
  std::function<void()> frame;
  // Writes the last drawn frame to `path`; false with the reason in `error`.
  // Unset where nothing is drawn.
  std::function<bool(const std::string& path, std::string& error)> screenshot;
};

// Returns the process exit code; state lines go to `out`, refusals to `err`.
int RunScript(eng::Engine& engine, const std::string& path, std::FILE* out, std::FILE* err);
int RunScript(eng::Engine& engine, const std::string& path, std::FILE* out, std::FILE* err, const ScriptHost& host);
