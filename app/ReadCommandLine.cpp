/*
 * Answers in a fixed order: a mistake comes before --help, and --help before --version; a returned
 * number is the exit code.
 */
#include "app/ReadCommandLine.h"

#include <cstdio>

#include "app/Version.h"

std::optional<int> ReadCommandLine(int argc, char** argv, Options& out) {
  if (auto error = ParseCommandLine(argc, argv, out)) {
    std::fprintf(stderr, "crossing-rush: %s\n%s", error->c_str(), Usage().c_str());
    return 2;
  }
  if (out.help) {
    std::fputs(Usage().c_str(), stdout);
    return 0;
  }
  if (out.version) {
    std::fputs(VersionLine().c_str(), stdout);
    return 0;
  }
  return std::nullopt;
}
