// Operations that delayed calls and animation events reach by name. Each
// component type lists the operations it exposes in a static
// `RegisterOperations(OperationTable<T>&)`; a derived type inherits the table
// of its base. An unknown name writes one log line and does nothing.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/TypeMark.h"

namespace eng {

class Component;

class OperationRegistry {
 public:
  using Fn = std::function<void(Component&)>;
  static OperationRegistry& Global();

  void Add(TypeMark type, std::string name, Fn fn);
  void Inherit(TypeMark derived, TypeMark base);
  const Fn* Find(TypeMark type, std::string_view name) const;
  bool Has(TypeMark type) const { return tables_.count(type) != 0; }

 private:
  std::unordered_map<TypeMark, std::unordered_map<std::string, Fn>> tables_;
};

template <class T>
class OperationTable {
 public:
  void Add(std::string name, void (T::*fn)()) {
    OperationRegistry::Global().Add(MarkOf<T>(), std::move(name), [fn](Component& c) { (static_cast<T&>(c).*fn)(); });
  }
};

// Calls operation `name` on `target`; logs one line when its type has none.
bool CallOperation(Component& target, std::string_view name);
// True when the dynamic type of `target` exposes `name`.
bool HasOperation(const Component& target, std::string_view name);

// Execution priority per component type: lower starts and steps first.
// Part of the authored scene; unset types run at 0.
class ExecutionOrder {
 public:
  template <class T>
  static void Set(int priority) {
    Table()[MarkOf<T>()] = priority;
  }
  static int Of(TypeMark type);
  static void Clear() { Table().clear(); }

 private:
  static std::unordered_map<TypeMark, int>& Table();
};

}  // namespace eng
