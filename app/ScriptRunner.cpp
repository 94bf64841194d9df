#include "app/ScriptRunner.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>

#include "content/StateDump.h"
#include "platform/core/Engine.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISystem.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

bool ParseCount(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && end && *end == '\0' && out >= 0 && std::isfinite(out);
}

}  // namespace

int RunScript(eng::Engine& engine, const std::string& path, std::ostream& out, std::ostream& err) {
  std::ifstream in(path);
  if (!in) {
    err << "crossing-rush: cannot open script " << path << "\n";
    return 2;
  }
  content::StateDump dump;
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) {
    err << path << ":" << number << ": " << why << "\n";
    return 2;
  };
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    line = line.substr(start);
    const auto space = line.find(' ');
    const std::string cmd = line.substr(0, space);
    const std::string arg = space == std::string::npos ? "" : line.substr(space + 1);

    if (cmd == "frames" || cmd == "seconds") {
      double n = 0;
      if (!ParseCount(arg, n)) return fail("\"" + cmd + "\" needs a number, got \"" + arg + "\"");
      const long frames = cmd == "frames" ? std::lround(n) : std::lround(n / kFrame);
      for (long i = 0; i < frames && !engine.app.quitRequested(); ++i) engine.RunFrame(kFrame);
    } else if (cmd == "press" || cmd == "release" || cmd == "click") {
      eng::Node* control = engine.Find(arg);
      if (!control || !control->isLive() || !control->GetComponent<eng::UIRect>())
        return fail("no control named \"" + arg + "\" on screen");
      if (cmd != "release") eng::UISystem::QueueAt(engine.input, *control, eng::PointerPhase::Down);
      if (cmd != "press") eng::UISystem::QueueAt(engine.input, *control, eng::PointerPhase::Up);
      engine.RunFrame(kFrame);
    } else if (cmd == "key") {
      if (arg != "back") return fail("unknown key \"" + arg + "\" (only \"back\")");
      engine.input.QueueKeyDown(eng::Key::Escape);
      engine.RunFrame(kFrame);
      engine.input.QueueKeyUp(eng::Key::Escape);
    } else if (cmd == "type") {
      engine.input.QueueText(arg);
      engine.RunFrame(kFrame);
    } else if (cmd == "state") {
      out << dump.Next(engine) << "\n";
      out.flush();
    } else {
      return fail("unknown command \"" + cmd + "\"");
    }
  }
  return 0;
}
