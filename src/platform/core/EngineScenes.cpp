// Scene builders, loads (at once or in the background) and the end of the
// frame, where destroys are carried out and a new scene is swapped in.
#include "platform/core/Engine.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/core/Raise.h"

namespace eng {

void Engine::RegisterScene(int buildIndex, SceneBuilder builder) { builders_[buildIndex] = std::move(builder); }

// Both creation fields are put back after the builder runs, also when it throws, so a failed or
// nested build leaves the previous target in place. An unknown index raises before either field is
// touched.
void Engine::BuildInto(Scene& scene, int buildIndex) {
  auto it = builders_.find(buildIndex);
  if (it == builders_.end()) Raise(std::out_of_range("no scene with build index " + std::to_string(buildIndex)));
  Scene* prevScene = creationScene_;
  const bool prevLive = creationLive_;
  creationScene_ = &scene;
  creationLive_ = false;
#if defined(__cpp_exceptions)
  try {
    it->second();
  } catch (...) {
    creationScene_ = prevScene;
    creationLive_ = prevLive;
    throw;
  }
#else
  it->second();
#endif
  creationScene_ = prevScene;
  creationLive_ = prevLive;
}

void Engine::UnloadScene(Scene& scene) {
  // A copy, so the loops do not depend on scene.roots_ staying unchanged and the roots stay alive
  // until both have run.
  auto roots = scene.roots_;
  for (auto& root : roots) {
    if (!root->destroyed_) Destroy(*root);
  }
  for (auto& root : roots) ReleaseSubtree(*root);
  // Released objects must leave the queue too: SwapIn() frees this scene next, and their scene_
  // would then point at nothing.
  std::erase_if(pendingDestroyObjects_, [&](const std::shared_ptr<Node>& o) { return o->scene_ == &scene; });
  scene.roots_.clear();
}

// Drops a background load still under way. Inside a frame the load waits for EndOfFrame(); outside
// one it happens before this returns.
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

// Returns true only when a scene was swapped in. A pending LoadScene() goes before a background
// load.
bool Engine::EndOfFrame() {
  // Deferred destroys, in the order they were asked for.
  while (!pendingDestroyObjects_.empty()) {
    // Taken out of the member first, so destroys asked for while this batch is released queue up
    // for another turn of the loop.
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
    // Cleared before the build, so a builder that throws is not retried next frame and a load
    // asked for during the build is not overwritten.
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
      // Moving the handle out empties the member before the swap, so a background load requested
      // during it is kept for later frames.
      auto load = std::move(backgroundLoad_);
      SwapIn(std::move(staging_));
      load->done = true;
      return true;
    }
  }
  return false;
}

}  // namespace eng
