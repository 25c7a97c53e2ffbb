/*
 * Keeps the state of one colour fade and offers the calls that start, skip or query it. The timed
 * calls return a length the caller can wait for, while the Now calls act at once. Drawing and
 * fading are tracked separately, because a finished fade can leave the quad on screen.
 */
#pragma once
// A full-screen quad drawn after its camera renders, whose colour fades to cover ("Out") or
// uncover ("In") the picture.
#include <memory>

#include "engine/base/event.h"
#include "engine/loop/routine.h"
#include "engine/math/animation_curve.h"
#include "engine/math/color.h"
#include "engine/object/behaviour.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"

namespace zanthe {

class FadeQuad : public engine::Behaviour {
  ENGINE_OBJECT(FadeQuad, engine::Behaviour)

 public:
  engine::AnimationCurve fadeCurve;
  engine::Color loadingColor;
  engine::Handle<engine::Material> material;

  template <class V>
  void Visit(V& v) {
    v("fadeCurve", fadeCurve);
    v("loadingColor", loadingColor);
    v("material", material);
  }

  // Gives the quad whose Awake ran last, since each Awake overwrites the handle.
  static FadeQuad* Instance() { return instance_.Get(); }

  float FadeInWhite(bool stopDrawAfterFade);
  float FadeOutWhite(bool stopDrawAfterFade);
  float FadeInColor(const engine::Color& color, bool stopDrawAfterFade);
  float FadeOutColor(const engine::Color& color, bool stopDrawAfterFade, bool fromCurrentColor);
  float FadeInLoading(bool stopDrawAfterFade);
  float FadeOutLoading(bool stopDrawAfterFade);
  // Runs for a fifth of `duration` and returns `duration`.
  float FadeOutLoading(float duration, bool stopDrawAfterFade);
  void FadeOutWhiteNow(bool stopDrawAfterFade);
  void FadeOutColorNow(const engine::Color& color, bool stopDrawAfterFade);
  // Only the drawing stops; the material keeps its colour, so GetFadeValue still reports the last
  // alpha.
  void FadeInNow() { _draw = false; }
  // Reads 0 without a material, because GetCurrentColor then gives transparent black.
  float GetFadeValue() const { return GetCurrentColor().a; }
  engine::Color GetCurrentColor() const;
  float FadeOutDuration() const { return _fadeOutDuration; }
  bool IsFading() const { return _isFading; }
  bool drawing() const { return _draw; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  float StartFade(const engine::Color& from, const engine::Color& to, float duration, bool stopDrawAfterFade);
  engine::Routine Fade(engine::Color from, engine::Color to, float duration, bool stopDrawAfterFade);
  void SetColor(const engine::Color& c);
  void OnPostRender(engine::Camera& camera);

  static inline engine::Handle<FadeQuad> instance_;
  // Owns the copy that `material` points to after Awake, so it has to last as long as the quad
  // draws.
  std::unique_ptr<engine::Material> ownMaterial_;
  float _fadeInDuration = 0.82f;
  float _fadeOutDuration = 0.82f;
  // Starts true, so the quad shows its material's colour even before a fade is asked for.
  bool _draw = true;
  engine::Handle<engine::Camera> _camera;
  bool _isFading = false;
  engine::RoutineHandle fade_;
  engine::Subscription postRender_;
};

}  // namespace zanthe
