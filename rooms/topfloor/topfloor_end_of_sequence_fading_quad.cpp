/*
 * Blends a quad's material colour from a start to an end colour over a set time. The fade methods
 * set the two ends and reset the progress, and Tick then moves the progress, works out the colour
 * and switches the renderer by its alpha. Setup must come first, as it finds the renderer.
 */
#include "rooms/topfloor/topfloor_end_of_sequence_fading_quad.h"

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/object/game_object.h"
#include "engine/render/material.h"

namespace zanthe {

namespace {
constexpr const char* kColor = "_Color";
}

void TopFloorEndOfSequenceFadingQuad::Setup() {
  _renderer = gameObject()->GetComponent<engine::Renderer>();
  SetRendererEnabled(false);
  engine::Renderer* renderer = _renderer.Get();
  const engine::Material* material = renderer != nullptr ? renderer->material() : nullptr;
  if (material != nullptr) _currentColor = material->GetColor(engine::Shader::PropertyToID(kColor));
  // With both ends equal, Tick keeps producing this colour until a fade is requested.
  _startColor = _endColor = _currentColor;
  _fadeTime = DEFAULT_FADE_TIME;
}

void TopFloorEndOfSequenceFadingQuad::SetRendererEnabled(bool enabled) {
  _isRendererEnabled = enabled;
  if (engine::Renderer* renderer = _renderer.Get()) renderer->SetEnabled(enabled);
}

void TopFloorEndOfSequenceFadingQuad::Write() {
  engine::Renderer* renderer = _renderer.Get();
  engine::Material* material = renderer != nullptr ? renderer->material() : nullptr;
  if (material != nullptr) material->SetColor(kColor, _currentColor);
}

void TopFloorEndOfSequenceFadingQuad::FadeToColor(const engine::Color& fadeColor, float fadeInTime) {
  _fadeInPercentage = 0.0f;
  _fadeTime = fadeInTime;
  engine::Color clear = fadeColor;
  clear.a = 0.0f;
  // An invisible quad starts from the target's own hue. Fading from hidden black to opaque red
  // passes through (1, 0, 0, 0.5) halfway on a linear curve, not a dark (0.5, 0, 0, 0.5).
  _startColor = _currentColor.a > 0.0f ? _currentColor : clear;
  _endColor = fadeColor;
}

void TopFloorEndOfSequenceFadingQuad::FadeFromAndToColor(const engine::Color& fromColor, const engine::Color& toColor,
                                                         float fadeInTime) {
  _fadeInPercentage = 0.0f;
  _startColor = _currentColor = fromColor;
  _endColor = toColor;
  _fadeTime = fadeInTime;
  // Written at once rather than on the next Tick, so the old colour is not drawn in between.
  Write();
  SetRendererEnabled(_currentColor.a > 0.0f);
}

void TopFloorEndOfSequenceFadingQuad::FadeOut(float fadeOutTime) {
  engine::Color clear = _currentColor;
  clear.a = 0.0f;
  FadeToColor(clear, fadeOutTime);
}

void TopFloorEndOfSequenceFadingQuad::Show() { SetRendererEnabled(true); }

void TopFloorEndOfSequenceFadingQuad::Hide() {
  // Clearing both ends as well keeps the next Tick from blending the quad back into view.
  _currentColor = _startColor = _endColor = engine::Color{0, 0, 0, 0};
  Write();
  SetRendererEnabled(false);
}

void TopFloorEndOfSequenceFadingQuad::Tick() {
  // A fade of no length is done at once.
  const float step = _fadeTime > 0.0f ? engine::Time::deltaTime() / _fadeTime : 1.0f;
  // With a 4 second fade and a 0.02 second frame the step is 0.005, so the fade takes about 200
  // ticks.
  _fadeInPercentage = engine::Mathf::Clamp01(_fadeInPercentage + step);
  _currentColor = engine::Color::Lerp(_startColor, _endColor, fadeCurve.Evaluate(_fadeInPercentage));
  SetRendererEnabled(_currentColor.a > 0.0f);
  if (_isRendererEnabled) Write();
}

}  // namespace zanthe
