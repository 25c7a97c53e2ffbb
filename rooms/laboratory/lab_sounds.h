#pragma once
// What the laboratory tells the log, and its sounds. PlayLabEffect plays a slot of the laboratory's sound bank at the centre, and notes it in the log; nothing
// when the scene has no laboratory bank or the slot is empty.
#include <string>

#include "engine/math/color.h"
#include "kits/audio/audio_manager.h"
#include "rooms/laboratory/lab_audio_hub.h"

namespace zanthe {

using LabEffectSlot = engine::Handle<SAEffect> LabAudioHub::*;

// The slot's effect; none without the bank or the sound.
SAEffect* LabEffect(LabEffectSlot slot);
// "#RRGGBB", for the log.
std::string ColorText(const engine::Color& color);
// `name` is the slot's name, for the log.
using LabLoopSlot = engine::Handle<SALoop> LabAudioHub::*;
// Keeps a loop of the laboratory's bank alive for this frame; the handle to pass next frame.
SASourceHandle KeepLabLoop(LabLoopSlot slot, const SASourceHandle& source, float pan, float volume, float pitch);

void PlayLabEffect(LabEffectSlot slot, const char* name, float volume = AudioManager::kDefaultVolume,
                   float pitch = AudioManager::kAssetPitch);

}  // namespace zanthe
