/*
 * Keeps the component types in one list, searched in order by name or by run-time type. A new name
 * is appended; a known name with the same type is replaced in place.
 */
#include "engine/scene/component_registry.h"

#include "engine/base/log.h"

namespace engine {
namespace {

std::vector<ComponentType>& Types() {
  // Never freed, so the list stays usable while other static objects are destroyed at exit.
  static auto* types = new std::vector<ComponentType>;
  return *types;
}

}  // namespace

bool ComponentRegistry::Register(ComponentType type) {
  for (ComponentType& existing : Types()) {
    if (existing.name != type.name) continue;
    if (existing.type != type.type) {
      Debug::LogError("Component name '" + type.name + "' is already registered for " + existing.type->name());
      return false;
    }
    existing = std::move(type);
    return true;
  }
  Types().push_back(std::move(type));
  return true;
}

// The result points into the list, so do not keep it across a Register that adds a name.
const ComponentType* ComponentRegistry::Find(std::string_view name) {
  for (const ComponentType& t : Types()) {
    if (t.name == name) return &t;
  }
  return nullptr;
}

const ComponentType* ComponentRegistry::Find(const TypeInfo& type) {
  for (const ComponentType& t : Types()) {
    if (t.type == &type) return &t;
  }
  return nullptr;
}

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> names;
  for (const ComponentType& t : Types()) names.push_back(t.name);
  return names;
}

}  // namespace engine
