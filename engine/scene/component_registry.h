#pragma once
// Component types the scene files can name. Each registers once, by a call (no static
// initialisers): RegisterComponent<BoxCollider>("BoxCollider"). Registering a name again
// replaces the entry only when it is for the same class (so registration is idempotent).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/behaviour.h"
#include "engine/object/game_object.h"
#include "engine/scene/field_copy.h"
#include "engine/scene/field_reader.h"

namespace engine {

struct ComponentType {
  std::string name;
  const TypeInfo* type = nullptr;
  std::function<Component*(GameObject&)> add;
  // Reads the fields from `json` (keys "type", "id" and "enabled" are the loader's).
  std::function<void(Component&, const Json&, FieldReadContext&, std::string_view scope)> read;
  std::function<void(const Component& from, Component& to)> copy;
  std::function<void(Component&, const RemapTable&)> remap;
};

class ComponentRegistry {
 public:
  // False (and an error logged) when the name is taken by another class.
  static bool Register(ComponentType type);
  static const ComponentType* Find(std::string_view name);
  // The entry for exactly this run-time type.
  static const ComponentType* Find(const TypeInfo& type);
  static std::vector<std::string> Names();
};

template <class T>
bool RegisterComponent(std::string name) {
  ComponentType t;
  t.name = std::move(name);
  t.type = &T::StaticType();
  t.add = [](GameObject& g) -> Component* { return g.AddComponent<T>(); };
  t.read = [](Component& c, const Json& json, FieldReadContext& ctx, std::string_view scope) {
    ReadFields(json, static_cast<T&>(c), ctx, scope, {"type", "id", "enabled"});
  };
  t.copy = [](const Component& from, Component& to) {
    if constexpr (requires(T& x, detail::FieldCollector& v) { x.Visit(v); }) {
      CopyFields(static_cast<const T&>(from), static_cast<T&>(to));
    }
  };
  t.remap = [](Component& c, const RemapTable& table) {
    if constexpr (requires(T& x, ReferenceRemapper& v) { x.Visit(v); }) {
      ReferenceRemapper remapper(table);
      static_cast<T&>(c).Visit(remapper);
    }
  };
  return ComponentRegistry::Register(std::move(t));
}

}  // namespace engine
