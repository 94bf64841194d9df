// The engine: the live scene and the objects kept across loads, the frame
// loop, the routine scheduler, tags, scenes and the services every component
// reaches (clock, log, random numbers, input, app, store).
//
// RunFrame is the one place that decides the order of a frame:
//   1. input   2. physics fixed steps   3. start steps   4. per-frame steps
//   5. routines, delayed calls and facilities (tweens, animators)
//   6. late per-frame steps   7. end of frame: destroys, scene swap
// Drawing comes after RunFrame, in windowed builds only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace eng {

class KeyValueStore;

// A facility that takes part in the frame at fixed places.
class System {
 public:
  virtual ~System() = default;
  virtual void OnInput() {}           // phase 1
  virtual void FixedStep() {}         // phase 2, once per fixed step
  virtual void AfterRoutines() {}     // phase 5, after routines and delayed calls
  virtual void BeforeSceneSwap() {}   // phase 7, before the old scene goes
};

// The progress of a background scene load.
struct AsyncLoad {
  int buildIndex = -1;
  bool isDone = false;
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
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // An object outside every scene: a template for copies. Never started.
  std::shared_ptr<GameObject> CreateTemplate(std::string name);
  GameObject& Instantiate(const GameObject& original, GameObject* parent);
  void Destroy(GameObject& object, double delaySeconds = 0);
  void DestroyImmediate(GameObject& object);
  void KeepAlive(GameObject& object);
  // Active objects with this tag; the list is the engine's own, copy it before
  // changing what is active while walking it.
  const std::vector<GameObject*>& FindAllWithTag(const std::string& tag) const;
  GameObject* FindWithTag(const std::string& tag) const;
  // The first live object with this name (scene first, then kept objects).
  GameObject* Find(const std::string& name) const;

  // Scenes.
  using SceneBuilder = std::function<void()>;
  void RegisterScene(int buildIndex, SceneBuilder builder);
  void LoadScene(int buildIndex);
  std::shared_ptr<const AsyncLoad> LoadSceneAsync(int buildIndex);
  Scene& activeScene() { return *scene_; }
  const Scene& keptObjects() const { return kept_; }

  // Routines and delayed calls.
  RoutineId StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines(Component& owner);
  void Invoke(Component& owner, std::string name, double seconds);
  void CancelInvoke(Component& owner);
  size_t routineCount() const;

  // Facilities.
  template <class T>
  T& GetSystem() {
    auto it = systemIndex_.find(typeid(T));
    if (it != systemIndex_.end()) return static_cast<T&>(*it->second);
    auto sys = std::make_unique<T>();
    T& ref = *sys;
    systemIndex_[typeid(T)] = sys.get();
    systems_.push_back(std::move(sys));
    return ref;
  }
  template <class T>
  T* FindSystem() {
    auto it = systemIndex_.find(typeid(T));
    return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // Services.
  FrameClock clock;
  Logger log;
  RandomSource random;
  InputState input;
  AppServices app;
  void SetStore(std::unique_ptr<KeyValueStore> store);
  KeyValueStore& store();

  // Bookkeeping the components reach through their own operations.
  void OnComponentAttached(Component& c);
  void SetComponentEnabled(Component& c, bool enabled);
  void SetObjectActive(GameObject& o, bool active);
  void OnTagChanged(GameObject& o, const std::string& oldTag);
  size_t liveComponentCount() const { return updateList_.size() + updateAdds_.size(); }

 private:
  struct Entry {
    int priority;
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
  struct InvokeEntry {
    uint64_t id;
    Component* owner;
    std::string name;
    double until;
    uint64_t frame;
  };
  struct TimedDestroy {
    Ref<GameObject> object;
    double until;
  };

  void RunStartPhase();
  void RunUpdatePhase(bool late);
  void AdvanceRoutines();
  void EndOfFrame();

  void Register(GameObject& root);
  void Activate(std::vector<GameObject*>& changed);
  void GoLive(Component& c);
  void GoDead(Component& c);
  void ReleaseSubtree(GameObject& object);
  void UnloadScene(Scene& scene);
  void BuildInto(Scene& scene, int buildIndex);
  void MergeUpdateAdds();
  void RemoveFromUpdate(Component& c);
  void TagAdd(GameObject& o);
  void TagRemove(GameObject& o);
  void Resume(size_t index);
  void FinishRoutine(size_t index);
  void Detach(GameObject& object);
  void SwapIn(std::unique_ptr<Scene> next);

  std::unique_ptr<Scene> scene_;
  std::unique_ptr<Scene> staging_;
  Scene kept_;
  Scene* creationScene_ = nullptr;
  bool creationLive_ = true;

  std::vector<Entry> updateList_;
  std::vector<Entry> updateAdds_;
  std::vector<Component*> pendingStart_;
  bool updateDirty_ = false;

  std::vector<RoutineEntry> routines_;
  std::vector<InvokeEntry> invokes_;
  std::vector<TimedDestroy> timedDestroys_;
  std::vector<std::shared_ptr<GameObject>> pendingDestroyObjects_;
  bool inFrame_ = false;
  uint64_t nextRoutineId_ = 1;
  uint64_t runningRoutine_ = 0;
  bool runningStopped_ = false;
  uint64_t nextSequence_ = 1;

  std::unordered_map<std::string, std::vector<GameObject*>> tags_;

  std::map<int, SceneBuilder> builders_;
  int pendingLoad_ = -1;
  std::shared_ptr<AsyncLoad> asyncLoad_;
  bool asyncBuilt_ = false;

  std::vector<std::unique_ptr<System>> systems_;
  std::unordered_map<std::type_index, System*> systemIndex_;
  std::unique_ptr<KeyValueStore> store_;

  static Engine* current_;
};

// Templates: objects outside every scene, to be copied with Instantiate. They
// need no running engine, so content can be loaded once for the whole process.
std::shared_ptr<GameObject> MakeTemplate(std::string name);
GameObject& AddTemplateChild(GameObject& parent, std::string name);

// Shorthands on the running engine.
GameObject& NewObject(std::string name, GameObject* parent = nullptr);
GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
void Destroy(GameObject& object, double delaySeconds = 0);
const std::vector<GameObject*>& FindAllWithTag(const std::string& tag);
GameObject* FindWithTag(const std::string& tag);

}  // namespace eng
