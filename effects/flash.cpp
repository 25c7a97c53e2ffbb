/*
 * Plays flashes by running an overlay material's colour along a curve. Start finds the renderer
 * and its material and picks the first pause. Update then either advances the running flash or
 * counts the pause down, and Animate begins a flash when the pause ends or a caller asks for one.
 */
#include "effects/flash.h"

#include "engine/object/game_object.h"
#include "engine/base/time.h"
#include "engine/math/random.h"
#include "engine/render/shader.h"
#include "framework/util/animation_curve_extensions.h"

namespace zanthe {

using engine::Mathf;

void Flash::Start() {
  engine::MeshRenderer* r = GetComponent<engine::MeshRenderer>();
  _meshRenderer = r;
  if (r != nullptr) _material = r->material();
  _colorID = engine::Shader::PropertyToID("_Color");
  _nextThunderTimer = PickNextThunder();
}

// A negative pick becomes kNoThunder, which switches the countdown off; direct calls to Animate
// still work.
float Flash::PickNextThunder() const {
  const float pick = engine::Random::Range(interval.x, interval.y);
  return pick < 0.0f ? kNoThunder : pick;
}

void Flash::Animate(const engine::Color& col) {
  _animationTime = 0.0f;
  _isAnimating = true;
  _overlayColor = col;
  if (engine::MeshRenderer* r = _meshRenderer.Get()) r->SetEnabled(true);
  _nextThunderTimer = PickNextThunder();
  if (!lightingAnimations.empty()) {
    // The index advances before it is used, so three curves play in the order 1, 2, 0.
    _lightingIt = (_lightingIt + 1) % static_cast<int>(lightingAnimations.size());
    _lightingAnimation = lightingAnimations[static_cast<std::size_t>(_lightingIt)];
  }
  _animationDuration = AnimationCurveExtensions::Duration(_lightingAnimation);
  _thunderSrength = engine::Random::Range(0.0f, 1.0f);
  // A strength of 0.5 gives a speed of 1.25, so a one-second curve plays in 0.8 seconds.
  _thunderDurationFactor = Mathf::Lerp(1.5f, 1.0f, _thunderSrength);
}

void Flash::Update() { Step(engine::Time::deltaTime()); }

void Flash::Step(float dt) {
  if (_isAnimating) {
    _animationTime += dt * _thunderDurationFactor;
    const float v = _lightingAnimation.Evaluate(_animationTime);
    const engine::Color c = gradient.Evaluate(v) * _overlayColor;
    const float k = Mathf::Lerp(0.5f, 1.0f, _thunderSrength) * addhitiveWeight;
    if (engine::Material* m = _material.Get()) m->SetColor(_colorID, engine::Color::Lerp(engine::Color(0, 0, 0, 1), c, k));
    if (_animationTime > _animationDuration) {
      _isAnimating = false;
      if (engine::MeshRenderer* r = _meshRenderer.Get()) r->SetEnabled(false);
    }
    // The countdown stands still during a flash, so the pause is measured from its end.
    return;
  }
  // The exact comparison holds because this return keeps the marker value from being counted down.
  if (_nextThunderTimer == kNoThunder) return;
  _nextThunderTimer -= dt;
  if (_nextThunderTimer < 0.0f) Animate(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace zanthe
