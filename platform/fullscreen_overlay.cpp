/*
 * Fills the screen by stretching the texture that SetColor made from the chosen colour.
 */
#include "platform/fullscreen_overlay.h"

#include "engine/gui/gui.h"
#include "engine/platform/screen.h"

void FullscreenOverlay::SetColor(const engine::Color& color) {
  color_ = color;
  pixelTexture = engine::MakePixelTexture(color);
}

void FullscreenOverlay::OnGUI() {
  engine::GUI::SetDepth(GUIDepth);
  // Read on each call, so the rectangle follows a changed screen size.
  const engine::Rect screen(0.0f, 0.0f, static_cast<float>(engine::Screen::width()),
                            static_cast<float>(engine::Screen::height()));
  engine::GUI::DrawTexture(screen, pixelTexture.get());
}
