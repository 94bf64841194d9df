/*
 * Finds and counts a scene's objects by walking each root's tree.
 */
#include "platform/core/Scene.h"

#include "platform/core/Node.h"

namespace eng {

Node* Scene::Find(const std::string& name) const {
  for (const auto& root : roots_) {
    if (root->name() == name && !root->destroyed()) return root.get();
    if (Node* found = root->FindDescendant(name); found && !found->destroyed()) return found;
  }
  return nullptr;
}

namespace {
size_t CountTree(const Node& o) {
  // The object itself: one with two childless children gives 3. Destroyed objects count while they
  // are still in the tree.
  size_t n = 1;
  for (const auto& c : o.children()) n += CountTree(*c);
  return n;
}
}  // namespace

size_t Scene::CountObjects() const {
  size_t n = 0;
  for (const auto& root : roots_) n += CountTree(*root);
  return n;
}

}  // namespace eng
