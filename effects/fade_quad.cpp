/*
 * Covers or uncovers a camera's picture by changing the colour of one material over time. The
 * timed calls choose two colours and pass them to StartFade, which replaces a running fade with a
 * new Fade routine. That routine writes the colour and the _draw flag, and OnPostRender reads both
 * once the camera has rendered. Awake has to come first, since it copies the material, finds the
 * camera and subscribes to the render event.
 */
#include "effects/fade_quad.h"

#include "engine/base/time.h"
#include "engine/object/game_object.h"
#include "engine/render/graphics.h"

namespace zanthe {

using engine::Color;

namespace {

Color WithAlpha(Color c, float a) {
  c.a = a;
  return c;
}

}  // namespace

void FadeQuad::Awake() {
  instance_ = this;
  if (engine::Material* m = material.Get()) {
    // Fades recolour this private copy, so the original material keeps its colour.
    ownMaterial_ = std::make_unique<engine::Material>(*m);
    ownMaterial_->SetRenderQueue(m->renderQueue() + 100);
    material = ownMaterial_.get();
  }
  _camera = GetComponent<engine::Camera>();
  postRender_ = engine::Camera::onPostRender().Subscribe([this](engine::Camera& c) { OnPostRender(c); });
}

// The subscribed lambda holds `this`, so it must not outlive the object.
void FadeQuad::OnDestroy() { postRender_.Reset(); }

void FadeQuad::OnPostRender(engine::Camera& camera) {
  engine::Material* m = material.Get();
  // The event is not tied to one camera, so the quad is drawn only for the camera on this object.
  if (!_draw || m == nullptr || _camera.Get() != &camera) return;
  if (!m->SetPass(0)) return;
  engine::Graphics::DrawPixelQuadNow(camera.pixelRect(), camera.nearClipPlane() + 0.1f);
}

Color FadeQuad::GetCurrentColor() const {
  const engine::Material* m = material.Get();
  return m != nullptr ? m->color() : Color(0.0f, 0.0f, 0.0f, 0.0f);
}

void FadeQuad::SetColor(const Color& c) {
  if (engine::Material* m = material.Get()) m->SetColor(c);
}

float FadeQuad::StartFade(const Color& from, const Color& to, float duration, bool stopDrawAfterFade) {
  if (fade_) StopRoutine(fade_);
  fade_ = StartRoutine(Fade(from, to, duration, stopDrawAfterFade));
  return duration;
}

// The colours are taken by value because the routine runs on after the caller's references may be
// gone.
engine::Routine FadeQuad::Fade(Color from, Color to, float duration, bool stopDrawAfterFade) {
  SetColor(from);
  _draw = true;
  _isFading = true;
  co_await engine::WaitForEndOfFrame{};
  co_await engine::WaitForEndOfFrame{};
  // A duration of 0 skips the loop, and with it the division, and goes straight to `to`.
  for (float t = 0.0f; t < duration; t += engine::Time::deltaTime()) {
    SetColor(Color::Lerp(from, to, fadeCurve.Evaluate(t / duration)));
    co_await engine::WaitForNextFrame{};
  }
  // The loop ends without evaluating the curve at 1, so the exact final colour is set here.
  SetColor(to);
  _isFading = false;
  _draw = !stopDrawAfterFade;
}

float FadeQuad::FadeInWhite(bool stop) {
  return StartFade(Color(1, 1, 1, 1), Color(1, 1, 1, 0), _fadeInDuration, stop);
}
float FadeQuad::FadeOutWhite(bool stop) {
  return StartFade(Color(1, 1, 1, 0), Color(1, 1, 1, 1), _fadeOutDuration, stop);
}
float FadeQuad::FadeInColor(const Color& color, bool stop) {
  return StartFade(color, WithAlpha(color, 0.0f), _fadeInDuration, stop);
}
float FadeQuad::FadeOutColor(const Color& color, bool stop, bool /*fromCurrentColor*/) {
  // A fade already under way hands over its current colour, which avoids a visible jump.
  const Color from = _isFading ? GetCurrentColor() : WithAlpha(color, 0.0f);
  return StartFade(from, color, _fadeOutDuration, stop);
}
float FadeQuad::FadeInLoading(bool stop) {
  return StartFade(loadingColor, WithAlpha(loadingColor, 0.0f), _fadeInDuration, stop);
}
float FadeQuad::FadeOutLoading(bool stop) { return FadeOutLoading(_fadeOutDuration, stop); }
float FadeQuad::FadeOutLoading(float duration, bool stop) {
  // With a duration of 2 the fade is timed for 0.4 seconds, while the caller is told 2.
  StartFade(WithAlpha(loadingColor, 0.0f), loadingColor, duration * 0.2f, stop);
  return duration;
}
void FadeQuad::FadeOutWhiteNow(bool stop) { FadeOutColorNow(Color(1, 1, 1, 1), stop); }
void FadeQuad::FadeOutColorNow(const Color& color, bool stop) {
  SetColor(color);
  _draw = !stop;
}

}  // namespace zanthe
