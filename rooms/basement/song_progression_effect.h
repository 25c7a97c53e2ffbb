#pragma once
// The look of one song on the cave's star layer: its colours and the patterns the stars step
// through, a few bars each. The run-time fields are shared state of the loaded asset, kept from
// one use to the next.
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/math/color.h"
#include "engine/render/material.h"
#include "engine/scene/data_asset.h"

namespace zanthe {

struct BeatProgressionEffect {
  engine::AnimationCurve ambienceHueOffsetCurve;  // over 0..1
  engine::AnimationCurve effectCurve;             // over 0..1
  engine::Color32 targetColor{255, 255, 255, 255};
  float effectSpeed = 1.0f;
  int cyclesUntilNext = 4;  // four-beat cycles past which the next pattern comes
  int currentCycle = 0;

  template <class V>
  void Visit(V& v) {
    v("ambienceHueOffsetCurve", ambienceHueOffsetCurve);
    v("effectCurve", effectCurve);
    v("targetColor", targetColor);
    v("effectSpeed", effectSpeed);
    v("cyclesUntilNext", cyclesUntilNext);
  }
};

class SongProgressionEffectObject : public engine::DataAsset {
  ENGINE_OBJECT(SongProgressionEffectObject, engine::DataAsset)

 public:
  engine::Handle<engine::Material> effectMaterial;
  engine::Handle<engine::Material> effectMaterial02;
  float effectMaterial02AlphaMultiplier = 0.5f;
  float ambienceHueOffset = 0.0f;
  engine::Color32 startColor{255, 255, 255, 255};
  std::vector<BeatProgressionEffect> progressionEffectPatterns;

  engine::Color32 previousColor{255, 255, 255, 255};
  float colorLerpT = 0.0f;
  int currentEffectIndex = 0;

  template <class V>
  void Visit(V& v) {
    v("effectMaterial", effectMaterial);
    v("effectMaterial02", effectMaterial02);
    v("effectMaterial02AlphaMultiplier", effectMaterial02AlphaMultiplier);
    v("ambienceHueOffset", ambienceHueOffset);
    v("startColor", startColor);
    v("progressionEffectPatterns", progressionEffectPatterns);
  }

  // The pattern in play; none for a set without patterns.
  BeatProgressionEffect* currectEffectPattern();
  BeatProgressionEffect* FirstPattern();
  // To the next pattern, wrapping, with its cycle count back at 0.
  void Advance();
};

}  // namespace zanthe
