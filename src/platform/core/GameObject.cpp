/*
 * Keeps the tree of objects, storing local placements and deriving world ones on demand. Setters
 * write local values and call MarkDirty(), which flags the subtree; localToWorld() and
 * worldToLocal() recompute at the next read, going up through the parents. Tag, active and parent
 * changes reach the engine only for registered objects.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace eng {

namespace detail {
bool IsDestroyed(const GameObject* object) { return object->destroyed(); }
bool IsDestroyed(const Component* component) { return component->destroyed(); }
}  // namespace detail

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetTag(std::string tag) {
  if (tag == tag_) return;
  std::string old = std::move(tag_);
  tag_ = std::move(tag);
  if (registered_) Engine::Get().OnTagChanged(*this, old);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Before registration, or once destroyed, only the flag is recorded.
  if (registered_ && !destroyed_) Engine::Get().SetObjectActive(*this, active);
}

// Each child is tested before its own subtree and before its later siblings; the object itself is
// not tested.
GameObject* GameObject::FindDescendant(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->name_ == name) return child.get();
    if (GameObject* found = child->FindDescendant(name)) return found;
  }
  return nullptr;
}

bool GameObject::IsDescendantOf(const GameObject* ancestor) const {
  for (const GameObject* o = parent_; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
  // Moving under itself or a descendant would close a loop, and the walks up parent_ would not
  // end.
  if (parent == parent_ || parent == this || (parent && parent->IsDescendantOf(this))) return;
  // Read before the links change, because all three are derived through the old parent.
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();

  // Holds the object while it is in neither list; the old list may have been its only owner.
  std::shared_ptr<GameObject> self = shared_from_this();
  auto& from = parent_ ? parent_->children_ : scene_->roots_;
  from.erase(std::remove(from.begin(), from.end(), self), from.end());
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(self);
    scene_ = parent->scene_;
  } else {
    scene_->roots_.push_back(self);
  }

  if (keepWorld) {
    if (parent) {
      localPosition_ = Vec3(parent->worldToLocal() * Vec4(worldPos, 1.0f));
      localRotation_ = glm::normalize(glm::inverse(parent->rotation()) * worldRot);
      // Divides out the new parent's scale: a world scale of 2 under a parent of 4 gives a local
      // 0.5. An axis where the parent is 0 cannot be divided, so the world value is taken as it
      // is.
      const Vec3 ps = parent->lossyScale();
      localScale_ = Vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                         ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                         ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
  }
  worldDirty_ = false;  // force the propagation below
  MarkDirty();
  // The object's own flag is unchanged, but the new parent may be active where the old one was
  // not, so the engine is told again.
  if (registered_ && !destroyed_) Engine::Get().SetObjectActive(*this, activeSelf_);
}

void GameObject::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  MarkDirty();
}

void GameObject::SetLocalRotation(const Quat& q) {
  localRotation_ = q;
  MarkDirty();
}

void GameObject::SetLocalPositionAndRotation(const Vec3& p, const Quat& q) {
  localPosition_ = p;
  localRotation_ = q;
  MarkDirty();
}

void GameObject::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  MarkDirty();
}

// The early return relies on localToWorld() bringing the parents up to date before it clears an
// object's own flag, so a clean object has no dirty ancestor. Code that clears worldDirty_ must
// keep to that.
void GameObject::MarkDirty() {
  // A dirty object's descendants are dirty already.
  if (worldDirty_) return;
  worldDirty_ = true;
  for (const auto& child : children_) child->MarkDirty();
}

const Mat4& GameObject::localToWorld() const {
  if (worldDirty_) {
    // The inverse is only marked stale here; worldToLocal() computes it if someone asks.
    inverseDirty_ = true;
    // Translation × rotation × scale, written out: the columns of the turned
    // axes, scaled, and the position.
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    const Mat4 local(Vec4(r[0] * localScale_.x, 0.0f), Vec4(r[1] * localScale_.y, 0.0f),
                     Vec4(r[2] * localScale_.z, 0.0f), Vec4(localPosition_, 1.0f));
    // This call also refreshes the parent's worldRotation_, which the next line reads directly, so
    // the order matters.
    world_ = parent_ ? parent_->localToWorld() * local : local;
    worldRotation_ = parent_ ? parent_->worldRotation_ * localRotation_ : localRotation_;
    worldDirty_ = false;
  }
  return world_;
}

const Mat4& GameObject::worldToLocal() const {
  const Mat4& world = localToWorld();
  if (inverseDirty_) {
    worldInverse_ = glm::inverse(world);
    inverseDirty_ = false;
  }
  return worldInverse_;
}

Vec3 GameObject::position() const { return Vec3(localToWorld()[3]); }

Quat GameObject::rotation() const {
  localToWorld();  // derives the world rotation with the world matrix
  return worldRotation_;
}

// Multiplies the local scales up the chain, axis by axis and ignoring rotations: 2 under 3 gives
// 6. With turned children under unevenly scaled parents it is only an approximation.
Vec3 GameObject::lossyScale() const {
  Vec3 s = localScale_;
  for (const GameObject* o = parent_; o; o = o->parent_) s *= o->localScale_;
  return s;
}

void GameObject::SetPosition(const Vec3& p) {
  localPosition_ = parent_ ? Vec3(parent_->worldToLocal() * Vec4(p, 1.0f)) : p;
  MarkDirty();
}

void GameObject::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  if (parent_) {
    localPosition_ = Vec3(parent_->worldToLocal() * Vec4(p, 1.0f));
    // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
    // keeps rounding errors from building up.
    localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * q);
  } else {
    localPosition_ = p;
    localRotation_ = q;
  }
  MarkDirty();
}

void GameObject::SetRotation(const Quat& q) {
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q;
  MarkDirty();
}

Vec3 GameObject::TransformPoint(const Vec3& local) const {
  return Vec3(localToWorld() * Vec4(local, 1.0f));
}

Vec3 GameObject::InverseTransformPoint(const Vec3& world) const {
  return Vec3(worldToLocal() * Vec4(world, 1.0f));
}

// Uses the rotation alone, so position and scale have no effect on the result.
Vec3 GameObject::TransformDirection(const Vec3& local) const { return rotation() * local; }

void GameObject::Attach(std::shared_ptr<Component> c) {
  // The owner is set and the component stored before the engine hears of it. Without a running
  // engine it is just stored.
  c->owner_ = this;
  components_.push_back(c);
  Engine* engine = Engine::Current();
  if (engine) engine->OnComponentAttached(*c);
}

}  // namespace eng
