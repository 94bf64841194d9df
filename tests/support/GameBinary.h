// The built game as a program: run it with a command line and read what it
// printed (stdout and stderr together) and its exit code.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace test {

struct GameRun {
  int code = -1;
  std::string output;
};

// Runs a shell command line: what it printed on stdout and its exit code.
inline GameRun RunCommandLine(const std::string& line) {
  GameRun r;
  FILE* p = ::popen(line.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  const int status = ::pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// `env` goes before the program on the shell's line ("HOME=/x ").
inline GameRun RunGameBinary(const std::string& args, const std::string& env = "") {
  return RunCommandLine(env + CR_GAME_BINARY + " " + args + " 2>&1");
}

}  // namespace test
