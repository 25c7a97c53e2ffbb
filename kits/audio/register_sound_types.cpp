/*
 * Ties each concrete sound class to the type name it goes by in scene and asset files, with assets
 * and components taking separate registry calls. A new sound type needs its own entry here. SABase
 * has none: its constructor is protected, so only its effect and loop subclasses can be made.
 */
#include "kits/audio/register_sound_types.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/data_asset_type.h"
#include "kits/audio/audio_hub.h"
#include "kits/audio/audio_marker_data.h"
#include "kits/audio/music_player.h"
#include "kits/audio/note_sequence.h"
#include "kits/audio/sa_effect.h"
#include "kits/audio/sa_loop.h"
#include "kits/audio/sa_source.h"
#include "kits/audio/simply_audio.h"

namespace zanthe {

void RegisterSoundTypes() {
  engine::RegisterDataAsset<SAEffect>("SAEffect");
  engine::RegisterDataAsset<SALoop>("SALoop");
  engine::RegisterDataAsset<AudioHub>("AudioHub");
  engine::RegisterDataAsset<SceneAudioHub>("SceneAudioHub");
  engine::RegisterComponent<SimplyAudio>("SimplyAudio");
  engine::RegisterComponent<SASource>("SASource");
  engine::RegisterComponent<MusicPlayer>("MusicPlayer");
  engine::RegisterDataAsset<AudioMarkerData>("AudioMarkerData");
  engine::RegisterDataAsset<NoteSequence>("NoteSequence");
}

}  // namespace zanthe
