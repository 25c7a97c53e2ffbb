/*
 * Writes the fade quad's colour and opacity through ids and handles that Awake looks up once, in
 * play mode only. Without a material the setters leave the picture unchanged, and GetAlpha answers
 * with the last alpha it was given.
 */
#include "core/game/overlay_gui.h"

#include "engine/platform/application.h"
#include "engine/render/shader.h"

namespace zanthe {

void OverlayGUI::Awake() {
  if (!engine::Application::isPlaying()) return;
  _renderer = gameObject()->GetComponent<engine::Renderer>();
  _material = _renderer ? _renderer->material() : nullptr;
  _colorID = engine::Shader::PropertyToID("_Color");
  _alphaID = engine::Shader::PropertyToID("_Alpha");
  if (startFaded && _renderer) {
    _renderer->SetEnabled(true);
    SetOverlayColor(startColor);
  }
}

void OverlayGUI::SetOverlayAlpha(float alpha) {
  _currentAlpha = alpha;
  if (engine::Material* m = _material.Get()) m->SetFloat(_alphaID, alpha);
  // The exact test works because the level manager ends its fade with a literal 0; a remainder
  // such as 0.001 keeps the quad drawn.
  if (engine::Renderer* r = _renderer.Get()) r->SetEnabled(alpha != 0.0f);
}

void OverlayGUI::SetOverlayColor(const engine::Color& color) {
  if (engine::Material* m = _material.Get()) m->SetColor(_colorID, color);
}

float OverlayGUI::GetAlpha() const {
  const engine::Material* m = _material.Get();
  return m != nullptr ? m->GetFloat(_alphaID) : _currentAlpha;
}

}  // namespace zanthe
