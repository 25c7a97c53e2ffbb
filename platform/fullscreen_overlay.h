#pragma once
// A colour stretched over the whole screen in the immediate-mode GUI, at its own depth.
#include <memory>

#include "engine/gui/gui_behaviour.h"
#include "engine/math/color.h"
#include "engine/render/texture.h"

class FullscreenOverlay : public engine::GuiBehaviour {
  ENGINE_OBJECT(FullscreenOverlay, engine::GuiBehaviour)

 public:
  int GUIDepth = 0;

  engine::Color Color() const { return color_; }
  // Makes a new 1 x 1 texture of that colour.
  void SetColor(const engine::Color& color);

 protected:
  void OnGUI() override;

 private:
  engine::Color color_ = engine::Color::Clear();
  std::unique_ptr<engine::Texture2D> pixelTexture;
};
