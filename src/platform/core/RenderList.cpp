/*
 * Keeps live meshes in a gapless array, each mesh storing its own slot, so that removal needs no
 * search.
 */
#include "platform/core/RenderList.h"

#include "platform/core/Visual.h"

namespace eng {

void RenderList::Add(Visual& mesh) {
  if (mesh.listSlot_.index >= 0) return;
  mesh.listSlot_.index = static_cast<int>(meshes_.size());
  meshes_.push_back(&mesh);
  ++version_;
  if (watcher) watcher(mesh, true);
}

void RenderList::Remove(Visual& mesh) {
  const int slot = mesh.listSlot_.index;
  if (slot < 0 || static_cast<size_t>(slot) >= meshes_.size() || meshes_[slot] != &mesh) return;
  if (watcher) watcher(mesh, false);
  Visual* last = meshes_.back();
  meshes_[slot] = last;
  last->listSlot_.index = slot;
  meshes_.pop_back();
  // Comes after the last entry's slot is set: when mesh is itself last, -1 must win.
  mesh.listSlot_.index = -1;
  ++version_;
}

}  // namespace eng
