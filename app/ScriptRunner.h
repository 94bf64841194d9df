// Plays a scenario script, one command a line:
//   frames N | seconds S | press NAME | release NAME | click NAME
//   key back | type TEXT | state | screenshot FILE | # comment
// An unknown command or control stops the script with a message naming the
// line (exit code 2). Headless, frames are a fixed 1/60 s; in a window they
// are the window's own frames, drawn and shown, and `screenshot` writes the
// last one as a PNG.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

namespace eng {
class Engine;
}

// Where the script's frames run.
struct ScriptHost {
  // One frame (headless: the engine's frame of 1/60 s).
  std::function<void()> frame;
  // Writes the last drawn frame to `path`; false with the reason in `error`.
  // Unset where nothing is drawn.
  std::function<bool(const std::string& path, std::string& error)> screenshot;
};

// Returns the process exit code.
int RunScript(eng::Engine& engine, const std::string& path, std::ostream& out, std::ostream& err);
int RunScript(eng::Engine& engine, const std::string& path, std::ostream& out, std::ostream& err,
              const ScriptHost& host);
