// Crossing Rush: the executable. Parses the command line and runs the game in
// a window, headless, or to render one screenshot.
#include <cstdio>
#include <exception>

#include "app/CommandLine.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
  Options options;
  if (auto error = ParseCommandLine(argc, argv, options)) {
    std::fprintf(stderr, "crossing-rush: %s\n%s", error->c_str(), Usage().c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(Usage().c_str(), stdout);
    return 0;
  }
  try {
    return RunGame(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "crossing-rush: %s\n", e.what());
    return 1;
  }
}
