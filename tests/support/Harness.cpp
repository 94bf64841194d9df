#include "support/Harness.h"

#include <cmath>
#include <stdexcept>

#include "content/RaceScene.h"
#include "content/Settings.h"

namespace test {

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(Options options) {
  eng::EngineConfig config;
  config.seed = options.seed;
  config.echoLog = options.echoLog;
  config.headless = true;
  engine_ = std::make_unique<eng::Engine>(config);
  if (options.loadRaceScene) {
    content::Settings settings = content::Settings::Load(content::DataDir() + "/settings.json");
    content::RegisterScenes(*engine_, settings);
    engine_->LoadScene(content::kRaceScene);
  }
}

Harness::~Harness() = default;

void Harness::Frames(int n) {
  for (int i = 0; i < n; ++i) engine_->RunFrame(kFrame);
}

void Harness::Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }

void Harness::Back() { engine_->input.QueueKeyDown(eng::Key::Escape); }

void Harness::Type(const std::string& text) { engine_->input.QueueText(text); }

eng::GameObject& Harness::Get(const std::string& name) const {
  eng::GameObject* o = Find(name);
  if (!o) throw std::runtime_error("no object named " + name);
  return *o;
}

}  // namespace test
