// The headless harness: the game's engine with a memory store (or a profile
// file), a fixed seed and fixed 1/60 s frames. It keeps every log line and the
// order of the store's writes, which the game itself never keeps. Tests drive it as a player would: frames, seconds,
// pointer presses on controls by name, typed text, the back key.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "content/RaceScene.h"
#include "platform/store/MemoryStore.h"

namespace test {

class Harness {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  struct Options {
    uint64_t seed = 7;
    bool loadRaceScene = false;  // build scene 0 from content
    bool echoLog = false;
    // The levels of the race scene; empty: the shipped ones.
    std::function<content::TrackSource()> track;
    // When set, the profile is that of a returning player of this name: its
    // first-launch defaults are behind it and it has seen the tutorial.
    std::string returningPlayer;
    // When set, the profile is this SQLite file instead of a memory store.
    std::string profilePath;
  };
  Harness();
  explicit Harness(Options options);
  ~Harness();

  eng::Engine& engine() { return *engine_; }
  eng::KeyValueStore& store() { return engine_->store(); }

  void Frames(int n = 1);
  // Runs frames until `seconds` of real time have passed (rounded to frames).
  void Seconds(double seconds);

  // The back key goes down in the next frame.
  void Back();
  void Type(const std::string& text);

  // Pointer events at the screen centre of the named control (the first
  // active object of that name with a UIRect), queued for the next frame.
  // Throws std::runtime_error naming the control when there is none.
  void Press(const std::string& objectName);
  void Release(const std::string& objectName);
  // Down and up at the same point, in one frame.
  void Click(const std::string& objectName);
  // Down at the centre, a few moves to `canvasDx` canvas units sideways, up
  // there: a swipe, in one frame.
  void Drag(const std::string& objectName, float canvasDx);
  // The same drag held for `seconds` of frames before the finger lifts (the
  // lift comes with the next frame): a slow drag, not a flick.
  void DragOver(const std::string& objectName, float canvasDx, double seconds);

  // The keys written to the store since the harness began, in order.
  const std::vector<std::string>& Writes() const { return *writes_; }

  // Log lines.
  const std::vector<std::string>& LogLines() const { return engine_->log.Lines(); }
  bool Logged(const std::string& line) const { return engine_->log.Contains(line); }
  size_t LoggedCount(const std::string& line) const { return engine_->log.CountOf(line); }

  eng::Node* Find(const std::string& name) const { return engine_->Find(name); }
  eng::Node& Get(const std::string& name) const;

  template <class T>
  T* FindComponent() const {
    const eng::Scene* scenes[] = {&engine_->activeScene(), &engine_->keptObjects()};
    for (const eng::Scene* scene : scenes)
      for (const auto& root : scene->roots())
        if (T* t = root->template GetComponentBelow<T>()) return t;
    return nullptr;
  }

 private:
  eng::Vec2 ControlCenter(const std::string& objectName) const;
  void QueuePointer(eng::PointerPhase phase, const eng::Vec2& screen);
  std::unique_ptr<eng::Engine> engine_;
  std::shared_ptr<std::vector<std::string>> writes_ = std::make_shared<std::vector<std::string>>();
};

}  // namespace test
