/*
 * Holds one group's settings and the state of its colour pulse. The visited fields say which
 * renderers belong to the group and how the added colour runs, while the private ones are filled
 * by Setup and AddColor. The pulse has no flag of its own; its clock doubles as one.
 */
#pragma once
// A tinted group of renderers: they get this group's copies of their materials, whose tint can
// take a curve-timed added colour.
#include <string>
#include <vector>

#include "effects/material_cache.h"
#include "engine/base/text.h"
#include "engine/math/animation_curve.h"
#include "engine/math/color.h"
#include "engine/render/renderer.h"
#include "framework/behaviour/master_behaviour.h"

namespace zanthe {

enum class LightingGroupEnum : int { None = 0, Table = 1, ThrowingArea = 2 };
ENGINE_ENUM_NAMES(LightingGroupEnum, {LightingGroupEnum::None, "None"}, {LightingGroupEnum::Table, "Table"},
                  {LightingGroupEnum::ThrowingArea, "ThrowingArea"})

class LightingGroup : public SubComponent {
 public:
  LightingGroupEnum lightingGroupEnum = LightingGroupEnum::None;
  std::string mainParentName;
  std::vector<engine::Handle<engine::Renderer>> renderers;
  engine::AnimationCurve addColorCurve;

  template <class V>
  void Visit(V& v) {
    v("lightingGroupEnum", lightingGroupEnum);
    v("mainParentName", mainParentName);
    v("renderers", renderers);
    v("addColorCurve", addColorCurve);
  }

  void Setup() override;
  void Tick() override;
  void Unsetup() override;
  void AddColor(const engine::Color& color);

  const MaterialCache& materialCache() const { return _materialCache; }
  bool animatingColor() const { return _addColorAnimationTime >= 0.0f; }

 private:
  // Owns the copies the renderers use, so they last only until Unsetup or the next Setup.
  MaterialCache _materialCache;
  engine::Color _lightingColor;
  engine::Color _addedColor;
  int _colorID = 0;
  // Seconds into the pulse; below 0 none is running.
  float _addColorAnimationTime = -1.0f;
  float _addColorAnimationDuration = 0.0f;
};

}  // namespace zanthe
