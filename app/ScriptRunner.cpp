/*
 * Plays a text script against the engine, one command per line. RunScript reads the whole file,
 * ParseScriptLine splits each line into a command and its argument, and input commands queue
 * events and then run frames so that the game sees them. ScriptHost decides what a frame is, which
 * lets the same script run with or without a window. The first line that fails ends the run with
 * code 2 and a message naming the file and line.
 */
#include "app/ScriptRunner.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "content/Settings.h"
#include "content/StateDump.h"
#include "content/track/JsonFields.h"
#include "platform/core/Engine.h"
#include "platform/core/FileBytes.h"
#include "platform/core/FolderLook.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISystem.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A week of frames: more is a typo, and 1e300 would not fit a frame count.
constexpr double kMaxFrames = 7.0 * 24 * 3600 * 60;

// Fractions pass, since ParseScriptLine rounds to whole frames later: "frames 2.5" becomes 3.
bool ParseCount(const std::string& s, double& out, double max) {
  const auto v = content::ReadDecimal(s);
  if (!v || *v < 0 || *v > max) return false;
  out = *v;
  return true;
}

// Checks no range; "slide" tests its own 0 to 1 in RunScript.
bool ParseNumber(const std::string& s, double& out) {
  const auto v = content::ReadDecimal(s);
  if (v) out = *v;
  return v.has_value();
}

// "NAME NUMBER": the number is the last word, the name all before it.
bool SplitNameNumber(const std::string& arg, std::string& name, double& number) {
  // Searching from the end lets a control's name contain spaces: "Run Button 120" gives "Run
  // Button" and 120.
  const auto space = arg.rfind(' ');
  if (space == std::string::npos) return false;
  name = arg.substr(0, space);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return !name.empty() && ParseNumber(arg.substr(space + 1), number);
}

// A swipe takes six frames: one for the finger down, four for the moves and one for the lift. Over
// 100 pixels the moves end at 25, 50, 75 and 100.
constexpr int kSwipeSteps = 4;

// A finger down on the control's centre, moved sideways by `canvasDx` over a
// few frames and lifted there.
void Swipe(eng::Engine& engine, const std::function<void()>& frame, const eng::Node& control, float canvasDx) {
  const eng::Vec2 from = eng::UISystem::ScreenCenter(control);
  // Scripts give the distance in canvas units while pointer events are in screen pixels, so it is
  // scaled for the current screen size.
  const float dx = canvasDx * eng::Canvas::Scale(engine.input.screenSize);
  engine.input.QueuePointer({eng::PointerPhase::Down, 0, from});
  frame();
  for (int i = 1; i <= kSwipeSteps; ++i) {
    const float t = static_cast<float>(i) / kSwipeSteps;
    engine.input.QueuePointer({eng::PointerPhase::Move, 0, from + eng::Vec2(dx * t, 0.0f)});
    frame();
  }
  // The last move had t = 1, so the finger lifts exactly where it already was.
  engine.input.QueuePointer({eng::PointerPhase::Up, 0, from + eng::Vec2(dx, 0.0f)});
  frame();
}

// A tap on the slider where `value` lies along it: the slider moves there
// and runs its change, as a drag ending there would.
void Slide(eng::Engine& engine, const std::function<void()>& frame, const eng::Node& control, float value) {
  // The node must have a UIRect; RunScript checks that before it calls this.
  const eng::Rect rect = control.GetComponent<eng::UIRect>()->CanvasRect();
  // 0 is the left edge and 1 the right: on a rect from x = 100 to 300, a value of 0.25 lands at
  // 150.
  const eng::Vec2 at(rect.min.x + value * rect.size().x, rect.center().y);
  const eng::Vec2 screen = eng::Canvas::CanvasToScreen(at, engine.input.screenSize);
  engine.input.QueuePointer({eng::PointerPhase::Down, 0, screen});
  engine.input.QueuePointer({eng::PointerPhase::Up, 0, screen});
  frame();
}

}  // namespace

std::optional<std::string> ParseScriptLine(std::string line, ScriptLine& out) {
  // Clears what an earlier line left. A blank line or a comment returns no error and an empty
  // `cmd`, which tells RunScript to skip it.
  out = ScriptLine{};
  // A file with Windows line ends leaves a '\r' here, which would otherwise become part of the
  // argument.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const auto start = line.find_first_not_of(" \t");
  if (start == std::string::npos || line[start] == '#') return std::nullopt;
  line = line.substr(start);
  // Only the first space separates; later ones stay in the argument, as names and typed text may
  // need them.
  const auto space = line.find(' ');
  out.cmd = line.substr(0, space);
  out.arg = space == std::string::npos ? "" : line.substr(space + 1);
  if (out.cmd == "frames" || out.cmd == "seconds") {
    const bool frames = out.cmd == "frames";
    // The same limit in either unit: 36288000 frames or 604800 seconds.
    const double max = frames ? kMaxFrames : kMaxFrames * kFrame;
    double n = 0;
    if (!ParseCount(out.arg, n, max))
      return content::track::Quoted(out.cmd) + " needs a number 0 … " + content::track::Num(max) + ", got " +
             content::track::Quoted(out.arg);
    // "seconds 1.5" gives 90 frames. Rounding matters because the division can land just below a
    // whole number, and a plain cast would then lose a frame.
    out.frames = frames ? std::lround(n) : std::lround(n / kFrame);
  }
  return std::nullopt;
}

namespace {

void Write(std::FILE* to, const std::string& text) { std::fwrite(text.data(), 1, text.size(), to); }

}  // namespace

int RunScript(eng::Engine& engine, const std::string& path, std::FILE* out, std::FILE* err) {
  // Sets no screenshot function, so a "screenshot" line in a headless run is refused with a
  // message.
  ScriptHost headless;
  headless.frame = [&engine] { engine.RunFrame(kFrame); };
  return RunScript(engine, path, out, err, headless);
}

int RunScript(eng::Engine& engine, const std::string& path, std::FILE* out, std::FILE* err, const ScriptHost& host) {
  if (eng::IsFolder(path)) {
    Write(err, "crossing-rush: cannot open script " + path + ": it is a folder, not a file\n");
    return 2;
  }
  const std::optional<std::string> text = eng::ReadFileBytes(path);
  if (!text) {
    Write(err, "crossing-rush: cannot open script " + path + "\n");
    return 2;
  }
  content::StateDump dump;
  int number = 0;
  // Returns the exit code so that callers can write `return fail(...)`. It holds the line counter
  // by reference and so names the line being played.
  auto fail = [&](const std::string& why) {
    Write(err, path + ":" + std::to_string(number) + ": " + why + "\n");
    return 2;
  };
  // Lines end at a newline; the last one may go without.
  for (size_t at = 0; at < text->size();) {
    // Without a further newline find gives npos, which min cuts to the text's size; `at` then
    // passes the end and the loop stops.
    const size_t end = std::min(text->find('\n', at), text->size());
    const std::string line = text->substr(at, end - at);
    at = end + 1;
    ++number;
    ScriptLine parsed;
    if (auto error = ParseScriptLine(line, parsed)) return fail(*error);
    if (parsed.cmd.empty()) continue;
    const std::string& cmd = parsed.cmd;
    const std::string& arg = parsed.arg;

    if (cmd == "frames" || cmd == "seconds") {
      // A quit request cuts the wait short, but the script still goes on to its next line.
      for (long i = 0; i < parsed.frames && !engine.app.quitRequested(); ++i) host.frame();
    } else if (cmd == "press" || cmd == "release" || cmd == "click") {
      eng::Node* control = engine.Find(arg);
      if (!control || !control->isLive() || !control->GetComponent<eng::UIRect>())
        return fail("no control named " + content::track::Quoted(arg) + " on screen");
      // "press" queues only the Down, "release" only the Up, and "click" both within one frame.
      if (cmd != "release") eng::UISystem::QueueAt(engine.input, *control, eng::PointerPhase::Down);
      if (cmd != "press") eng::UISystem::QueueAt(engine.input, *control, eng::PointerPhase::Up);
      host.frame();
    } else if (cmd == "swipe" || cmd == "slide") {
      std::string name;
      double number = 0;
      if (!SplitNameNumber(arg, name, number))
        return fail("\"" + cmd + "\" needs a control name and a number, got \"" + arg + "\"");
      eng::Node* control = engine.Find(name);
      if (!control || !control->isLive() || !control->GetComponent<eng::UIRect>())
        return fail("no control named \"" + name + "\" on screen");
      if (cmd == "swipe") {
        Swipe(engine, host.frame, *control, static_cast<float>(number));
      } else {
        if (!control->GetComponent<eng::Slider>()) return fail("\"" + name + "\" is not a slider");
        if (number < 0 || number > 1) return fail("a slider's value lies from 0 to 1, got \"" + arg + "\"");
        Slide(engine, host.frame, *control, static_cast<float>(number));
      }
    } else if (cmd == "key") {
      if (arg != "back") return fail("unknown key " + content::track::Quoted(arg) + " (only \"back\")");
      engine.input.QueueKeyDown(eng::Key::Escape);
      host.frame();
      // Queued after the frame, so the key is down throughout it; the release waits for the next
      // frame a later line runs.
      engine.input.QueueKeyUp(eng::Key::Escape);
    } else if (cmd == "type") {
      engine.input.QueueText(arg);
      host.frame();
    } else if (cmd == "screenshot") {
      if (arg.empty()) return fail("\"screenshot\" needs a file name");
      if (!host.screenshot) return fail("\"screenshot\" needs a window (run without --headless)");
      std::string why;
      if (!host.screenshot(arg, why)) return fail(why);
    } else if (cmd == "state") {
      Write(out, dump.Next(engine) + "\n");
      // Flushed at once, so a program reading the pipe gets each state while the script is still
      // running.
      std::fflush(out);
    } else {
      return fail("unknown command " + content::track::Quoted(cmd));
    }
  }
  return 0;
}
