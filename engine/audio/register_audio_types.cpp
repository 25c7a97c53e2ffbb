/*
 * Enters the audio components, the loaders for clip files and the JSON mixer type into the
 * engine's registries.
 */
#include "engine/audio/register_audio_types.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/asset_prefetch.h"
#include "engine/scene/component_registry.h"

namespace engine {

void RegisterAudioTypes() {
  RegisterComponent<AudioSource>("AudioSource");
  RegisterComponent<AudioListener>("AudioListener");
  for (const char* ext : {".wav", ".ogg"}) {
    AssetDatabase::RegisterFileType(ext, [](const std::string& file, AssetLoadContext&, std::string* e) -> std::unique_ptr<Asset> {
      return AudioClip::Load(file, e);
    });
    RegisterAssetPrefetch(ext, [](const std::string& file) { AudioClip::DecodeAhead(file); });
  }
  AssetDatabase::RegisterJsonType("AudioMixer", [](const Json& j, AssetLoadContext& c, std::string* e) -> std::unique_ptr<Asset> {
    auto mixer = AudioMixer::FromJson(j, e);
    if (!mixer) return nullptr;
    // Groups are sub-assets: "mixer.json#music".
    for (auto& group : mixer->ReleaseGroups()) {
      // Copied before the call, because argument order is unspecified and the group might already
      // be moved from when its name is read.
      std::string id = group->name();
      // One group that cannot be added fails the whole load, and the mixer is destroyed on return.
      if (!c.AddSubAsset(std::move(id), std::move(group), e)) return nullptr;
    }
    return mixer;
  });
}

}  // namespace engine
