/*
 * Runs the game's engine without a window and turns a test's requests into input and frames. The
 * constructor puts the store in place, then the profile, then the scene, so the scene loads over a
 * finished profile. Pointer, text and key calls queue input that waits for the next frame; of
 * these, DragOver() alone also runs frames itself.
 */
#include "support/Harness.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "content/RaceScene.h"
#include "content/Settings.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/SqliteStore.h"
#include "profile/TimePlay.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISystem.h"

namespace test {

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(Options options) {
  eng::EngineConfig config;
  config.seed = options.seed;
  config.echoLog = options.echoLog;
  config.headless = true;
  engine_ = std::make_unique<eng::Engine>(config);
  engine_->log.KeepLines(eng::Logger::kKeepAll);
  if (!options.profilePath.empty()) engine_->SetStore(std::make_unique<eng::SqliteStore>(options.profilePath));
  // Set after any change of store, so it watches the one in use, and before the profile is
  // written, so those first keys appear in Writes() too. The lambda holds its own share of the
  // list, which stays valid as long as the watcher does.
  store().SetWriteWatcher([writes = writes_](const std::string& key) { writes->push_back(key); });
  // A new harness is a new launch: nothing survives from an earlier one.
  TimePlay::instance.reset();
  if (!options.returningPlayer.empty()) {
    store().WriteInt("_FirstTime", 0);
    store().WriteInt("showTut", 1);
    store().WriteText("name", options.returningPlayer);
    // What the first launch left: nothing worn but the first colour and
    // celebration (an absent "clothes" would read 0, the first outfit).
    for (const char* slot : {"clothes", "glass", "face", "hat"}) store().WriteInt(slot, -1);
    store().WriteInt("cl1", 1);
    store().WriteInt("w1", 1);
  }
  if (!options.language.empty()) store().WriteText("language", options.language);
  if (options.loadRaceScene) {
    content::Settings settings = content::Settings::Load(content::DataDir() + "/settings.json");
    content::RegisterScenes(*engine_, settings, options.track);
    engine_->LoadScene(content::kRaceScene);
  }
}

Harness::~Harness() = default;

void Harness::Frames(int n) {
  for (int i = 0; i < n; ++i) engine_->RunFrame(kFrame);
}

// Rounds to the nearest frame, since a quotient such as 0.45 / kFrame may fall a hair short of 27
// and a plain cast would then drop a frame.
void Harness::Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }

void Harness::Back() { engine_->input.QueueKeyDown(eng::Key::Escape); }

void Harness::Type(const std::string& text) { engine_->input.QueueText(text); }

namespace {
eng::Node* FindControl(eng::Node& o, const std::string& name) {
  // An object that is off or destroyed hides its whole branch, so a control under a closed panel
  // is not found even if it is on itself.
  if (!o.isLive() || o.destroyed()) return nullptr;
  if (o.name() == name && o.GetComponent<eng::UIRect>()) return &o;
  for (const auto& child : o.children())
    if (eng::Node* found = FindControl(*child, name)) return found;
  return nullptr;
}
}  // namespace

eng::Vec2 Harness::ControlCenter(const std::string& objectName) const {
  // The active scene is searched before the kept objects, so it wins when both have a control of
  // that name.
  const eng::Scene* scenes[] = {&engine_->activeScene(), &engine_->keptObjects()};
  for (const eng::Scene* scene : scenes)
    for (const auto& root : scene->roots())
      if (eng::Node* o = FindControl(*root, objectName)) return eng::UISystem::ScreenCenter(*o);
  throw std::runtime_error("no active control named " + objectName);
}

void Harness::QueuePointer(eng::PointerPhase phase, const eng::Vec2& screen) {
  eng::PointerEvent e;
  e.phase = phase;
  e.screen = screen;
  engine_->input.QueuePointer(e);
}

void Harness::Press(const std::string& objectName) { QueuePointer(eng::PointerPhase::Down, ControlCenter(objectName)); }

void Harness::Release(const std::string& objectName) { QueuePointer(eng::PointerPhase::Up, ControlCenter(objectName)); }

void Harness::Click(const std::string& objectName) {
  const eng::Vec2 at = ControlCenter(objectName);
  QueuePointer(eng::PointerPhase::Down, at);
  QueuePointer(eng::PointerPhase::Up, at);
}

void Harness::Drag(const std::string& objectName, float canvasDx) {
  const eng::Vec2 from = ControlCenter(objectName);
  // Canvas units become screen pixels here. At a scale of 0.5, 600 units make 300 pixels and the
  // four moves land 75, 150, 225 and 300 from the centre.
  const float dx = canvasDx * eng::Canvas::Scale(engine_->input.screenSize);
  constexpr int kSteps = 4;
  QueuePointer(eng::PointerPhase::Down, from);
  for (int i = 1; i <= kSteps; ++i)
    QueuePointer(eng::PointerPhase::Move, from + eng::Vec2(dx * static_cast<float>(i) / kSteps, 0.0f));
  QueuePointer(eng::PointerPhase::Up, from + eng::Vec2(dx, 0.0f));
}

void Harness::DragOver(const std::string& objectName, float canvasDx, double seconds) {
  const eng::Vec2 from = ControlCenter(objectName);
  const float dx = canvasDx * eng::Canvas::Scale(engine_->input.screenSize);
  // At least one step, so even zero seconds moves the pointer to its end. Half a second gives 30
  // steps, one per frame, after the frame that takes the press.
  const int steps = std::max(1, static_cast<int>(std::lround(seconds * 60.0)));
  QueuePointer(eng::PointerPhase::Down, from);
  Frames(1);
  for (int i = 1; i <= steps; ++i) {
    QueuePointer(eng::PointerPhase::Move, from + eng::Vec2(dx * static_cast<float>(i) / steps, 0.0f));
    Frames(1);
  }
  QueuePointer(eng::PointerPhase::Up, from + eng::Vec2(dx, 0.0f));
}

eng::Node& Harness::Get(const std::string& name) const {
  eng::Node* o = Find(name);
  if (!o) throw std::runtime_error("no object named " + name);
  return *o;
}

}  // namespace test
