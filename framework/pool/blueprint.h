#pragma once
// Blueprints: editor-made data assets identified by an integer, gathered in a hub asset and
// looked up by that identifier.
#include <string>
#include <utility>
#include <vector>

#include "engine/base/object.h"

namespace zanthe {

class IAutomaticBlueprint {
 public:
  virtual ~IAutomaticBlueprint() = default;
  virtual int GetBlueprintID() const = 0;
};

// The base of blueprint data assets; no fields of its own. The asset's name is the object's.
class Blueprint : public engine::Object {
  ENGINE_OBJECT(Blueprint, engine::Object)

 public:
  explicit Blueprint(std::string name = {}) : engine::Object(std::move(name)) {}
};

// Marker of hubs.
class IAutomaticBlueprintHub {
 public:
  virtual ~IAutomaticBlueprintHub() = default;
};

template <class T>
class BlueprintHub : public engine::Object, public IAutomaticBlueprintHub {
  ENGINE_OBJECT(BlueprintHub, engine::Object)

 public:
  // The first blueprint in list order that is still present and has this id, or null.
  T* IDToBlueprint(int id) const {
    for (const engine::Handle<T>& handle : _blueprints) {
      T* blueprint = handle.Get();
      if (blueprint != nullptr && blueprint->GetBlueprintID() == id) return blueprint;
    }
    return nullptr;
  }
  const std::vector<engine::Handle<T>>& GetBlueprints() const { return _blueprints; }
  void AddBlueprint(T* blueprint) { _blueprints.emplace_back(blueprint); }

  // Where the editor tooling finds the blueprints and the hub; nothing loads by them at run time.
  virtual std::string GetBlueprintPath() const = 0;
  virtual std::string GetHubPath() const = 0;

  template <class V>
  void Visit(V& v) {
    v("_blueprints", _blueprints);
  }

 protected:
  explicit BlueprintHub(std::string name = {}) : engine::Object(std::move(name)) {}

  std::vector<engine::Handle<T>> _blueprints;
};

}  // namespace zanthe
