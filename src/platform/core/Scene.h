// A scene: the root objects of one loaded copy of a level of the game. The
// engine runs one scene at a time plus the objects kept alive across loads.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace eng {

class Node;

class Scene {
 public:
  explicit Scene(int buildIndex = -1) : buildIndex_(buildIndex) {}
  int buildIndex() const { return buildIndex_; }
  const std::vector<std::shared_ptr<Node>>& roots() const { return roots_; }
  // The first object with this name, searched depth first from the roots.
  Node* Find(const std::string& name) const;
  size_t CountObjects() const;

 private:
  friend class Engine;
  friend class Node;
  int buildIndex_;
  std::vector<std::shared_ptr<Node>> roots_;
};

}  // namespace eng
