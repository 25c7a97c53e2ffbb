/*
 * Records immediate-mode drawing into the pending list of one process-wide state. The setters
 * change depth and colours there, and a draw call passes on the values in effect at that moment,
 * so later changes don't affect it. DrawTexture and Label first ask GuiCallAllowed, while the
 * setters, getters and CalcSize work outside the pass too.
 */
#include "engine/gui/gui.h"

#include <string>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/gui/gui_state.h"

namespace engine {

namespace detail {

GuiState& Gui() {
  // Allocated once and not deleted, so the state stays valid during static destruction.
  static auto* state = new GuiState;
  return *state;
}

bool GuiCallAllowed(const char* what) {
  GuiState& s = Gui();
  if (s.drawing) return true;
  // The frame number is shared by all calls: if Label and then DrawTexture are misused in one
  // frame, only Label is reported.
  if (s.lastMisuseFrame != Time::frameCount()) {
    s.lastMisuseFrame = Time::frameCount();
    Debug::LogError(std::string(what) + " draws only inside OnGUI, during the GUI pass");
  }
  return false;
}

void ResetDrawerState() {
  GuiState& s = Gui();
  s.depth = 0;
  s.color = Color::White();
  s.contentColor = Color::White();
}

}  // namespace detail

Font* GUIStyle::ResolvedFont() const {
  // The result can still be null when the default font is missing; MeasureText and LayoutText
  // accept that.
  if (Font* f = font.Get()) return f;
  return Font::Default();
}

int GUI::depth() { return detail::Gui().depth; }
void GUI::SetDepth(int depth) { detail::Gui().depth = depth; }
Color GUI::color() { return detail::Gui().color; }
void GUI::SetColor(const Color& color) { detail::Gui().color = color; }
Color GUI::contentColor() { return detail::Gui().contentColor; }
void GUI::SetContentColor(const Color& color) { detail::Gui().contentColor = color; }
bool GUI::isDrawing() { return detail::Gui().drawing; }

void GUI::DrawTexture(const Rect& rect, Texture* texture) {
  if (!detail::GuiCallAllowed("GUI.DrawTexture")) return;
  if (!IsAlive(texture)) {
    Debug::LogError("GUI.DrawTexture needs a texture");
    return;
  }
  detail::GuiState& s = detail::Gui();
  s.pending.AddTexture(rect, texture, s.color, s.depth);
}

void GUI::Label(const Rect& rect, std::string_view text, const GUIStyle& style) {
  if (!detail::GuiCallAllowed("GUI.Label")) return;
  detail::GuiState& s = detail::Gui();
  TextRun run = LayoutText(style.ResolvedFont(), style.ResolvedSize(), text, rect, style.alignment, style.padding);
  s.pending.AddText(rect, std::move(run), style.textColor * s.color * s.contentColor, s.depth);
}

Vector2 GUI::CalcSize(std::string_view text, const GUIStyle& style) {
  const Vector2 size = MeasureText(style.ResolvedFont(), style.ResolvedSize(), text);
  // Text 40 wide with padding 4 left and 6 right gives 50; LayoutText takes the same 10 off again.
  return {size.x + static_cast<float>(style.padding.horizontal()), size.y + static_cast<float>(style.padding.vertical())};
}

std::unique_ptr<Texture2D> MakePixelTexture(const Color& color) {
  auto texture = std::make_unique<Texture2D>(1, 1, "pixel");
  texture->SetPixel(0, 0, color);
  texture->Apply();
  return texture;
}

}  // namespace engine
