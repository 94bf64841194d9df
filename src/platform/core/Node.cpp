/*
 * Keeps a tree of scene objects and works out their world placement on demand. Writes change the
 * local placement and call MarkDirty, which flags the object and those below it; a later read goes
 * through localToWorld, which brings the parents up to date first. A placement may also wait with
 * a placer, and SettleDeferred has it written before a read or write that depends on it. Changes
 * to tag, active flag or parent are passed to the engine once the object is registered.
 */
#include "platform/core/Node.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace eng {

namespace detail {
bool IsDestroyed(const Node* object) { return object->destroyed(); }
bool IsDestroyed(const Component* component) { return component->destroyed(); }
}  // namespace detail

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() = default;

void Node::SetTag(std::string tag) {
  if (tag == tag_) return;
  // The old tag is moved out before the new one goes in, so the engine hears of the change with
  // the object already carrying its new tag.
  std::string old = std::move(tag_);
  tag_ = std::move(tag);
  if (registered_) Engine::Get().OnTagChanged(*this, old);
}

void Node::SetOn(bool active) {
  if (on_ == active) return;
  on_ = active;
  if (registered_ && !destroyed_) Engine::Get().SetObjectActive(*this, active);
}

// The object itself is not tested. A child's whole subtree is searched before its next sibling, so
// a match deep under the first child wins over a second child of that name.
Node* Node::FindDescendant(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->name_ == name) return child.get();
    if (Node* found = child->FindDescendant(name)) return found;
  }
  return nullptr;
}

// An object does not count as its own descendant, and a null ancestor gives false.
bool Node::IsDescendantOf(const Node* ancestor) const {
  for (const Node* o = parent_; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

void Node::SetParent(Node* parent, bool keepWorld) {
  // Moving under itself or one of its own descendants would close the parent chain into a loop,
  // and the walks up it would not end.
  if (parent == parent_ || parent == this || (parent && parent->IsDescendantOf(this))) return;
  // Read while the old parent still holds; this also settles a placement that was put off.
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 scaleNow = worldScale();

  // The list erased from below owns the object, so this reference keeps it alive until the new
  // list takes it.
  std::shared_ptr<Node> self = shared_from_this();
  auto& from = parent_ ? parent_->children_ : scene_->roots_;
  from.erase(std::remove(from.begin(), from.end(), self), from.end());
  // Both chains are counted: the old parents lost a subtree and the new ones gained it.
  NoteChangeBelow(parent_);
  NoteChangeBelow(parent);
  parent_ = parent;
  ++parentChanges_;
  ++treeChanges_;
  if (parent) {
    parent->children_.push_back(self);
    scene_ = parent->scene_;
  } else {
    scene_->roots_.push_back(self);
  }

  if (keepWorld) {
    if (parent) {
      positionInParent_ = Vec3(parent->worldToLocal() * Vec4(worldPos, 1.0f));
      rotationInParent_ = glm::normalize(glm::inverse(parent->rotation()) * worldRot);
      // The scale is divided out axis by axis: a world scale of 6 under a parent at 2 becomes 3.
      // An axis where the parent's scale is 0 keeps the world value instead of dividing by zero.
      const Vec3 ps = parent->worldScale();
      scaleInParent_ = Vec3(ps.x != 0 ? scaleNow.x / ps.x : scaleNow.x, ps.y != 0 ? scaleNow.y / ps.y : scaleNow.y,
                            ps.z != 0 ? scaleNow.z / ps.z : scaleNow.z);
    } else {
      positionInParent_ = worldPos;
      rotationInParent_ = worldRot;
      scaleInParent_ = scaleNow;
    }
  }
  worldDirty_ = false;  // force the propagation below
  MarkDirty();
  if (registered_ && !destroyed_) Engine::Get().SetObjectActive(*this, on_);
}

void Node::SetPositionInParent(const Vec3& p) {
  // Settled before the write, or the waiting placer would overwrite the new value at the next
  // read.
  if (deferredPlacer_) SettleDeferred();
  positionInParent_ = p;
  MarkDirty();
}

void Node::SetRotationInParent(const Quat& q) {
  if (deferredPlacer_) SettleDeferred();
  rotationInParent_ = q;
  MarkDirty();
}

void Node::SetPlacementInParent(const Vec3& p, const Quat& q) {
  if (deferredPlacer_) SettleDeferred();
  positionInParent_ = p;
  rotationInParent_ = q;
  MarkDirty();
}

void Node::SetScaleInParent(const Vec3& s) {
  scaleInParent_ = s;
  MarkDirty();
}

void Node::SettleDeferred() const {
  // Cleared first: the placer's own write must not ask it again.
  Component* placer = deferredPlacer_;
  deferredPlacer_ = nullptr;
  placer->PlaceDeferred();
}

// The version grows only when a clean object turns dirty, so several writes without a read between
// them count once. A cache that compares versions must read the world placement each time it
// refreshes, or it misses the next move.
void Node::MarkDirty() {
  // A dirty object's descendants are dirty already.
  if (worldDirty_) return;
  worldDirty_ = true;
  ++placementVersion_;
  for (const auto& child : children_) child->MarkDirty();
}

const Mat4& Node::localToWorld() const {
  if (worldDirty_) {
    if (deferredPlacer_) SettleDeferred();
    inverseDirty_ = true;
    // Translation × rotation × scale, written out: the columns of the turned
    // axes, scaled, and the position.
    const glm::mat3 r = glm::mat3_cast(rotationInParent_);
    const Mat4 local(Vec4(r[0] * scaleInParent_.x, 0.0f), Vec4(r[1] * scaleInParent_.y, 0.0f),
                     Vec4(r[2] * scaleInParent_.z, 0.0f), Vec4(positionInParent_, 1.0f));
    world_ = parent_ ? parent_->localToWorld() * local : local;
    // The call above has just refreshed the parent, so its stored rotation can be read directly;
    // this line must stay after it.
    worldRotation_ = parent_ ? parent_->worldRotation_ * rotationInParent_ : rotationInParent_;
    worldDirty_ = false;
  }
  return world_;
}

const Mat4& Node::worldToLocal() const {
  // Must run before the flag is tested, since rebuilding the world matrix is what marks the
  // inverse as stale.
  const Mat4& world = localToWorld();
  if (inverseDirty_) {
    worldInverse_ = glm::inverse(world);
    inverseDirty_ = false;
  }
  return worldInverse_;
}

Vec3 Node::position() const { return Vec3(localToWorld()[3]); }

Quat Node::rotation() const {
  localToWorld();  // derives the world rotation with the world matrix
  return worldRotation_;
}

Vec3 Node::worldScale() const {
  Vec3 s = scaleInParent_;
  for (const Node* o = parent_; o; o = o->parent_) s *= o->scaleInParent_;
  return s;
}

void Node::SetPosition(const Vec3& p) {
  if (deferredPlacer_) SettleDeferred();
  // With a parent at (10, 0, 0), unturned and unscaled, a world point of (12, 0, 0) is stored as
  // (2, 0, 0).
  positionInParent_ = parent_ ? Vec3(parent_->worldToLocal() * Vec4(p, 1.0f)) : p;
  MarkDirty();
}

void Node::SetPlacement(const Vec3& p, const Quat& q) {
  if (deferredPlacer_) SettleDeferred();
  if (parent_) {
    positionInParent_ = Vec3(parent_->worldToLocal() * Vec4(p, 1.0f));
    rotationInParent_ = glm::normalize(glm::inverse(parent_->rotation()) * q);
  } else {
    positionInParent_ = p;
    rotationInParent_ = q;
  }
  MarkDirty();
}

void Node::SetRotation(const Quat& q) {
  if (deferredPlacer_) SettleDeferred();
  rotationInParent_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q;
  MarkDirty();
}

Vec3 Node::ToWorldPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1.0f)); }

Vec3 Node::ToLocalPoint(const Vec3& world) const { return Vec3(worldToLocal() * Vec4(world, 1.0f)); }

void Node::Attach(std::shared_ptr<Component> c) {
  ++treeChanges_;
  NoteChangeBelow(this);
  // The owner is set before the engine is told, and without a current engine the component is
  // simply stored.
  c->owner_ = this;
  components_.push_back(c);
  Engine* engine = Engine::Current();
  if (engine) engine->OnComponentAttached(*c);
}

}  // namespace eng
