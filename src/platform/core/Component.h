// Components: behaviour attached to objects. The engine calls their steps:
// OnCreate at creation (or when the node first becomes live), OnSwitchOn and
// OnSwitchOff on every change of "live and enabled", OnBeforeFirstFrame once
// before the first per-frame step, OnFrame every frame, OnAfterFrame after
// every component's OnFrame.
//
// A component type derives from ComponentT<Self, Base> so that copies of a
// subtree can copy it; its fields are copied as they are, and Refs among them
// are remapped to the copies.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Operations.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeMark.h"

namespace eng {

class Node;
class HitBox;

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  // Copies carry the authored state only; engine bookkeeping starts afresh.
  Component(const Component& other)
      : std::enable_shared_from_this<Component>(), enabled_(other.enabled_), steps_(other.steps_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  Node& node() const { return *owner_; }
  Node* owner() const { return owner_; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isRunning() const;
  bool started() const { return started_; }
  bool destroyed() const { return destroyed_; }
  int priority() const { return priority_; }
  uint64_t sequence() const { return sequence_; }

  // Steps the engine calls.
  virtual void OnCreate() {}
  virtual void OnSwitchOn() {}
  virtual void OnBeforeFirstFrame() {}
  virtual void OnFrame() {}
  virtual void OnAfterFrame() {}
  virtual void OnSwitchOff() {}
  virtual void OnTeardown() {}
  // Asked by its object to write the placement it put off (Node::DeferPlacement).
  virtual void PlaceDeferred() {}

  // Physics notifications; `other` is the collider on the other side.
  virtual void OnVolumeEntered(HitBox& other) { (void)other; }
  virtual void OnContactBegin(HitBox& other) { (void)other; }
  virtual void OnContactStep(HitBox& other) { (void)other; }
  virtual void OnContactEnd(HitBox& other) { (void)other; }

  virtual std::shared_ptr<Component> Clone() const = 0;
  // The mark of this component's own type (its most derived one).
  virtual TypeMark Kind() const = 0;
  // Whether this component is of the type whose kind mark is `kind`
  // (KindOf<T>()) or derives from it. A walk up the short chain of component
  // types comparing addresses: lookups by type run every frame, and this is
  // a fraction of the cost of a dynamic cast or of comparing type names.
  virtual bool IsKind(const void* kind) const { return kind == KindOf<Component>(); }
  template <class T>
  static const void* KindOf() {
    return MarkOf<T>();
  }
  template <class T>
  T* As() {
    return IsKind(KindOf<T>()) ? static_cast<T*>(this) : nullptr;
  }
  template <class T>
  const T* As() const {
    return IsKind(KindOf<T>()) ? static_cast<const T*>(this) : nullptr;
  }

  // Starts a routine owned by this component; it runs to its first wait now.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();
  // Calls the operation `name` on this component after `seconds` of game time.
  void CallLater(std::string_view name, double seconds);
  void CancelCallsLater();

 private:
  friend class Node;
  friend class Engine;
  Node* owner_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool live_ = false;  // OnSwitchOn has run and OnSwitchOff has not
  bool destroyed_ = false;
  int priority_ = 0;
  uint64_t sequence_ = 0;
  int routines_ = 0;  // routines and delayed calls this component owns

 protected:
  // Which per-frame steps the type has: the frame skips types that have none
  // (shapes, colliders, images) instead of calling empty steps on them.
  static constexpr uint8_t kUpdateStep = 1, kLateStep = 2;
  uint8_t steps_ = kUpdateStep | kLateStep;
};

namespace detail {
template <class T>
concept HasOperations = requires(OperationTable<T>& t) {
  T::RegisterOperations(t);
};

template <class D, class Base>
void RegisterOperationsOnce() {
  static const bool done = [] {
    OperationRegistry::Global().Inherit(MarkOf<D>(), MarkOf<Base>());
    if constexpr (HasOperations<D>) {
      OperationTable<D> table;
      D::RegisterOperations(table);
    }
    return true;
  }();
  (void)done;
}
}  // namespace detail

template <class D, class Base = Component>
class ComponentT : public Base {
 public:
  static_assert(std::is_base_of_v<Component, Base>);
  ComponentT() {
    detail::RegisterOperationsOnce<D, Base>();
    this->steps_ = static_cast<uint8_t>(
        (std::is_same_v<decltype(&D::OnFrame), void (Component::*)()> ? 0 : Component::kUpdateStep) |
        (std::is_same_v<decltype(&D::OnAfterFrame), void (Component::*)()> ? 0 : Component::kLateStep));
  }
  ComponentT(const ComponentT& other) = default;

  std::shared_ptr<Component> Clone() const override {
    // Refs are remapped by address: the Component part must start the object.
    static_assert(std::is_polymorphic_v<D>);
    return std::make_shared<D>(static_cast<const D&>(*this));
  }
  TypeMark Kind() const override { return MarkOf<D>(); }
  bool IsKind(const void* kind) const override { return kind == Component::KindOf<D>() || Base::IsKind(kind); }
};

}  // namespace eng
