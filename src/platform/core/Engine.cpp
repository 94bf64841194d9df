#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "platform/store/MemoryStore.h"

namespace eng {

Engine* Engine::current_ = nullptr;

namespace detail {
constinit thread_local std::vector<RefFixup>* tlsRefFixups = nullptr;
}  // namespace detail

void Routine::promise_type::unhandled_exception() {
  Notice("a routine ended with an exception");
  throw;
}

Engine::Engine(EngineConfig config) : random(config.seed), seed_(config.seed) {
  if (current_) throw std::logic_error("only one Engine may exist at a time");
  current_ = this;
  log.SetEcho(config.echoLog);
  app.SetHeadless(config.headless);
  scene_ = std::make_unique<Scene>(-1);
  creationScene_ = scene_.get();
  store_ = std::make_unique<MemoryStore>();
}

Engine::~Engine() {
  UnloadScene(*scene_);
  UnloadScene(kept_);
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  systems_.clear();
  // Closed while the engine still runs: what the profile says about its last
  // saves goes to this log (and its file).
  store_.reset();
  current_ = nullptr;
}

Engine& Engine::Get() {
  assert(current_ && "no Engine is running");
  return *current_;
}

Engine* Engine::Current() { return current_; }

void Engine::SetStore(std::unique_ptr<KeyValueStore> store) { store_ = std::move(store); }
KeyValueStore& Engine::store() { return *store_; }

// ---------------------------------------------------------------------------
// The frame.

void Engine::RunFrame(double realSeconds) {
  inFrame_ = true;
  const int fixedSteps = clock.Advance(realSeconds);
  // 0. A store whose saves failed tries them again (it decides how often).
  store_->RetrySaves();

  // 1. Input: pointer and key events of this frame go to the UI and key state.
  // Systems are walked by index here and below: a handler may create the
  // first of a kind (an animator enabled by a click), which appends to systems_.
  input.BeginFrame();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnInput();

  // 2. Physics: fixed steps, none while game time stands still.
  for (int step = 0; step < fixedSteps; ++step)
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep();

  // 3. Start steps (OnBeforeFirstFrame), by execution priority, then creation order.
  RunStartPhase();

  // 4. Per-frame steps.
  RunUpdatePhase(false);

  // 5. Waiting routines, delayed calls, then tweens and animators.
  AdvanceRoutines();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterRoutines();

  // 6. Late per-frame steps (the camera).
  RunUpdatePhase(true);

  // 7. Deferred destroys and scene swaps. A copy swapped in takes its start
  // steps now, so that it is never drawn half set up; openers that ended
  // are collected.
  if (EndOfFrame()) RunStartPhase();
  app.ReapOpeners();
  inFrame_ = false;
}

void Engine::RunStartPhase() {
  // A scene load starts thousands of components at once: they are sorted by
  // keys copied out of them, not by reaching into each at every comparison.
  struct Key {
    int priority;
    uint64_t sequence;
    Component* component;
  };
  std::vector<Key> batch;
  while (!pendingStart_.empty()) {
    batch.clear();
    batch.reserve(pendingStart_.size());
    for (Component* c : pendingStart_) batch.push_back({c->priority_, c->sequence_, c});
    pendingStart_.clear();
    std::sort(batch.begin(), batch.end(), [](const Key& a, const Key& b) {
      return a.priority != b.priority ? a.priority < b.priority : a.sequence < b.sequence;
    });
    for (const Key& k : batch) {
      Component* c = k.component;
      if (c->started_ || !c->live_ || c->destroyed_) continue;
      c->started_ = true;
      c->OnBeforeFirstFrame();
    }
  }
}

void Engine::MergeUpdateAdds() {
  if (updateDirty_) {
    std::erase_if(updateList_, [](const Entry& e) { return e.component == nullptr; });
    updateDirty_ = false;
  }
  if (updateAdds_.empty()) return;
  std::sort(updateAdds_.begin(), updateAdds_.end());
  std::erase_if(updateAdds_, [](const Entry& e) { return e.component == nullptr; });
  const size_t mid = updateList_.size();
  updateList_.insert(updateList_.end(), updateAdds_.begin(), updateAdds_.end());
  std::inplace_merge(updateList_.begin(), updateList_.begin() + static_cast<std::ptrdiff_t>(mid), updateList_.end());
  updateAdds_.clear();
}

void Engine::RunUpdatePhase(bool late) {
  MergeUpdateAdds();
  // Components that go live meanwhile wait in updateAdds_, so the list does not
  // move under the loop; those that go dead are blanked in place.
  const uint8_t step = late ? Component::kLateStep : Component::kUpdateStep;
  for (size_t i = 0; i < updateList_.size(); ++i) {
    if (!(updateList_[i].steps & step)) continue;
    Component* c = updateList_[i].component;
    if (!c || !c->started_ || c->destroyed_) continue;
    if (late)
      c->OnAfterFrame();
    else
      c->OnFrame();
  }
}

// ---------------------------------------------------------------------------
// Routines and delayed calls.

RoutineId Engine::StartRoutine(Component& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h || owner.destroyed_) {
    if (h) h.destroy();
    return {};
  }
  const uint64_t id = nextRoutineId_++;
  ++owner.routines_;
  routines_.push_back({id, &owner, h, WaitKind::None, 0, clock.frameCount()});
  Resume(routines_.size() - 1);
  return RoutineId{id};
}

void Engine::Resume(size_t index) {
  const uint64_t id = routines_[index].id;
  Routine::Handle h = routines_[index].handle;
  const uint64_t outerRunning = runningRoutine_;
  const bool outerStopped = runningStopped_;
  runningRoutine_ = id;
  runningStopped_ = false;
  h.resume();
  const bool stopped = runningStopped_;
  runningRoutine_ = outerRunning;
  runningStopped_ = outerStopped;

  // Resuming may have appended routines; the index still names this one.
  RoutineEntry& e = routines_[index];
  if (stopped || h.done()) {
    FinishRoutine(index);
    return;
  }
  const WaitRequest& wait = h.promise().wait;
  e.kind = wait.kind;
  e.frame = clock.frameCount();
  switch (wait.kind) {
    case WaitKind::GameSeconds: e.until = clock.time() + wait.seconds; break;
    case WaitKind::RealSeconds: e.until = clock.unscaledTime() + wait.seconds; break;
    default: e.until = 0; break;
  }
}

void Engine::FinishRoutine(size_t index) {
  RoutineEntry& e = routines_[index];
  if (!e.handle) return;
  e.handle.destroy();
  e.handle = {};
  if (e.owner) --e.owner->routines_;
  e.owner = nullptr;
}

void Engine::StopRoutine(RoutineId id) {
  for (size_t i = 0; i < routines_.size(); ++i) {
    if (routines_[i].id != id.value || !routines_[i].handle) continue;
    if (id.value == runningRoutine_) {
      runningStopped_ = true;  // ends once it suspends; a running frame cannot go now
    } else {
      FinishRoutine(i);
    }
    return;
  }
}

void Engine::StopAllRoutines(Component& owner) {
  if (owner.routines_ == 0) return;
  for (size_t i = 0; i < routines_.size(); ++i) {
    if (routines_[i].owner != &owner || !routines_[i].handle) continue;
    if (routines_[i].id == runningRoutine_)
      runningStopped_ = true;
    else
      FinishRoutine(i);
  }
}

void Engine::CallLater(Component& owner, std::string name, double seconds) {
  if (owner.destroyed_) return;
  ++owner.routines_;
  laterCalls_.push_back({nextRoutineId_++, &owner, std::move(name), clock.time() + seconds, clock.frameCount()});
}

void Engine::CancelCallsLater(Component& owner) {
  if (owner.routines_ == 0) return;
  for (auto& inv : laterCalls_) {
    if (inv.owner != &owner) continue;
    inv.owner = nullptr;
    --owner.routines_;
  }
}

size_t Engine::routineCount() const {
  size_t n = 0;
  for (const auto& r : routines_) n += r.handle ? 1 : 0;
  return n;
}

void Engine::AdvanceRoutines() {
  const uint64_t frame = clock.frameCount();
  const double now = clock.time();
  const double realNow = clock.unscaledTime();
  constexpr double kEps = 1e-9;

  // Routines started in this pass wait at least until the next frame.
  const size_t routineCount = routines_.size();
  for (size_t i = 0; i < routineCount; ++i) {
    const RoutineEntry& e = routines_[i];
    if (!e.handle || e.frame >= frame) continue;
    bool due = false;
    switch (e.kind) {
      case WaitKind::GameSeconds: due = now + kEps >= e.until; break;
      case WaitKind::RealSeconds: due = realNow + kEps >= e.until; break;
      case WaitKind::NextFrame:
      case WaitKind::None: due = true; break;
    }
    if (due) Resume(i);
  }
  std::erase_if(routines_, [](const RoutineEntry& e) { return !e.handle; });

  const size_t invokeCount = laterCalls_.size();
  for (size_t i = 0; i < invokeCount; ++i) {
    if (!laterCalls_[i].owner || laterCalls_[i].frame >= frame || now + kEps < laterCalls_[i].until) continue;
    Component* owner = laterCalls_[i].owner;
    std::string name = std::move(laterCalls_[i].name);
    laterCalls_[i].owner = nullptr;
    --owner->routines_;
    CallOperation(*owner, name);
  }
  std::erase_if(laterCalls_, [](const LaterCall& e) { return e.owner == nullptr; });

  for (auto& d : timedDestroys_) {
    if (now + kEps < d.until) continue;
    if (Node* o = d.object.get()) Destroy(*o);
    d.object.reset();
  }
  std::erase_if(timedDestroys_, [](const TimedDestroy& d) { return !d.object; });
}

// ---------------------------------------------------------------------------
// Objects.

Node& Engine::CreateObject(std::string name, Node* parent) {
  auto obj = std::make_shared<Node>(std::move(name));
  Node& ref = *obj;
  if (parent) {
    obj->parent_ = parent;
    obj->scene_ = parent->scene_;
    parent->children_.push_back(obj);
    ++Node::treeChanges_;
    if (parent->registered_) Register(ref);
  } else {
    obj->scene_ = creationScene_;
    creationScene_->roots_.push_back(obj);
    if (creationLive_) Register(ref);
  }
  return ref;
}

std::shared_ptr<Node> Engine::CreateTemplate(std::string name) { return std::make_shared<Node>(std::move(name)); }

namespace {
std::shared_ptr<Node> CopyTree(const Node& src, CloneMap& map) {
  auto copy = std::make_shared<Node>(src.name());
  map.targets[&src] = copy;
  return copy;
}
}  // namespace

Node& Engine::Duplicate(const Node& original, Node* parent) {
  CloneMap map;
  std::vector<detail::RefFixup> fixups;
  detail::tlsRefFixups = &fixups;

  // Copies the subtree; components are copy-constructed in place, so every Ref
  // among their fields registers itself for the remapping below.
  struct Copier {
    CloneMap& map;
    Engine& engine;
    std::shared_ptr<Node> Copy(const Node& src) {
      auto copy = CopyTree(src, map);
      copy->tag_ = src.tag();
      copy->on_ = src.isOn();
      copy->positionInParent_ = src.positionInParent();
      copy->rotationInParent_ = src.rotationInParent();
      copy->scaleInParent_ = src.scaleInParent();
      for (const auto& c : src.components()) {
        if (c->destroyed()) continue;
        auto cc = c->Clone();
        cc->owner_ = copy.get();
        cc->sequence_ = engine.nextSequence_++;
        const Component& made = *cc;  // typeid of a plain reference: no side effect to warn of
        cc->priority_ = ExecutionOrder::Of(typeid(made));
        map.targets[static_cast<const void*>(c.get())] = std::static_pointer_cast<void>(cc);
        copy->components_.push_back(std::move(cc));
      }
      for (const auto& child : src.children()) {
        if (child->destroyed()) continue;
        auto cc = Copy(*child);
        cc->parent_ = copy.get();
        copy->children_.push_back(std::move(cc));
      }
      return copy;
    }
  };
  std::shared_ptr<Node> root;
  try {
    root = Copier{map, *this}.Copy(original);
  } catch (...) {
    detail::tlsRefFixups = nullptr;
    throw;
  }
  detail::tlsRefFixups = nullptr;
  for (const auto& f : fixups) f.remap(f.ref, map);

  Node& ref = *root;
  Scene* scene = parent ? parent->scene_ : creationScene_;
  struct SetScene {
    static void Apply(Node& o, Scene* s) {
      o.scene_ = s;
      for (auto& c : o.children_) Apply(*c, s);
    }
  };
  SetScene::Apply(ref, scene);
  const bool live = parent ? parent->registered_ : creationLive_;
  if (parent) {
    root->parent_ = parent;
    parent->children_.push_back(root);
    ++Node::treeChanges_;
  } else {
    scene->roots_.push_back(root);
  }
  if (live) Register(ref);
  return ref;
}

void Engine::OnComponentAttached(Component& c) {
  c.sequence_ = nextSequence_++;
  c.priority_ = ExecutionOrder::Of(typeid(c));
  Node& o = *c.owner_;
  if (!o.registered_ || !o.live_) return;
  c.created_ = true;
  c.OnCreate();
  if (c.enabled_ && !c.destroyed_ && o.live_) GoLive(c);
}

void Engine::Register(Node& root) {
  struct Mark {
    static void Apply(Node& o) {
      o.registered_ = true;
      for (auto& c : o.children_) Apply(*c);
    }
  };
  Mark::Apply(root);
  SetObjectActive(root, root.on_);
}

void Engine::SetObjectActive(Node& root, bool) {
  // Recompute "active with all parents" below root and collect the changes.
  std::vector<Node*> on, off;
  struct Walk {
    std::vector<Node*>& on;
    std::vector<Node*>& off;
    void Visit(Node& o, bool parentActive) {
      const bool now = parentActive && o.on_ && !o.destroyed_;
      if (now != o.live_) {
        o.live_ = now;
        (now ? on : off).push_back(&o);
      }
      for (auto& c : o.children_) Visit(*c, now);
    }
  };
  const bool parentActive = root.parent_ ? root.parent_->live_ : root.registered_;
  Walk{on, off}.Visit(root, parentActive);

  for (Node* o : off) {
    TagRemove(*o);
    for (auto& c : o->components_) {
      if (c->live_) GoDead(*c);
      StopAllRoutines(*c);  // deactivating an object ends its routines
    }
  }
  if (!on.empty()) Activate(on);
}

void Engine::Activate(std::vector<Node*>& changed) {
  std::vector<Component*> batch;
  for (Node* o : changed) {
    TagAdd(*o);
    for (auto& c : o->components_) batch.push_back(c.get());
  }
  std::stable_sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) {
    return a->priority_ != b->priority_ ? a->priority_ < b->priority_ : a->sequence_ < b->sequence_;
  });
  // Keep the components alive while their own steps run: OnCreate may destroy.
  std::vector<std::shared_ptr<Component>> hold;
  hold.reserve(batch.size());
  for (Component* c : batch) hold.push_back(c->shared_from_this());
  for (Component* c : batch) {
    if (c->created_ || c->destroyed_ || !c->owner_->live_) continue;
    c->created_ = true;
    c->OnCreate();
  }
  for (Component* c : batch) {
    if (!c->created_ || c->live_ || c->destroyed_ || !c->enabled_) continue;
    if (!c->owner_->live_) continue;
    GoLive(*c);
  }
}

void Engine::SetComponentEnabled(Component& c, bool enabled) {
  if (!c.owner_->live_) return;
  if (enabled) {
    if (!c.created_) {
      c.created_ = true;
      c.OnCreate();
    }
    if (!c.live_ && c.enabled_ && !c.destroyed_) GoLive(c);
  } else if (c.live_) {
    GoDead(c);
  }
}

void Engine::GoLive(Component& c) {
  c.live_ = true;
  c.OnSwitchOn();
  if (!c.live_ || c.destroyed_) return;  // OnSwitchOn may switch it off again
  if (c.steps_ != 0) updateAdds_.push_back({c.priority_, c.steps_, c.sequence_, &c});
  if (!c.started_) pendingStart_.push_back(&c);
}

void Engine::GoDead(Component& c) {
  c.live_ = false;
  RemoveFromUpdate(c);
  std::erase(pendingStart_, &c);
  c.OnSwitchOff();
}

void Engine::RemoveFromUpdate(Component& c) {
  const Entry key{c.priority_, c.steps_, c.sequence_, &c};
  auto it = std::lower_bound(updateList_.begin(), updateList_.end(), key);
  if (it != updateList_.end() && it->sequence == c.sequence_ && it->component == &c) {
    it->component = nullptr;
    updateDirty_ = true;
    return;
  }
  for (auto& e : updateAdds_)
    if (e.component == &c) e.component = nullptr;
}

void Engine::Destroy(Node& object, double delaySeconds) {
  if (object.destroyed_) return;
  if (delaySeconds > 0) {
    timedDestroys_.push_back({Ref<Node>(&object), clock.time() + delaySeconds});
    return;
  }
  struct Mark {
    Engine& engine;
    void Apply(Node& o) {
      o.destroyed_ = true;
      engine.TagRemove(o);
      for (auto& c : o.components_) {
        engine.StopAllRoutines(*c);
        engine.CancelCallsLater(*c);
        c->destroyed_ = true;
      }
      for (auto& child : o.children_) Apply(*child);
    }
  };
  Mark{*this}.Apply(object);
  // The queue keeps the object itself: its Refs already read as empty.
  pendingDestroyObjects_.push_back(object.shared_from_this());
}

void Engine::DestroyNow(Node& object) {
  auto hold = object.shared_from_this();
  if (!object.destroyed_) {
    Destroy(object);
    std::erase(pendingDestroyObjects_, hold);
  }
  ReleaseSubtree(object);
  Detach(object);
}

void Engine::ReleaseSubtree(Node& o) {
  if (o.released_) return;
  o.released_ = true;
  for (auto& child : o.children_) ReleaseSubtree(*child);
  o.live_ = false;
  TagRemove(o);
  for (auto& c : o.components_) {
    StopAllRoutines(*c);
    CancelCallsLater(*c);
    c->destroyed_ = true;
    if (c->live_) GoDead(*c);
    if (c->created_) c->OnTeardown();
  }
  o.registered_ = false;
}

void Engine::Detach(Node& o) {
  auto self = o.shared_from_this();
  auto& from = o.parent_ ? o.parent_->children_ : o.scene_->roots_;
  std::erase(from, self);
  o.parent_ = nullptr;
}

void Engine::KeepAlive(Node& object) {
  if (object.parent_) object.SetParent(nullptr, true);
  if (object.scene_ == &kept_) return;
  auto self = object.shared_from_this();
  std::erase(object.scene_->roots_, self);
  struct SetScene {
    static void Apply(Node& o, Scene* s) {
      o.scene_ = s;
      for (auto& c : o.children_) Apply(*c, s);
    }
  };
  SetScene::Apply(object, &kept_);
  kept_.roots_.push_back(self);
}

// ---------------------------------------------------------------------------
// Tags.

void Engine::TagAdd(Node& o) {
  if (o.tag_.empty() || o.tagSlot_ >= 0 || !o.live_ || o.destroyed_) return;
  TagList& tagged = tags_[o.tag_];
  o.tagSlot_ = static_cast<int>(tagged.nodes.size());
  tagged.nodes.push_back(&o);
  ++tagged.changes;
}

void Engine::TagRemove(Node& o) {
  if (o.tagSlot_ < 0) return;
  TagList& tagged = tags_[o.tag_];
  auto& list = tagged.nodes;
  const size_t slot = static_cast<size_t>(o.tagSlot_);
  Node* last = list.back();
  list[slot] = last;
  last->tagSlot_ = static_cast<int>(slot);
  list.pop_back();
  ++tagged.changes;
  o.tagSlot_ = -1;
}

void Engine::OnTagChanged(Node& o, const std::string& oldTag) {
  if (o.tagSlot_ >= 0) {
    std::string current = std::move(o.tag_);
    o.tag_ = oldTag;
    TagRemove(o);
    o.tag_ = std::move(current);
  }
  TagAdd(o);
}

const std::vector<Node*>& Engine::AllTagged(const std::string& tag) const {
  static const std::vector<Node*> empty;
  auto it = tags_.find(tag);
  return it == tags_.end() ? empty : it->second.nodes;
}

uint64_t Engine::TagChanges(const std::string& tag) const {
  auto it = tags_.find(tag);
  return it == tags_.end() ? 0 : it->second.changes;
}

Node* Engine::FirstTagged(const std::string& tag) const {
  const auto& all = AllTagged(tag);
  return all.empty() ? nullptr : all.front();
}

Node* Engine::Find(const std::string& name) const {
  if (Node* o = scene_->Find(name)) return o;
  return kept_.Find(name);
}

// ---------------------------------------------------------------------------
// Scenes.

void Engine::RegisterScene(int buildIndex, SceneBuilder builder) { builders_[buildIndex] = std::move(builder); }

void Engine::BuildInto(Scene& scene, int buildIndex) {
  auto it = builders_.find(buildIndex);
  if (it == builders_.end()) throw std::out_of_range("no scene with build index " + std::to_string(buildIndex));
  Scene* prevScene = creationScene_;
  const bool prevLive = creationLive_;
  creationScene_ = &scene;
  creationLive_ = false;
  try {
    it->second();
  } catch (...) {
    creationScene_ = prevScene;
    creationLive_ = prevLive;
    throw;
  }
  creationScene_ = prevScene;
  creationLive_ = prevLive;
}

void Engine::UnloadScene(Scene& scene) {
  auto roots = scene.roots_;
  for (auto& root : roots) {
    if (!root->destroyed_) Destroy(*root);
  }
  for (auto& root : roots) ReleaseSubtree(*root);
  std::erase_if(pendingDestroyObjects_, [&](const std::shared_ptr<Node>& o) { return o->scene_ == &scene; });
  scene.roots_.clear();
}

void Engine::LoadScene(int buildIndex) {
  pendingLoad_ = buildIndex;
  backgroundLoad_.reset();
  if (!inFrame_) EndOfFrame();
}

std::shared_ptr<const BackgroundLoad> Engine::LoadSceneInBackground(int buildIndex) {
  backgroundLoad_ = std::make_shared<BackgroundLoad>();
  backgroundLoad_->buildIndex = buildIndex;
  backgroundBuilt_ = false;
  return backgroundLoad_;
}

void Engine::SwapIn(std::unique_ptr<Scene> next) {
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeforeSceneSwap();
  UnloadScene(*scene_);
  scene_ = std::move(next);
  creationScene_ = scene_.get();
  auto roots = scene_->roots_;
  for (auto& root : roots) Register(*root);
}

bool Engine::EndOfFrame() {
  // Deferred destroys, in the order they were asked for.
  while (!pendingDestroyObjects_.empty()) {
    auto batch = std::move(pendingDestroyObjects_);
    pendingDestroyObjects_.clear();
    for (auto& o : batch) {
      if (!o->scene_ && !o->parent_) continue;
      ReleaseSubtree(*o);
      Detach(*o);
    }
  }
  MergeUpdateAdds();

  if (pendingLoad_ >= 0) {
    const int index = pendingLoad_;
    pendingLoad_ = -1;
    auto next = std::make_unique<Scene>(index);
    BuildInto(*next, index);
    SwapIn(std::move(next));
    return true;
  }
  if (backgroundLoad_) {
    if (!backgroundBuilt_) {
      // Build now; the old copy runs one more frame before the swap.
      staging_ = std::make_unique<Scene>(backgroundLoad_->buildIndex);
      BuildInto(*staging_, backgroundLoad_->buildIndex);
      backgroundBuilt_ = true;
    } else {
      auto load = std::move(backgroundLoad_);
      SwapIn(std::move(staging_));
      load->done = true;
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------

std::shared_ptr<Node> MakeTemplate(std::string name) { return std::make_shared<Node>(std::move(name)); }

Node& AddTemplateChild(Node& parent, std::string name) {
  if (parent.registered()) throw std::logic_error("AddTemplateChild on a live object: use NewObject");
  auto child = std::make_shared<Node>(std::move(name));
  child->parent_ = &parent;
  child->scene_ = parent.scene_;
  parent.children_.push_back(child);
  ++Node::treeChanges_;
  return *child;
}

Node& NewObject(std::string name, Node* parent) { return Engine::Get().CreateObject(std::move(name), parent); }
Node& Duplicate(const Node& original, Node* parent) { return Engine::Get().Duplicate(original, parent); }
void Destroy(Node& object, double delaySeconds) { Engine::Get().Destroy(object, delaySeconds); }
const std::vector<Node*>& AllTagged(const std::string& tag) { return Engine::Get().AllTagged(tag); }
Node* FirstTagged(const std::string& tag) { return Engine::Get().FirstTagged(tag); }

}  // namespace eng
