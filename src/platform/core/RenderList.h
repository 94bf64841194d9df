// The mesh renderers that are live right now (active and enabled), kept as
// they come and go so that drawing a frame costs what it draws, not a walk of
// the scene. Headless runs keep the list too; only windowed builds read it.
#pragma once

#include <cstddef>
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

 private:
  std::vector<Visual*> meshes_;
};

}  // namespace eng
