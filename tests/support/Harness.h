// The headless harness: the game's engine with a memory store, a fixed seed
// and fixed 1/60 s frames. Tests drive it as a player would: frames, seconds,
// pointer presses on controls by name, typed text, the back key.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/store/MemoryStore.h"

namespace test {

class Harness {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  struct Options {
    uint64_t seed = 7;
    bool loadRaceScene = false;  // build scene 0 from content
    bool echoLog = false;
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

  // Log lines.
  const std::vector<std::string>& LogLines() const { return engine_->log.Lines(); }
  bool Logged(const std::string& line) const { return engine_->log.Contains(line); }
  size_t LoggedCount(const std::string& line) const { return engine_->log.CountOf(line); }

  eng::GameObject* Find(const std::string& name) const { return engine_->Find(name); }
  eng::GameObject& Get(const std::string& name) const;

  template <class T>
  T* FindComponent() const {
    const eng::Scene* scenes[] = {&engine_->activeScene(), &engine_->keptObjects()};
    for (const eng::Scene* scene : scenes)
      for (const auto& root : scene->roots())
        if (T* t = root->template GetComponentInChildren<T>()) return t;
    return nullptr;
  }

 private:
  std::unique_ptr<eng::Engine> engine_;
};

}  // namespace test
