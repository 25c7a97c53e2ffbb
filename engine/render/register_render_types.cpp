/*
 * Binds the names written in scene and asset files to code: a component name to its class, an
 * asset type name to the function that parses its JSON.
 */
#include "engine/render/register_render_types.h"

#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_assets.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/component_registry.h"

namespace engine {

// The strings are part of the file format, so changing one stops existing files that use it from
// resolving.
void RegisterRenderTypes() {
  RegisterComponent<Camera>("Camera");
  RegisterComponent<MeshFilter>("MeshFilter");
  RegisterComponent<MeshRenderer>("MeshRenderer");
  RegisterComponent<SkinnedMeshRenderer>("SkinnedMeshRenderer");
  RegisterComponent<SpriteRenderer>("SpriteRenderer");
  RegisterComponent<SpriteMask>("SpriteMask");
  // Asset types register a parse function instead of a class.
  AssetDatabase::RegisterJsonType("Shader", ParseShaderAsset);
  AssetDatabase::RegisterJsonType("Material", ParseMaterialAsset);
  AssetDatabase::RegisterJsonType("Texture2D", ParseTextureAsset);
  AssetDatabase::RegisterJsonType("Sprite", ParseSpriteAsset);
  AssetDatabase::RegisterJsonType("Mesh", ParseMeshAsset);
}

}  // namespace engine
