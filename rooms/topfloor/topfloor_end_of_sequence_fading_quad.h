/*
 * Keeps a fade as two end colours, a current colour and a progress from 0 to 1, which Tick
 * advances after a fade method has reset it.
 */
#pragma once
// A full-screen colour quad of the ceremony: it fades between colours along its curve and is
// drawn only while its colour can be seen.
#include "engine/math/animation_curve.h"
#include "engine/math/color.h"
#include "engine/render/renderer.h"
#include "framework/behaviour/master_behaviour.h"

namespace zanthe {

class TopFloorEndOfSequenceFadingQuad : public MasterBehaviour {
  ENGINE_OBJECT(TopFloorEndOfSequenceFadingQuad, MasterBehaviour)

 public:
  static constexpr float DEFAULT_FADE_TIME = 1.0f;

  // The default runs straight from (0, 0) to (1, 1), so the colour changes evenly over time.
  engine::AnimationCurve fadeCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);

  template <class V>
  void Visit(V& v) {
    v("fadeCurve", fadeCurve);
  }

  void Setup() override;
  void Tick() override;

  void FadeToColor(const engine::Color& fadeColor, float fadeInTime);
  void FadeFromAndToColor(const engine::Color& fromColor, const engine::Color& toColor, float fadeInTime);
  void FadeOut(float fadeOutTime);
  void Show();
  void Hide();
  // Looks at elapsed progress, not at the colour, so a quad hidden in mid-fade still counts as
  // fading until its time has run out.
  bool IsFadingDone() const { return _fadeInPercentage >= 1.0f; }

  engine::Color currentColor() const { return _currentColor; }
  bool isRendererEnabled() const { return _isRendererEnabled; }

 private:
  void Write();
  void SetRendererEnabled(bool enabled);

  engine::Handle<engine::Renderer> _renderer;
  // Starts at 1 so that a quad which has not faded yet counts as done.
  float _fadeInPercentage = 1.0f;
  float _fadeTime = DEFAULT_FADE_TIME;
  engine::Color _currentColor{0, 0, 0, 0};
  engine::Color _startColor{0, 0, 0, 0};
  engine::Color _endColor{0, 0, 0, 0};
  bool _isRendererEnabled = false;
};

}  // namespace zanthe
