// Plays a scenario script at fixed 1/60 s frames, one command a line:
//   frames N | seconds S | press NAME | release NAME | click NAME
//   key back | type TEXT | swipe NAME DX | slide NAME VALUE | state | # comment
// An unknown command or control stops the script with a message naming the
// line (exit code 2).
#pragma once

#include <iosfwd>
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

// Returns the process exit code.
int RunScript(eng::Engine& engine, const std::string& path, std::ostream& out, std::ostream& err);
