#include "app/CommandLine.h"

#include <cstdlib>
#include <functional>
#include <sstream>

namespace {

struct Flag {
  const char* name;
  const char* arg;  // nullptr: takes no value
  const char* help;
  std::function<bool(Options&, const std::string&)> apply;
};

bool ToDouble(const std::string& s, double& out, double min) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && !s.empty() && out >= min;
}

bool ToInt(const std::string& s, int& out, int min) {
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (!end || *end != '\0' || s.empty() || v < min || v > 1000000000) return false;
  out = static_cast<int>(v);
  return true;
}

const std::vector<Flag>& Flags() {
  static const std::vector<Flag> flags = {
      {"--headless", nullptr, "run without a window (the tests' mode)",
       [](Options& o, const std::string&) { return o.headless = true; }},
      {"--seconds", "N", "headless: run N seconds of frames at 1/60 s, then exit",
       [](Options& o, const std::string& v) { return (o.secondsGiven = ToDouble(v, o.seconds, 0)); }},
      {"--seed", "S", "seed of the run's random numbers (default: the clock in a window, 1 otherwise)",
       [](Options& o, const std::string& v) {
         char* end = nullptr;
         o.seed = std::strtoull(v.c_str(), &end, 10);
         return (o.seedGiven = end && *end == '\0' && !v.empty() && v[0] != '-');
       }},
      {"--data", "DIR", "the game's data folder (default: beside the executable, or CROSSING_RUSH_DATA)",
       [](Options& o, const std::string& v) { o.dataDir = v; return !v.empty(); }},
      {"--profile", "PATH", "the profile file (default: the user's data folder)",
       [](Options& o, const std::string& v) { o.profile = v; return !v.empty(); }},
      {"--log", "FILE", "also write the engine log to FILE",
       [](Options& o, const std::string& v) { o.logFile = v; return !v.empty(); }},
      {"--autoplay", nullptr, "a pilot plays: starts races, holds and releases the run button",
       [](Options& o, const std::string&) { return o.autoplay = true; }},
      {"--races", "N", "with --autoplay: play N races, then exit",
       [](Options& o, const std::string& v) { return ToInt(v, o.races, 1); }},
      {"--script", "FILE", "headless: play a script of inputs (see README)",
       [](Options& o, const std::string& v) { o.script = v; return !v.empty(); }},
      {"--screenshot", "FILE", "render offscreen after --frames N and write a PNG",
       [](Options& o, const std::string& v) { o.screenshot = v; return !v.empty(); }},
      {"--frames", "N", "frames before the screenshot (default 120)",
       [](Options& o, const std::string& v) { return ToInt(v, o.frames, 1); }},
      {"--size", "WxH", "window or screenshot size in pixels (default 540x960)",
       [](Options& o, const std::string& v) {
         auto x = v.find('x');
         return x != std::string::npos && ToInt(v.substr(0, x), o.width, 16) &&
                ToInt(v.substr(x + 1), o.height, 16);
       }},
      {"--stats", nullptr, "print draw calls and frame time once a second",
       [](Options& o, const std::string&) { return o.stats = true; }},
      {"--set", "KEY=VALUE", "override a setting of content/data/settings.json",
       [](Options& o, const std::string& v) {
         auto eq = v.find('=');
         if (eq == std::string::npos || eq == 0) return false;
         o.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
         return true;
       }},
      {"--help", nullptr, "show this help",
       [](Options& o, const std::string&) { return o.help = true; }},
  };
  return flags;
}

}  // namespace

std::string Usage() {
  std::ostringstream out;
  out << "usage: crossing-rush [flags]\n";
  for (const auto& f : Flags()) {
    std::string left = std::string("  ") + f.name + (f.arg ? std::string(" ") + f.arg : "");
    out << left << std::string(left.size() < 24 ? 24 - left.size() : 1, ' ') << f.help << "\n";
  }
  return out.str();
}

std::optional<std::string> ParseCommandLine(int argc, char** argv, Options& out) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const Flag* flag = nullptr;
    for (const auto& f : Flags())
      if (arg == f.name) flag = &f;
    if (!flag) return "unknown flag: " + arg;
    std::string value;
    if (flag->arg) {
      if (i + 1 >= argc) return arg + " needs a value (" + flag->arg + ")";
      value = argv[++i];
    }
    if (!flag->apply(out, value)) return "bad value for " + arg + ": " + value;
  }
  return std::nullopt;
}
