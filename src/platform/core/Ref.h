// Weak references between objects and components. A Ref reads as empty once
// its target is destroyed, so nothing keeps a dangling pointer across frames.
//
// Copying a subtree (Duplicate) remaps references that point inside the
// subtree to the copies: while a copy is being made, every Ref that gets
// copy-constructed registers itself, and once the whole subtree exists the
// registered Refs are pointed at the copies of their targets.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace eng {

class Node;
class Component;

// Originals to copies, filled while a subtree is copied, by address. A
// component's address is the address of its Component part (components use
// single inheritance), so a Ref can be remapped without knowing its type.
struct CloneMap {
  std::unordered_map<const void*, std::shared_ptr<void>> targets;
};

namespace detail {
struct RefFixup {
  void* ref;
  void (*remap)(void* ref, const CloneMap& map);
};
// Non-null only while a subtree copy is in progress on this thread.
extern constinit thread_local std::vector<RefFixup>* tlsRefFixups;
bool IsDestroyed(const Node* object);
bool IsDestroyed(const Component* component);
}  // namespace detail

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const std::shared_ptr<T>& target) : weak_(target), raw_(target.get()) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : weak_(other.weak_), raw_(other.raw_) {
    Register();
  }
  // From a live object or component (anything that can hand out a shared_ptr).
  Ref(T* target) {
    if (target) {
      auto shared = target->shared_from_this();
      weak_ = std::static_pointer_cast<T>(shared);
      raw_ = target;
    }
  }
  Ref(T& target) : Ref(&target) {}

  Ref(const Ref& other) : weak_(other.weak_), raw_(other.raw_) { Register(); }
  Ref& operator=(const Ref& other) = default;
  Ref(Ref&&) noexcept = default;
  Ref& operator=(Ref&&) noexcept = default;

  // The target, or nullptr once it is destroyed (or was never set).
  T* get() const {
    if (!raw_ || weak_.expired() || detail::IsDestroyed(raw_)) return nullptr;
    return raw_;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  // Whether both name the same target through the same ownership, so that
  // get() gives one answer for the two: one look-up then does for both.
  bool SameAs(const Ref& other) const {
    return raw_ == other.raw_ && !weak_.owner_before(other.weak_) && !other.weak_.owner_before(weak_);
  }
  void reset() {
    weak_.reset();
    raw_ = nullptr;
  }

 private:
  template <class U>
  friend class Ref;

  void Register() {
    if (detail::tlsRefFixups && raw_) detail::tlsRefFixups->push_back({this, &Remap});
  }
  static void Remap(void* self, const CloneMap& map) {
    auto* ref = static_cast<Ref*>(self);
    auto it = map.targets.find(static_cast<const void*>(ref->raw_));
    if (it == map.targets.end()) return;
    auto typed = std::static_pointer_cast<T>(it->second);
    ref->weak_ = typed;
    ref->raw_ = typed.get();
  }

  std::weak_ptr<T> weak_;
  T* raw_ = nullptr;
};

}  // namespace eng
