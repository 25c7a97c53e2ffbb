/*
 * Gives a group of renderers their own material copies and pulses the tint with an added colour.
 * Setup swaps the copies in, AddColor starts the pulse, and Tick writes the tint until the curve
 * has run out.
 */
#include "effects/lighting_group.h"

#include "engine/base/time.h"
#include "engine/render/shader.h"
#include "framework/util/animation_curve_extensions.h"

namespace zanthe {

void LightingGroup::Setup() {
  _colorID = engine::Shader::PropertyToID("_TintColor");
  _materialCache.Destroy();
  bool first = true;
  for (const auto& h : renderers) {
    engine::Renderer* r = h.Get();
    if (r == nullptr) continue;
    engine::Material* copy = _materialCache.Get(r->sharedMaterial());
    if (copy == nullptr) continue;
    r->SetSharedMaterial(copy);
    // The first material copied supplies the base tint for the whole group.
    if (first) _lightingColor = copy->GetColor(_colorID);
    first = false;
  }
  _addColorAnimationDuration = AnimationCurveExtensions::Duration(addColorCurve);
}

void LightingGroup::Tick() {
  if (_addColorAnimationTime < 0.0f) return;
  _addColorAnimationTime += engine::Time::deltaTime();
  engine::Color tint = _lightingColor + addColorCurve.Evaluate(_addColorAnimationTime) * _addedColor;
  tint.a = _lightingColor.a;
  // A negative time marks the pulse as over, but the tint computed above is still written this
  // once.
  if (_addColorAnimationTime > _addColorAnimationDuration) _addColorAnimationTime = -1.0f;
  const int id = _colorID;
  _materialCache.ForEachMaterial([&](engine::Material* m) { m->SetColor(id, tint); });
}

void LightingGroup::Unsetup() { _materialCache.Destroy(); }

void LightingGroup::AddColor(const engine::Color& color) {
  _addedColor = color;
  _addColorAnimationTime = 0.0f;
}

}  // namespace zanthe
