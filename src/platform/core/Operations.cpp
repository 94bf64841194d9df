/*
 * Holds the process-wide tables that map a component type and a name to a callable, and a type to
 * its execution priority. CallOperation and HasOperation look up the target's own Kind, so
 * inherited operations are found only if Inherit has copied them into that type's table.
 */
#include "platform/core/Operations.h"

#if defined(__cpp_rtti)
#include <typeinfo>
#endif

#include "platform/core/Component.h"
#include "platform/core/Log.h"

namespace eng {

OperationRegistry& OperationRegistry::Global() {
  static OperationRegistry registry;
  return registry;
}

void OperationRegistry::Add(TypeMark type, std::string name, Fn fn) { tables_[type][std::move(name)] = std::move(fn); }

void OperationRegistry::Inherit(TypeMark derived, TypeMark base) {
  auto it = tables_.find(base);
  auto& table = tables_[derived];
  if (it == tables_.end()) return;
  // emplace leaves names the derived type already has, so its own version wins. These are copies:
  // an operation added to the base later does not reach the derived type.
  for (const auto& [name, fn] : it->second) table.emplace(name, fn);
}

const OperationRegistry::Fn* OperationRegistry::Find(TypeMark type, std::string_view name) const {
  auto it = tables_.find(type);
  if (it == tables_.end()) return nullptr;
  auto op = it->second.find(std::string(name));
  return op == it->second.end() ? nullptr : &op->second;
}

bool HasOperation(const Component& target, std::string_view name) {
  return OperationRegistry::Global().Find(target.Kind(), name) != nullptr;
}

bool CallOperation(Component& target, std::string_view name) {
  const auto* fn = OperationRegistry::Global().Find(target.Kind(), name);
  if (!fn) {
#if defined(__cpp_rtti)
    const char* type = typeid(target).name();
#else
    const char* type = "a component";  // the browser build keeps no type names
#endif
    Notice(std::string("no operation \"") + std::string(name) + "\" on " + type);
    return false;
  }
  (*fn)(target);
  return true;
}

std::unordered_map<TypeMark, int>& ExecutionOrder::Table() {
  static std::unordered_map<TypeMark, int> table;
  return table;
}

// Looks up without inserting, so asking about an unset type leaves the table unchanged.
int ExecutionOrder::Of(TypeMark type) {
  auto it = Table().find(type);
  return it == Table().end() ? 0 : it->second;
}

}  // namespace eng
