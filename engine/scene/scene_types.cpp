/*
 * Ties the type names written in scene and asset files to C++ classes. RegisterSceneTypes
 * registers the components, has the render module add its asset types, and gives the asset
 * database ParseTemplate as the parser for "Template" documents. The strings are part of the file
 * format: changing one breaks the files that use it.
 */
#include "engine/scene/scene_types.h"

#include "engine/physics3d/box_collider.h"
#include "engine/physics3d/capsule_collider.h"
#include "engine/physics3d/mesh_collider.h"
#include "engine/physics3d/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_assets.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/template_asset.h"

namespace engine {
namespace {

// Checks only the outer shape, not the contents of the root object. On failure it returns null
// with *error set; the comma expressions do both in one statement.
std::unique_ptr<Asset> ParseTemplate(const Json& json, AssetLoadContext& ctx, std::string* error) {
  // Unknown keys are errors, so a misspelled field is reported instead of being ignored.
  for (auto it = json.begin(); it != json.end(); ++it) {
    if (it.key() != "type" && it.key() != "objects") return *error = ctx.Error(it.key(), "unknown field"), nullptr;
  }
  const Json* objects = json.contains("objects") ? &json["objects"] : nullptr;
  if (objects == nullptr || !objects->is_array() || objects->size() != 1) {
    return *error = ctx.Error("objects", "a template holds exactly one root object"), nullptr;
  }
  // The constructor takes its document by value, so the template owns a copy and does not depend
  // on the caller's JSON.
  return std::make_unique<Template>(json);
}

}  // namespace

void RegisterSceneTypes() {
  RegisterComponent<Camera>("Camera");
  RegisterComponent<MeshFilter>("MeshFilter");
  RegisterComponent<MeshRenderer>("MeshRenderer");
  RegisterComponent<SkinnedMeshRenderer>("SkinnedMeshRenderer");
  RegisterComponent<SpriteRenderer>("SpriteRenderer");
  RegisterComponent<BoxCollider>("BoxCollider");
  RegisterComponent<SphereCollider>("SphereCollider");
  RegisterComponent<CapsuleCollider>("CapsuleCollider");
  RegisterComponent<MeshCollider>("MeshCollider");
  RegisterRenderAssetTypes();
  AssetDatabase::RegisterJsonType("Template", ParseTemplate);
}

}  // namespace engine
