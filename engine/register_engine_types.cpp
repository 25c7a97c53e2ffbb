#include "engine/register_engine_types.h"

#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/particles/line_renderer.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_renderer.h"
#include "engine/particles/trail_renderer.h"
#include "engine/physics2d/register_types.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_types.h"
#include "engine/ui/register_ui_types.h"

namespace engine {
namespace {

void RegisterAnimationTypes() {
  RegisterComponent<Animation>("Animation");
  RegisterComponent<Animator>("Animator");
  AssetDatabase::RegisterJsonType("AnimationClip", [](const Json& j, AssetLoadContext&, std::string* e) -> std::unique_ptr<Asset> {
    return AnimationClip::FromJson(j, e);
  });
  AssetDatabase::RegisterJsonType("AnimatorController", [](const Json& j, AssetLoadContext& c, std::string* e) -> std::unique_ptr<Asset> {
    return AnimatorController::FromJson(j, e, [&c](std::string_view path) { return c.Load<AnimationClip>(path, "clip", nullptr); });
  });
}

void RegisterParticleTypes() {
  RegisterComponent<ParticleSystem>("ParticleSystem");
  RegisterComponent<ParticleSystemRenderer>("ParticleSystemRenderer");
  RegisterComponent<TrailRenderer>("TrailRenderer");
  RegisterComponent<LineRenderer>("LineRenderer");
}

void RegisterAudioTypes() {
  RegisterComponent<AudioSource>("AudioSource");
  RegisterComponent<AudioListener>("AudioListener");
  for (const char* ext : {".wav", ".ogg"}) {
    AssetDatabase::RegisterFileType(ext, [](const std::string& file, AssetLoadContext&, std::string* e) -> std::unique_ptr<Asset> {
      return AudioClip::Load(file, e);
    });
  }
  AssetDatabase::RegisterJsonType("AudioMixer", [](const Json& j, AssetLoadContext& c, std::string* e) -> std::unique_ptr<Asset> {
    auto mixer = AudioMixer::FromJson(j, e);
    if (!mixer) return nullptr;
    // Groups are sub-assets: "mixer.json#music".
    for (auto& group : mixer->ReleaseGroups()) {
      std::string id = group->name();
      if (!c.AddSubAsset(std::move(id), std::move(group), e)) return nullptr;
    }
    return mixer;
  });
}

}  // namespace

void RegisterEngineTypes() {
  RegisterSceneTypes();
  RegisterPhysicsTypes();
  RegisterAnimationTypes();
  RegisterParticleTypes();
  RegisterAudioTypes();
  RegisterUiTypes();
}

}  // namespace engine
