#include "platform/core/Raise.h"

#include <cstdio>
#include <cstdlib>

namespace eng {

namespace {
StopHook gStopHook = nullptr;
}

void SetStopHook(StopHook hook) { gStopHook = hook; }

void StopWith(const char* what) {
  // The native build prints the same line when it catches the error at the top.
  std::fprintf(stderr, "crossing-rush: %s\n", what);
  std::fflush(stderr);
  if (gStopHook) gStopHook(what);
  std::exit(1);
}

}  // namespace eng
