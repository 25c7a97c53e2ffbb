#pragma once
// Builds objects from a scene or template document, held inactive until Activate().
//
// Document: {"type": "Scene" | "Template", "objects": [object, ...]} (a template has exactly
// one root). Object:
//   "id"          file-local number that references use (unique in the file)
//   "name", "active" (default true), "layer" (0..31 or a layer name), "tag"
//   "position", "rotation" (quaternion or {"euler": [...]}), "scale"   local pose
//   "components"  [{"type": "RegisteredName", "id": n, "enabled": bool, <fields>...}, ...]
//   "children"    [object, ...] in sibling order
// or a template instance:
//   "template"    asset path of a Template; with optional "id", "name", "active", "layer",
//                 "tag", pose keys (replacing the template root's), and
//   "overrides"   [{"object": template-local id, "component": "Name", "index": n,
//                   "fields": {...}}, or {"object": id, "name"/"active"/"layer"/"tag"/pose}]
//                 whose references resolve among this file's objects.
// Every failure is collected with file, object and field; Build returns false on any.
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/platform/json_fwd.h"
#include "engine/scene/field_reader.h"

namespace engine {

class Transform;

class SceneBuilder {
 public:
  explicit SceneBuilder(std::string file);
  ~SceneBuilder();
  SceneBuilder(const SceneBuilder&) = delete;
  SceneBuilder& operator=(const SceneBuilder&) = delete;

  // Builds the document's objects under parent (null: roots of the active scene). On failure
  // everything built is destroyed again (no callbacks ran) and false is returned.
  bool Build(const Json& document, Transform* parent = nullptr);
  // Wakes the built objects (execution order, then file order).
  void Activate();

  const std::vector<GameObject*>& roots() const { return roots_; }
  // The first error (file, object, field, reason), and all of them.
  std::string error() const { return ctx_.firstError(); }
  const std::vector<std::string>& errors() const { return ctx_.errors(); }
  // The object or component a file id names, after a successful Build.
  Object* FindById(std::int64_t id) const;

 private:
  struct Held {
    GameObject* root;
    bool active;
  };

  enum class HeaderMode { Object, InstanceRoot, Override };

  GameObject* BuildObject(const Json& object, Transform* parent, const std::string& parentPath, bool isRoot);
  GameObject* BuildInstance(const Json& object, Transform* parent, const std::string& parentPath, bool isRoot);
  bool ReadObjectHeader(const Json& object, GameObject& g, const std::string& scope, HeaderMode mode);
  void BuildComponents(const Json& list, GameObject& g, const std::string& scope);
  void ApplyOverrides(const Json& list, SceneBuilder& inner, GameObject* root, bool& rootActive,
                      const std::string& scope);
  void ClaimId(const Json& object, Object* target, const std::string& scope);
  void ResolveReferences();
  Object* ResolveOne(const PendingReference& ref, std::string* why) const;
  void DestroyBuilt();

  FieldReadContext ctx_;
  std::unordered_map<std::int64_t, Object*> ids_;
  std::vector<Held> held_;
  std::vector<GameObject*> roots_;
  int depth_ = 0;
};

}  // namespace engine
