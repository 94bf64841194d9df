// The command line: the input split at NUL bytes into arguments.
#include <string>
#include <vector>

#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args = {"crossing-rush"};
  std::string current;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  args.push_back(current);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  Options options;
  if (!ParseCommandLine(static_cast<int>(args.size()), argv.data(), options)) {
    // What parsed is what the runner can run.
    if (!(options.seconds >= 0 && options.seconds * 60.0 < 1e12) || options.races < 1 || options.frames < 1 ||
        options.width > 8192 || options.height > 8192)
      __builtin_trap();
  }
  return 0;
}
