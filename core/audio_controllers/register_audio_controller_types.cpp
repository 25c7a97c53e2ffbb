/*
 * Pairs three component classes with fixed name strings in the engine's component registry; the
 * strings are literals, so renaming a class in C++ leaves its registered name unchanged.
 */
#include "core/audio_controllers/register_audio_controller_types.h"

#include "core/audio_controllers/audio_controller.h"
#include "core/audio_controllers/particle_audio_controller.h"
#include "core/audio_controllers/particle_event_data_exporter.h"
#include "engine/scene/component_registry.h"

namespace zanthe {

void RegisterAudioControllerTypes() {
  engine::RegisterComponent<AudioController>("AudioController");
  engine::RegisterComponent<ParticleAudioController>("ParticleAudioController");
  engine::RegisterComponent<ParticleEventDataExporter>("ParticleEventDataExporter");
}

}  // namespace zanthe
