// The engine: the live scene and the objects kept across loads, the frame
// loop, the routine scheduler, tags, scenes and the services every component
// reaches (clock, log, random numbers, input, app, store).
//
// RunFrame is the one place that decides the order of a frame:
//   1. input   2. physics fixed steps   3. start steps   4. per-frame steps
//   5. routines, delayed calls and facilities (tweens, animators)
//   6. late per-frame steps   7. end of frame: destroys, scene swap (and the
//      start steps of the copy swapped in), openers collected
// Drawing comes after RunFrame, in windowed builds only.
//
// The definition is cut by part: Engine.cpp (life and services), EngineFrame,
// EngineRoutines, EngineObjects, EngineActivation, EngineTags, EngineScenes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/App.h"
#include "platform/core/Node.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeMark.h"

namespace eng {

class KeyValueStore;

// A facility that takes part in the frame at fixed places.
class System {
 public:
  virtual ~System() = default;
  virtual void OnInput() {}          // phase 1
  virtual void FixedStep() {}        // phase 2, once per fixed step
  virtual void AfterRoutines() {}    // phase 5, after routines and delayed calls
  virtual void BeforeSceneSwap() {}  // phase 7, before the old scene goes
};

// The progress of a background scene load.
struct BackgroundLoad {
  int buildIndex = -1;
  bool done = false;
};

struct EngineConfig {
  uint64_t seed = 1;
  bool echoLog = true;
  bool headless = true;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this run; exactly one exists at a time.
  static Engine& Get();
  static Engine* Current();

  // Runs one frame of `realSeconds` of real time.
  void RunFrame(double realSeconds);

  // Objects.
  Node& CreateObject(std::string name, Node* parent = nullptr);
  // An object outside every scene: a template for copies. Never started.
  std::shared_ptr<Node> CreateTemplate(std::string name);
  Node& Duplicate(const Node& original, Node* parent);
  void Destroy(Node& object, double delaySeconds = 0);
  void DestroyNow(Node& object);
  void KeepAlive(Node& object);
  // Active objects with this tag; the list is the engine's own, copy it before
  // changing what is active while walking it.
  const std::vector<Node*>& AllTagged(const std::string& tag) const;
  Node* FirstTagged(const std::string& tag) const;
  // Grows whenever an object joins or leaves the active objects of the tag:
  // what is built from the list holds while this stays the same.
  uint64_t TagChanges(const std::string& tag) const;
  // The first live object with this name (scene first, then kept objects).
  Node* Find(const std::string& name) const;

  // Scenes.
  using SceneBuilder = std::function<void()>;
  void RegisterScene(int buildIndex, SceneBuilder builder);
  void LoadScene(int buildIndex);
  std::shared_ptr<const BackgroundLoad> LoadSceneInBackground(int buildIndex);
  Scene& activeScene() { return *scene_; }
  const Scene& keptObjects() const { return kept_; }

  // Routines and delayed calls.
  RoutineId StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines(Component& owner);
  void CallLater(Component& owner, std::string name, double seconds);
  void CancelCallsLater(Component& owner);
  size_t routineCount() const;

  // Facilities.
  template <class T>
  T& GetSystem() {
    auto it = systemIndex_.find(MarkOf<T>());
    if (it != systemIndex_.end()) return static_cast<T&>(*it->second);
    auto sys = std::make_unique<T>();
    T& ref = *sys;
    systemIndex_[MarkOf<T>()] = sys.get();
    systems_.push_back(std::move(sys));
    return ref;
  }
  template <class T>
  T* FindSystem() {
    auto it = systemIndex_.find(MarkOf<T>());
    return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // Services.
  FrameClock clock;
  Logger log;
  RandomSource random;
  InputState input;
  AppServices app;
  // The seed this run's random numbers started from.
  uint64_t seed() const { return seed_; }
  void SetStore(std::unique_ptr<KeyValueStore> store);
  KeyValueStore& store();

  // Bookkeeping the components reach through their own operations.
  void OnComponentAttached(Component& c);
  void SetComponentEnabled(Component& c, bool enabled);
  void SetObjectActive(Node& o, bool active);
  void OnTagChanged(Node& o, const std::string& oldTag);

 private:
  uint64_t seed_ = 1;
  struct Entry {
    int priority;
    // The component's steps_ as it went live: the phases whose lists it joins.
    uint8_t steps;
    uint64_t sequence;
    Component* component;
    bool operator<(const Entry& o) const {
      return priority != o.priority ? priority < o.priority : sequence < o.sequence;
    }
  };
  struct RoutineEntry {
    uint64_t id;
    Component* owner;
    Routine::Handle handle;
    WaitKind kind;
    double until;
    uint64_t frame;
  };
  struct LaterCall {
    uint64_t id;
    Component* owner;
    std::string name;
    double until;
    uint64_t frame;
  };
  struct TimedDestroy {
    Ref<Node> object;
    double until;
  };

  void RunStartPhase();
  void RunUpdatePhase(bool late);
  void AdvanceRoutines();
  // True when a new copy of the scene was swapped in.
  bool EndOfFrame();

  void Register(Node& root);
  void Activate(std::vector<Node*>& changed);
  void GoLive(Component& c);
  void GoDead(Component& c);
  void ReleaseSubtree(Node& object);
  void UnloadScene(Scene& scene);
  void BuildInto(Scene& scene, int buildIndex);
  void MergeUpdateAdds();
  void RemoveFromUpdate(Component& c);
  void TagAdd(Node& o);
  void TagRemove(Node& o);
  void Resume(size_t index);
  void FinishRoutine(size_t index);
  void Detach(Node& object);
  void SwapIn(std::unique_ptr<Scene> next);

  std::unique_ptr<Scene> scene_;
  std::unique_ptr<Scene> staging_;
  Scene kept_;
  Scene* creationScene_ = nullptr;
  bool creationLive_ = true;

  // One list a phase, each in the engine's order: [0] steps OnFrame, [1]
  // OnAfterFrame. Most live components run in only one of the two, so
  // neither pass walks over the other's.
  std::vector<Entry> updateLists_[2];
  std::vector<Entry> updateAdds_;
  std::vector<Component*> pendingStart_;
  bool updateDirty_ = false;

  std::vector<RoutineEntry> routines_;
  std::vector<LaterCall> laterCalls_;
  std::vector<TimedDestroy> timedDestroys_;
  std::vector<std::shared_ptr<Node>> pendingDestroyObjects_;
  bool inFrame_ = false;
  uint64_t nextRoutineId_ = 1;
  uint64_t runningRoutine_ = 0;
  bool runningStopped_ = false;
  uint64_t nextSequence_ = 1;

  struct TagList {
    std::vector<Node*> nodes;
    uint64_t changes = 0;
  };
  std::unordered_map<std::string, TagList> tags_;

  std::map<int, SceneBuilder> builders_;
  int pendingLoad_ = -1;
  std::shared_ptr<BackgroundLoad> backgroundLoad_;
  bool backgroundBuilt_ = false;

  std::vector<std::unique_ptr<System>> systems_;
  std::unordered_map<TypeMark, System*> systemIndex_;
  std::unique_ptr<KeyValueStore> store_;

  static Engine* current_;
};

// Templates: objects outside every scene, to be copied with Duplicate. They
// need no running engine, so content can be loaded once for the whole process.
std::shared_ptr<Node> MakeTemplate(std::string name);
Node& AddTemplateChild(Node& parent, std::string name);

// Shorthands on the running engine.
Node& NewObject(std::string name, Node* parent = nullptr);
Node& Duplicate(const Node& original, Node* parent = nullptr);
void Destroy(Node& object, double delaySeconds = 0);
const std::vector<Node*>& AllTagged(const std::string& tag);
Node* FirstTagged(const std::string& tag);

}  // namespace eng
