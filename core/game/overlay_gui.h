#pragma once
// The full-screen colour quad of level transitions: "_Color" and "_Alpha" on its material.
#include "engine/math/color.h"
#include "engine/render/renderer.h"
#include "framework/behaviour/master_behaviour.h"

namespace zanthe {

class OverlayGUI : public MasterBehaviour {
  ENGINE_OBJECT(OverlayGUI, MasterBehaviour)

 public:
  bool startFaded = false;
  engine::Color startColor = engine::Color::White();

  template <class V>
  void Visit(V& v) {
    v("startFaded", startFaded);
    v("startColor", startColor);
  }

  // Shows the renderer unless the alpha is 0.
  void SetOverlayAlpha(float alpha);
  void SetOverlayColor(const engine::Color& color);
  // The material's current "_Alpha" (the last value set when there is no material).
  float GetAlpha() const;

 protected:
  void Awake() override;

 private:
  engine::Handle<engine::Renderer> _renderer;
  engine::Handle<engine::Material> _material;  // the renderer's own copy, freed with it
  int _colorID = 0;
  int _alphaID = 0;
  float _currentAlpha = 1.0f;
};

}  // namespace zanthe
