/*
 * Ties each effect type to a text name, in one function with no state of its own. Scene behaviours
 * go through RegisterComponent and data assets through RegisterDataAsset, so a new type needs the
 * call that fits its base class.
 */
#include "effects/register_effects_types.h"

#include "effects/blend_shape_driver.h"
#include "effects/eye_config_scriptable_object.h"
#include "effects/fade_quad.h"
#include "effects/flash.h"
#include "effects/jiggle_bone.h"
#include "effects/mesh_follow_path.h"
#include "effects/monster.h"
#include "effects/monster_touch_relay.h"
#include "effects/particle_effect_group.h"
#include "effects/particles_hub.h"
#include "effects/populate_over_path.h"
#include "effects/render_settings.h"
#include "effects/shadow_manager.h"
#include "effects/simple_shadow.h"
#include "effects/trail_effect_group.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/data_asset_type.h"

namespace zanthe {

// The text is separate from the C++ class name: renaming a class must leave its text alone, or
// files that use the old name no longer match. ShadowManager::Shadow has no entry, since the
// manager builds those objects itself.
void RegisterEffectsTypes() {
  engine::RegisterComponent<ParticleEffectGroup>("ParticleEffectGroup");
  engine::RegisterComponent<TrailEffectGroup>("TrailEffectGroup");
  engine::RegisterDataAsset<ParticlesHub>("ParticlesHub");
  engine::RegisterComponent<ShadowManager>("ShadowManager");
  engine::RegisterComponent<SimpleShadow>("SimpleShadow");
  // Declared in simple_shadow.h beside SimpleShadow, just as the two render settings below share
  // one header.
  engine::RegisterComponent<ShadowOffsetCorrection>("ShadowOffsetCorrection");
  engine::RegisterComponent<Monster>("Monster");
  engine::RegisterComponent<MonsterTouchListener>("MonsterTouchListener");
  engine::RegisterComponent<BlendShapeDriver>("BlendShapeDriver");
  engine::RegisterDataAsset<EyeConfigScriptableObject>("EyeConfigScriptableObject");
  engine::RegisterComponent<JiggleBone>("JiggleBone");
  engine::RegisterComponent<Flash>("Flash");
  engine::RegisterComponent<FadeQuad>("FadeQuad");
  engine::RegisterComponent<SetSortingLayer>("SetSortingLayer");
  engine::RegisterComponent<SetRenderQueue>("SetRenderQueue");
  engine::RegisterComponent<PopulateOverPath>("PopulateOverPath");
  engine::RegisterComponent<MeshFollowPath>("MeshFollowPath");
}

}  // namespace zanthe
