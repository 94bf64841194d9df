// Plays a scenario script at fixed 1/60 s frames, one command a line:
//   frames N | seconds S | press NAME | release NAME | click NAME
//   key back | type TEXT | swipe NAME DX | slide NAME VALUE | state | # comment
// An unknown command or control stops the script with a message naming the
// line (exit code 2).
#pragma once

#include <iosfwd>
#include <string>

namespace eng {
class Engine;
}

// Returns the process exit code.
int RunScript(eng::Engine& engine, const std::string& path, std::ostream& out, std::ostream& err);
