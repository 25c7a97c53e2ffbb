/*
 * Registers the engine's types by calling one function per module, from scene to UI. It keeps no
 * record of having run, so repeated calls rely on each module's function accepting repeats.
 */
#include "engine/register_engine_types.h"

#include "engine/animation/register_animation_types.h"
#include "engine/audio/register_audio_types.h"
#include "engine/particles/register_particle_types.h"
#include "engine/physics2d/register_physics2d_types.h"
#include "engine/physics3d/register_physics3d_types.h"
#include "engine/render/register_render_types.h"
#include "engine/scene/register_scene_types.h"
#include "engine/ui/register_ui_types.h"

namespace engine {

void RegisterEngineTypes() {
  RegisterSceneTypes();
  RegisterRenderTypes();
  RegisterPhysics2DTypes();
  RegisterPhysics3DTypes();
  RegisterAnimationTypes();
  RegisterParticleTypes();
  RegisterAudioTypes();
  RegisterUiTypes();
}

}  // namespace engine
