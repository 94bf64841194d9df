#include "platform/core/Operations.h"

#include <typeinfo>

#include "platform/core/Component.h"
#include "platform/core/Log.h"

namespace eng {

OperationRegistry& OperationRegistry::Global() {
  static OperationRegistry registry;
  return registry;
}

void OperationRegistry::Add(std::type_index type, std::string name, Fn fn) {
  tables_[type][std::move(name)] = std::move(fn);
}

void OperationRegistry::Inherit(std::type_index derived, std::type_index base) {
  auto it = tables_.find(base);
  auto& table = tables_[derived];
  if (it == tables_.end()) return;
  for (const auto& [name, fn] : it->second) table.emplace(name, fn);
}

const OperationRegistry::Fn* OperationRegistry::Find(std::type_index type, std::string_view name) const {
  auto it = tables_.find(type);
  if (it == tables_.end()) return nullptr;
  auto op = it->second.find(std::string(name));
  return op == it->second.end() ? nullptr : &op->second;
}

bool HasOperation(const Component& target, std::string_view name) {
  return OperationRegistry::Global().Find(typeid(target), name) != nullptr;
}

bool CallOperation(Component& target, std::string_view name) {
  const auto* fn = OperationRegistry::Global().Find(typeid(target), name);
  if (!fn) {
    Notice(std::string("no operation \"") + std::string(name) + "\" on " + typeid(target).name());
    return false;
  }
  (*fn)(target);
  return true;
}

std::unordered_map<std::type_index, int>& ExecutionOrder::Table() {
  static std::unordered_map<std::type_index, int> table;
  return table;
}

int ExecutionOrder::Of(std::type_index type) {
  auto it = Table().find(type);
  return it == Table().end() ? 0 : it->second;
}

}  // namespace eng
