#pragma once
// One particle system of a strength-based set, as authored.
#include "engine/math/animation_curve.h"
#include "engine/math/color.h"
#include "engine/object/game_object.h"
#include "engine/scene/template_asset.h"

namespace zanthe {

struct ParticleSystemConfiguration {
  engine::Handle<engine::Template> particleSystemPrefab;
  engine::Color customStartColor = engine::Color::White();
  float colorBlendAmount = 0.0f;  // how far the start colour goes toward customStartColor
  engine::AnimationCurve optionalEmissionRateCurve;  // used only when it has a key

  template <class V>
  void Visit(V& v) {
    v("particleSystemPrefab", particleSystemPrefab);
    v("customStartColor", customStartColor);
    v("colorBlendAmount", colorBlendAmount);
    v("optionalEmissionRateCurve", optionalEmissionRateCurve);
  }
};

}  // namespace zanthe
