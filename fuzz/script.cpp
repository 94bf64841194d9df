// A scenario script, line by line as the runner reads it.
#include <sstream>

#include "app/ScriptRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string line;
  ScriptLine parsed;
  while (std::getline(in, line)) {
    if (ParseScriptLine(line, parsed)) continue;
    // A frame count the runner would loop over is never negative.
    if (parsed.frames < 0) __builtin_trap();
  }
  return 0;
}
