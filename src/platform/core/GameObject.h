// Scene objects: a name, a tag, an active flag, a placement relative to the
// parent, children and components. An object owns its children and its
// components; everything else refers to it through Ref.
#pragma once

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

class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool destroyed() const { return destroyed_; }

  GameObject* parent() const { return parent_; }
  const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
  GameObject* Child(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
  }
  // The first descendant (depth first) with this name, or nullptr.
  GameObject* FindDescendant(std::string_view name) const;
  // Moves under `parent` (nullptr: to the root of its scene). With keepWorld the
  // world placement stays as it was; otherwise the local placement does.
  void SetParent(GameObject* parent, bool keepWorld = true);
  bool IsDescendantOf(const GameObject* ancestor) const;

  // Local placement.
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  void SetLocalPositionAndRotation(const Vec3& p, const Quat& q);

  // World placement, derived from the parents.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetPositionAndRotation(const Vec3& p, const Quat& q);
  const Mat4& localToWorld() const;
  const Mat4& worldToLocal() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const;
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }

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
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t);
    return out;
  }
  // This object's or the nearest ancestor's component of type T.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  // This object's or the first descendant's (depth first) component of type T.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = true) const {
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
      if (!includeInactive && !child->activeSelf()) continue;
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out) const {
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (const auto& child : children_) child->GetComponentsInChildren<T>(out);
  }
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  Scene* scene() const { return scene_; }
  bool registered() const { return registered_; }

 private:
  friend class Engine;
  friend class Scene;
  friend GameObject& AddTemplateChild(GameObject& parent, std::string name);

  void Attach(std::shared_ptr<Component> c);
  void MarkDirty();
  void RefreshActive(bool parentActive);

  std::string name_;
  std::string tag_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // true once registered and active with its parents
  bool destroyed_ = false;
  bool registered_ = false;         // part of the running world
  bool released_ = false;          // its steps are over for good

  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::shared_ptr<GameObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;

  Vec3 localPosition_{0.0f};
  Quat localRotation_ = IdentityQuat();
  Vec3 localScale_{1.0f};
  mutable Mat4 world_{1.0f};
  mutable Mat4 worldInverse_{1.0f};
  mutable Quat worldRotation_ = IdentityQuat();
  mutable bool worldDirty_ = true;
  mutable bool inverseDirty_ = true;

  int tagSlot_ = -1;                // index in the engine's active-tag list
};

using ObjectRef = Ref<GameObject>;

}  // namespace eng
