// Operations that delayed calls and animation events reach by name. Each
// component type lists the operations it exposes in a static
// `RegisterOperations(OperationTable<T>&)`; a derived type inherits the table
// of its base. An unknown name writes one log line and does nothing.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace eng {

class Component;

class OperationRegistry {
 public:
  using Fn = std::function<void(Component&)>;
  static OperationRegistry& Global();

  void Add(std::type_index type, std::string name, Fn fn);
  void Inherit(std::type_index derived, std::type_index base);
  const Fn* Find(std::type_index type, std::string_view name) const;
  bool Has(std::type_index type) const { return tables_.count(type) != 0; }

 private:
  std::unordered_map<std::type_index, std::unordered_map<std::string, Fn>> tables_;
};

template <class T>
class OperationTable {
 public:
  void Add(std::string name, void (T::*fn)()) {
    OperationRegistry::Global().Add(typeid(T), std::move(name), [fn](Component& c) { (static_cast<T&>(c).*fn)(); });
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
    Table()[typeid(T)] = priority;
  }
  static int Of(std::type_index type);
  static void Clear() { Table().clear(); }

 private:
  static std::unordered_map<std::type_index, int>& Table();
};

}  // namespace eng
