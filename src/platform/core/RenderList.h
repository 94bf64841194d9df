// The mesh renderers that are live right now (active and enabled), kept as
// they come and go so that drawing a frame costs what it draws, not a walk of
// the scene. Headless runs keep the list too; only windowed builds read it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Engine.h"

namespace eng {

class Visual;

class RenderList : public System {
 public:
  void Add(Visual& mesh);
  void Remove(Visual& mesh);

  // In no particular order: removal moves the last entry into the gap.
  const std::vector<Visual*>& meshes() const { return meshes_; }
  // Grows with every addition and removal: a cache built from the list is
  // good while it stays the same.
  uint64_t version() const { return version_; }
  // Told of every addition (true) and removal (false) as it happens, while
  // the shape is still whole: one watcher at a time keeps its own index of
  // the list without ever holding a shape that has gone.
  std::function<void(Visual&, bool)> watcher;

 private:
  std::vector<Visual*> meshes_;
  uint64_t version_ = 0;
};

}  // namespace eng
