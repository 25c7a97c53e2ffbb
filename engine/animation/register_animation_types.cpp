/*
 * Enters two components in the component registry and two JSON asset types in the asset database,
 * each under the type name that data uses.
 */
#include "engine/animation/register_animation_types.h"

#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/component_registry.h"

namespace engine {

void RegisterAnimationTypes() {
  RegisterComponent<Animation>("Animation");
  RegisterComponent<Animator>("Animator");
  AssetDatabase::RegisterJsonType("AnimationClip", [](const Json& j, AssetLoadContext&, std::string* e) -> std::unique_ptr<Asset> {
    return AnimationClip::FromJson(j, e);
  });
  AssetDatabase::RegisterJsonType("AnimatorController", [](const Json& j, AssetLoadContext& c, std::string* e) -> std::unique_ptr<Asset> {
    // Clips named by the controller load through the same context, borrowed by reference, so this
    // callback must not outlive the load.
    return AnimatorController::FromJson(j, e, [&c](std::string_view path) { return c.Load<AnimationClip>(path, "clip", nullptr); });
  });
}

}  // namespace engine
