/*
 * Sets up and tears down the one running engine, and forwards the free-function shorthands to it.
 * The constructor publishes a static pointer that Get and Current read, then makes the first scene
 * and an in-memory store, which SetStore can replace. The destructor unloads both scenes first,
 * then drops routines, systems and the store in that order.
 */
#include "platform/core/Engine.h"

#include <cassert>
#include <stdexcept>

#include "platform/store/MemoryStore.h"
#include "platform/core/Raise.h"

namespace eng {

Engine* Engine::current_ = nullptr;

Engine::Engine(EngineConfig config) : random(config.seed), seed_(config.seed) {
  // Checked before current_ is written, so a refused second engine leaves the first one's pointer
  // intact.
  if (current_) Raise(std::logic_error("only one Engine may exist at a time"));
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
  // StartRoutine took these coroutine frames over, so they must be destroyed by hand; ended ones
  // have a null handle.
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  systems_.clear();
  // Closed while the engine still runs: what the profile says about its last
  // saves goes to this log (and its file).
  store_.reset();
  // Cleared last, so what runs during the teardown above can still call Get.
  current_ = nullptr;
}

Engine& Engine::Get() {
  assert(current_ && "no Engine is running");
  return *current_;
}

Engine* Engine::Current() { return current_; }

void Engine::SetStore(std::unique_ptr<KeyValueStore> store) { store_ = std::move(store); }
KeyValueStore& Engine::store() { return *store_; }

Node& NewObject(std::string name, Node* parent) { return Engine::Get().CreateObject(std::move(name), parent); }
Node& Duplicate(const Node& original, Node* parent) { return Engine::Get().Duplicate(original, parent); }
void Destroy(Node& object, double delaySeconds) { Engine::Get().Destroy(object, delaySeconds); }
const std::vector<Node*>& AllTagged(const std::string& tag) { return Engine::Get().AllTagged(tag); }
Node* FirstTagged(const std::string& tag) { return Engine::Get().FirstTagged(tag); }

}  // namespace eng
