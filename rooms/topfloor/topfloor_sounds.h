#pragma once
// The top floor's sounds by their bank slot; each play is also written to the log by name, so
// that a run can be followed from its journal.
#include "kits/audio/audio_hub.h"
#include "kits/audio/audio_manager.h"
#include "rooms/topfloor/topfloor_audio_hubs.h"

namespace zanthe {

using TopFloorEffectSlot = engine::Handle<SAEffect> TopFloorAudioHub::*;
using TeaMachineEffectSlot = engine::Handle<SAEffect> TopFloorTeaMachineSoundFx::*;

void PlayTopFloorEffect(TopFloorEffectSlot slot, const char* name, float pan = 0.0f, float volume = 1.0f,
                        float pitch = 1.0f);
// The volume sentinel keeps the effect's own volume.
void PlayTeaMachineEffect(TeaMachineEffectSlot slot, const char* name, float pan = 0.0f,
                          float volume = AudioManager::kDefaultVolume, float pitch = AudioManager::kAssetPitch);
// Semitones as a pitch factor.
float NotePitch(int semitones);

}  // namespace zanthe
