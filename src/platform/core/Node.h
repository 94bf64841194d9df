// Scene objects: a name, a tag, an active flag, a placement relative to the
// parent, children and components. An object owns its children and its
// components; everything else refers to it through Ref.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace eng {

class Scene;
class Engine;

class Node : public std::enable_shared_from_this<Node> {
 public:
  explicit Node(std::string name = "Node");
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag);
  bool HasTag(std::string_view tag) const { return tag_ == tag; }

  bool isOn() const { return on_; }
  bool isLive() const { return live_; }
  void SetOn(bool active);
  bool destroyed() const { return destroyed_; }

  Node* parent() const { return parent_; }
  const std::vector<std::shared_ptr<Node>>& children() const { return children_; }
  Node* Child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  // The first descendant (depth first) with this name, or nullptr.
  Node* FindDescendant(std::string_view name) const;
  // Moves under `parent` (nullptr: to the root of its scene). With keepWorld the
  // world placement stays as it was; otherwise the local placement does.
  void SetParent(Node* parent, bool keepWorld = true);
  // Grows with every SetParent of any object: a chain of parents found
  // while it stays the same is still the chain.
  static uint64_t ParentChanges() { return parentChanges_; }
  // Grows whenever any object gains a child or a component: what was
  // gathered below an object while it stays the same is all there is.
  static uint64_t TreeChanges() { return treeChanges_; }
  // The same for this object alone: grows whenever it or one below it gains a
  // child or a component, or when one of them moves to another parent.
  uint64_t subtreeChanges() const { return subtreeChanges_; }
  bool IsDescendantOf(const Node* ancestor) const;

  // Local placement.
  const Vec3& positionInParent() const {
    if (deferredPlacer_) SettleDeferred();
    return positionInParent_;
  }
  const Quat& rotationInParent() const {
    if (deferredPlacer_) SettleDeferred();
    return rotationInParent_;
  }
  const Vec3& scaleInParent() const { return scaleInParent_; }
  void SetPositionInParent(const Vec3& p);
  void SetRotationInParent(const Quat& q);
  void SetScaleInParent(const Vec3& s);
  void SetPlacementInParent(const Vec3& p, const Quat& q);

  // World placement, derived from the parents.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 worldScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetPlacement(const Vec3& p, const Quat& q);
  const Mat4& localToWorld() const;
  // Grows whenever the world placement may have changed (its own or a
  // parent's), so a cache of something derived from it knows when to redo it.
  uint32_t placementVersion() const { return placementVersion_; }
  const Mat4& worldToLocal() const;
  Vec3 ToWorldPoint(const Vec3& local) const;
  Vec3 ToLocalPoint(const Vec3& world) const;
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }

  // Puts off working out a placement nobody may read: the object counts as
  // moved from now on (its version grows, its world placement is to be made
  // again), and the first read of its placement, or a write to it, first has
  // `placer` write it (Component::PlaceDeferred). A vehicle far from
  // everything that looks at it then costs no pose a frame; the placement
  // read is the one it would have had, so long as the placer's answer
  // depends on nothing that changed since it put it off.
  // Inline: the traffic puts off its pose every frame, and a pose already
  // waiting leaves nothing else to do.
  void DeferPlacement(Component& placer) {
    deferredPlacer_ = &placer;
    if (!worldDirty_) MarkDirty();
  }
  const Component* deferredPlacer() const { return deferredPlacer_; }
  // Forgets a placement put off by `placer` without writing it.
  void DropDeferred(const Component& placer) {
    if (deferredPlacer_ == &placer) deferredPlacer_ = nullptr;
  }

  // Components.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = c->template As<T>(); t && !c->destroyed()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = c->template As<T>(); t && !c->destroyed()) out.push_back(t);
    return out;
  }
  // This object's or the nearest ancestor's component of type T.
  template <class T>
  T* GetComponentAbove() const {
    for (const Node* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  // This object's or the first descendant's (depth first) component of type T.
  template <class T>
  T* GetComponentBelow(bool includeInactive = true) const {
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
      if (!includeInactive && !child->isOn()) continue;
      if (T* t = child->GetComponentBelow<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsBelow(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = c->template As<T>(); t && !c->destroyed()) out.push_back(t);
    for (const auto& child : children_) child->GetComponentsBelow<T>(out);
  }
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  Scene* scene() const { return scene_; }
  bool registered() const { return registered_; }

 private:
  friend class Engine;
  friend class Scene;
  friend Node& AddTemplateChild(Node& parent, std::string name);

  void Attach(std::shared_ptr<Component> c);
  // Counts a change of the tree below `at` on it and on each of its parents.
  static void NoteChangeBelow(Node* at) {
    for (; at; at = at->parent_) ++at->subtreeChanges_;
  }
  void MarkDirty();
  void SettleDeferred() const;

  // What the frame reads of every object comes first, side by side: whether
  // it is live, its parent, whether its world placement is up to date, and
  // that placement. Asking for a position or walking the colliders then
  // fetches one or two cache lines of an object instead of four or five.
  bool on_ = true;
  bool live_ = false;  // true once registered and active with its parents
  bool destroyed_ = false;
  bool registered_ = false;  // part of the running world
  bool released_ = false;    // its steps are over for good
  mutable bool worldDirty_ = true;
  mutable bool inverseDirty_ = true;
  uint32_t placementVersion_ = 0;
  Node* parent_ = nullptr;
  mutable Component* deferredPlacer_ = nullptr;
  static inline uint64_t parentChanges_ = 0;
  static inline uint64_t treeChanges_ = 0;
  uint64_t subtreeChanges_ = 0;
  mutable Mat4 world_{1.0f};
  mutable Quat worldRotation_ = IdentityQuat();
  Vec3 positionInParent_{0.0f};
  Quat rotationInParent_ = IdentityQuat();
  Vec3 scaleInParent_{1.0f};

  std::string name_;
  std::string tag_;
  Scene* scene_ = nullptr;
  std::vector<std::shared_ptr<Node>> children_;
  std::vector<std::shared_ptr<Component>> components_;
  mutable Mat4 worldInverse_{1.0f};

  int tagSlot_ = -1;  // index in the engine's active-tag list
};

using NodeRef = Ref<Node>;

}  // namespace eng
