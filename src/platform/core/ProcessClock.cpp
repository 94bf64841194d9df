#include "platform/core/ProcessClock.h"

#include <chrono>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#elif defined(__linux__)
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#endif

namespace eng {

namespace {

#if !defined(__EMSCRIPTEN__)
// The fallback: the first time anyone asked, at the latest during static set-up.
const auto gFirstAsked = std::chrono::steady_clock::now();

double SinceFirstAsked() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - gFirstAsked).count();
}
#endif

}  // namespace

double SecondsSinceProcessStart() {
#if defined(__EMSCRIPTEN__)
  return emscripten_get_now() / 1000.0;
#elif defined(__linux__)
  // Field 22 of /proc/self/stat: the start, in clock ticks after boot.
  FILE* f = std::fopen("/proc/self/stat", "r");
  if (!f) return SinceFirstAsked();
  char buf[1024];
  const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  buf[n] = '\0';
  // The name in parentheses may hold spaces: count fields after its end.
  const char* p = std::strrchr(buf, ')');
  if (!p) return SinceFirstAsked();
  unsigned long long start = 0;
  int field = 2;
  for (const char* s = p + 1; *s && field < 22; ++s)
    if (*s == ' ') {
      ++field;
      if (field == 22 && std::sscanf(s + 1, "%llu", &start) != 1) return SinceFirstAsked();
    }
  const long ticks = sysconf(_SC_CLK_TCK);
  timespec now{};
  if (field != 22 || ticks <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return SinceFirstAsked();
  const double seconds = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 -
                         static_cast<double>(start) / static_cast<double>(ticks);
  return seconds >= 0.0 ? seconds : SinceFirstAsked();
#else
  return SinceFirstAsked();
#endif
}

}  // namespace eng
