/*
 * Gives the ropes one cloth material in Setup, then writes its scroll offset each frame and passes
 * on floats set by others, such as the pattern fades.
 */
#include "rooms/topfloor/topfloor_monster_renderer.h"

#include <cmath>

#include "engine/base/time.h"
#include "engine/render/shader.h"
#include "rooms/topfloor/topfloor_monster.h"

namespace zanthe {

void TopFloorMonsterRenderer::Setup() {
  _uvOffsetId = engine::Shader::PropertyToID("_UVOffset");
  _timeSpeed = 0.25f;
  for (const engine::Handle<engine::Renderer>& handle : mainRopeRenderers) {
    engine::Renderer* rope = handle.Get();
    if (rope == nullptr) continue;
    // The first live rope supplies the material, and the live ropes, that one included, are then
    // set to it.
    if (_mainClothMaterial.Get() == nullptr) _mainClothMaterial = rope->material();
    rope->SetSharedMaterial(_mainClothMaterial.Get());
  }
}

void TopFloorMonsterRenderer::Tick() {
  _time += engine::Time::deltaTime() * _timeSpeed;
  // fmod keeps the offset below 1: after 5 seconds _time is 1.25 and the offset 0.25.
  SetClothFloat(_uvOffsetId, std::fmod(_time, 1.0f));
}

void TopFloorMonsterRenderer::SetClothFloat(int id, float value) {
  if (engine::Material* cloth = _mainClothMaterial.Get()) cloth->SetFloat(id, value);
}

}  // namespace zanthe
