/*
 * Registers four data assets and two components under their class names; files refer to a type by
 * that string, so changing one breaks the files that use it.
 */
#include "audio/register_sound_types.h"

#include "audio/audio_hub.h"
#include "audio/sa_effect.h"
#include "audio/sa_loop.h"
#include "audio/sa_source.h"
#include "audio/simply_audio.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/data_asset.h"

namespace zanthe {

void RegisterSoundTypes() {
  engine::RegisterDataAsset<SAEffect>("SAEffect");
  engine::RegisterDataAsset<SALoop>("SALoop");
  engine::RegisterDataAsset<AudioHub>("AudioHub");
  engine::RegisterDataAsset<SceneAudioHub>("SceneAudioHub");
  engine::RegisterComponent<SimplyAudio>("SimplyAudio");
  engine::RegisterComponent<SASource>("SASource");
}

}  // namespace zanthe
