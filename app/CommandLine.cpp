/*
 * Turns the program's arguments into an Options struct by looking each one up in a single table of
 * flags. ParseCommandLine walks argv, finds the row, takes the next argument when the row wants a
 * value, and calls the row's apply function, which checks the text and stores it. Usage prints the
 * help from the same table, so a new row is both parsed and documented. Parsing stops at the first
 * mistake and returns its text; by then Options may already hold the flags read before it.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "content/Settings.h"
#include "content/track/JsonFields.h"
#include "platform/core/FolderLook.h"
#include "platform/core/TextOut.h"

namespace {

// One row of the table. `apply` returns false to refuse a value, and a flag without `arg` is
// handed an empty string. A row with a `shortName` but no `rule` must write nullptr for the rule,
// as --help does.
struct Flag {
  const char* name;
  const char* arg;  // nullptr: takes no value
  const char* help;
  std::function<bool(Options&, const std::string&)> apply;
  const char* rule = nullptr;  // what a good value is, told with a refusal
  const char* shortName = nullptr;
};

// A week (604800 s, as the rule of --seconds tells): a longer run is a typo,
// and 1e300 s would not fit a frame count.
constexpr double kMaxSeconds = 7.0 * 24 * 3600;
// Fits a 32-bit int, so the cast in ToInt loses nothing.
constexpr int kMaxCount = 1000000000;
constexpr int kMaxPixels = 8192;

// A decimal number, all of it, finite and within min … max ("inf", "nan",
// "0x10", "1e300" and "5s" are refused, not read as something else).
bool ToDouble(const std::string& s, double& out, double min, double max) {
  // The range is tested only once a number was read, and `out` keeps its default when the text is
  // refused.
  const auto v = content::ReadDecimal(s);
  if (!v || *v < min || *v > max) return false;
  out = *v;
  return true;
}

// Letting only digits through keeps signs and spaces from the parsers below: strtoull would take
// "-1" and wrap it to the largest value.
bool Digits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool ToInt(const std::string& s, int& out, int min, int max = kMaxCount) {
  // kMaxCount has ten digits, and a number that short cannot make stoll throw for being out of
  // range. "9999999999" passes here and fails the range test below; eleven digits are refused even
  // when the first are zeros.
  if (!Digits(s) || s.size() > 10) return false;
  const long long v = std::stoll(s);
  if (v < min || v > max) return false;
  out = static_cast<int>(v);
  return true;
}

// Every digit counts: a seed that does not fit is refused, not cut to the
// largest one.
bool ToSeed(const std::string& s, unsigned long long& out) {
  // The largest 64-bit value has 20 digits, but so do numbers beyond it: 18446744073709551616
  // passes here and is caught by ERANGE below.
  if (!Digits(s) || s.size() > 20) return false;
  // strtoull sets errno on overflow and does not clear it on success, so an old ERANGE would
  // refuse a good seed.
  errno = 0;
  const unsigned long long v = std::strtoull(s.c_str(), nullptr, 10);
  if (errno == ERANGE) return false;
  out = v;
  return true;
}

// A path the game reads must not be a folder (it would read as empty).
bool NotAFolder(const std::string& path) { return !path.empty() && !eng::IsFolder(path); }

// Built on the first call and kept until the program ends, so the pointer that ParseCommandLine
// takes into it stays valid.
const std::vector<Flag>& Flags() {
  static const std::vector<Flag> flags = {
      {"--headless", nullptr, "run without a window (the tests' mode)",
       [](Options& o, const std::string&) { return o.headless = true; }},
      {"--seconds", "N", "headless: run N seconds of frames at 1/60 s, then exit",
       [](Options& o, const std::string& v) { return (o.secondsGiven = ToDouble(v, o.seconds, 0, kMaxSeconds)); },
       "a number of seconds, 0 … 604800"},
      {"--seed", "S", "seed of the run's random numbers (default: the clock in a window, 1 otherwise)",
       [](Options& o, const std::string& v) { return (o.seedGiven = ToSeed(v, o.seed)); },
       "a whole number 0 … 18446744073709551615"},
      {"--data", "DIR", "the game's data folder (default: beside the executable, or CROSSING_RUSH_DATA)",
       [](Options& o, const std::string& v) {
         // Stored first and judged after: an empty value is left in Options only when the whole
         // command line is refused.
         o.dataDir = v;
         return !v.empty();
       }},
      {"--profile", "PATH", "the profile file (default: the user's data folder)",
       [](Options& o, const std::string& v) {
         o.profile = v;
         return !v.empty();
       }},
      {"--log", "FILE", "also write the engine log to FILE",
       [](Options& o, const std::string& v) {
         o.logFile = v;
         return !v.empty();
       }},
      {"--verbose", nullptr, "print the engine log on stderr too (errors and profile notices always print)",
       [](Options& o, const std::string&) { return o.verbose = true; }},
      {"--autoplay", nullptr, "a pilot plays: starts races, holds and releases the run button",
       [](Options& o, const std::string&) { return o.autoplay = true; }},
      {"--races", "N", "with --autoplay: play N races, then exit",
       [](Options& o, const std::string& v) { return ToInt(v, o.races, 1); }, "a whole number 1 … 1000000000"},
      {"--race-memory", nullptr,
       "with --autoplay: end each race line with the game's resident memory and its heap in use, in KiB",
       [](Options& o, const std::string&) { return o.raceMemory = true; }},
      {"--balance", nullptr, "headless: the pilot plays every level with seeds 1 to 5; prints the balance table",
       [](Options& o, const std::string&) { return o.balance = true; }},
      {"--script", "FILE", "play a script of inputs (see README); in a window unless --headless",
       [](Options& o, const std::string& v) {
         o.script = v;
         return NotAFolder(v);
       },
       "a script file, not a folder"},
      {"--screenshot", "FILE", "render offscreen after --frames N and write a PNG",
       [](Options& o, const std::string& v) {
         o.screenshot = v;
         return !v.empty();
       }},
      {"--frames", "N", "frames before the screenshot (default 120)",
       [](Options& o, const std::string& v) { return ToInt(v, o.frames, 1); }, "a whole number 1 … 1000000000"},
      {"--size", "WxH", "window, screenshot or headless screen size in pixels (default 540x960)",
       [](Options& o, const std::string& v) {
         // "540x960" splits into "540" and "960". With a second x, as in "540x960x2", the height
         // would be "960x2", which ToInt refuses.
         auto x = v.find('x');
         // Beyond the largest texture a driver gives, a screenshot cannot be made.
         return x != std::string::npos && ToInt(v.substr(0, x), o.width, 16, kMaxPixels) &&
                ToInt(v.substr(x + 1), o.height, 16, kMaxPixels);
       },
       "WIDTHxHEIGHT, each 16 … 8192"},
      {"--scene-only", nullptr, "a screenshot of the 3D scene without the screens' controls (the icons)",
       [](Options& o, const std::string&) { return o.sceneOnly = true; }},
      {"--stats", nullptr,
       "print draw calls and frame time once a second, and when the first frame is shown; "
       "headless autoplay: the frames played",
       [](Options& o, const std::string&) { return o.stats = true; }},
      {"--gizmos", nullptr, "draw every segment's waypoints, lanes and runner routes over the scene",
       [](Options& o, const std::string&) { return o.gizmos = true; }},
      {"--level-info", "N", "print level N's segments, lanes, lights and waypoint lengths, then exit",
       [](Options& o, const std::string& v) { return ToInt(v, o.levelInfo, 1); }},
      {"--set", "KEY=VALUE", "override a setting of content/data/settings.json",
       [](Options& o, const std::string& v) {
         // Splits at the first '=', so the value may itself contain more of them.
         auto eq = v.find('=');
         // An empty key is refused here; an empty value goes on to CheckOverride.
         if (eq == std::string::npos || eq == 0) return false;
         // Refused here, with the usage, what the settings file would refuse.
         if (content::Settings::CheckOverride(v.substr(0, eq), v.substr(eq + 1))) return false;
         // A key given twice is stored twice, in order, and LoadSettings in app/Runner.cpp applies
         // the pairs in that order.
         o.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
         return true;
       }},
      {"--help", nullptr, "show this help", [](Options& o, const std::string&) { return o.help = true; }, nullptr,
       "-h"},
      {"--version", nullptr, "print the name, version and commit of this build",
       [](Options& o, const std::string&) { return o.version = true; }},
  };
  return flags;
}

// A value as a message shows it: quoted, at most 80 characters.
std::string Shown(const std::string& v) { return content::track::Quoted(v); }

}  // namespace

std::string Usage() {
  eng::TextOut out;
  out << "usage: crossing-rush [flags]\n";
  for (const auto& f : Flags()) {
    std::string left = std::string("  ") + (f.shortName ? std::string(f.shortName) + ", " : "") + f.name +
                       (f.arg ? std::string(" ") + f.arg : "");
    // Lines the help texts up at column 24: "  --seconds N" is 13 characters long and gets 11
    // spaces. A longer left side would still get one.
    out << left << std::string(left.size() < 24 ? 24 - left.size() : 1, ' ') << f.help << "\n";
  }
  return out.str();
}

std::optional<std::string> ParseCommandLine(int argc, char** argv, Options& out) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const Flag* flag = nullptr;
    // The match is exact, so "--seed=5" is an unknown flag: a value has to be an argument of its
    // own.
    for (const auto& f : Flags())
      if (arg == f.name || (f.shortName && arg == f.shortName)) flag = &f;
    if (!flag) return "unknown flag: " + Shown(arg);
    std::string value;
    if (flag->arg) {
      if (i + 1 >= argc) return arg + " needs a value (" + flag->arg + ")";
      // The next argument is taken whatever it looks like: in "--seed --headless" the second word
      // becomes the seed's value and is refused as one. Moving `i` on keeps it from being read
      // again as a flag.
      value = argv[++i];
    }
    // Applied in the order of argv, so a repeated flag overwrites its earlier value, while --set
    // adds another pair.
    if (!flag->apply(out, value)) {
      // A refused setting says which rule it broke.
      const auto eq = value.find('=');
      // `apply` answers only true or false, so the check is run again here to get its text.
      // Without a '=' or a key there is nothing to check, and the general message below is used.
      if (arg == "--set" && eq != std::string::npos && eq > 0)
        if (auto why = content::Settings::CheckOverride(value.substr(0, eq), value.substr(eq + 1))) return *why;
      return "bad value for " + arg + ": " + Shown(value) + (flag->rule ? std::string(" (") + flag->rule + ")" : "");
    }
  }
  return std::nullopt;
}
