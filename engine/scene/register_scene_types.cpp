/*
 * Registers the loader for template assets, which checks the outer shape of the JSON and wraps the
 * document in a Template.
 */
#include "engine/scene/register_scene_types.h"

#include "engine/platform/json.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/template_asset.h"

namespace engine {
namespace {

std::unique_ptr<Asset> ParseTemplate(const Json& json, AssetLoadContext& ctx, std::string* error) {
  for (auto it = json.begin(); it != json.end(); ++it) {
    if (it.key() != "type" && it.key() != "objects") return *error = ctx.Error(it.key(), "unknown field"), nullptr;
  }
  const Json* objects = json.contains("objects") ? &json["objects"] : nullptr;
  // SceneBuilder::BuildInstance takes the first root of the built template as the instance, so
  // zero or several roots are refused here.
  if (objects == nullptr || !objects->is_array() || objects->size() != 1) {
    return *error = ctx.Error("objects", "a template holds exactly one root object"), nullptr;
  }
  return std::make_unique<Template>(json);
}

}  // namespace

void RegisterSceneTypes() {
  AssetDatabase::RegisterJsonType("Template", ParseTemplate);
}

}  // namespace engine
