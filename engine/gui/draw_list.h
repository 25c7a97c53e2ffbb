#pragma once
// What one frame's GUI pass draws, in painter's order (first drawn is furthest back), in GUI
// pixels (origin top-left, y down). A renderer draws it as it stands; tests read it.
#include <vector>

#include "engine/base/object.h"
#include "engine/gui/text_layout.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/render/texture.h"

namespace engine {

enum class GuiDrawKind { Texture, Text };

struct GuiDrawCommand {
  GuiDrawKind kind = GuiDrawKind::Texture;
  // The immediate-mode depth the command was drawn at (lower is in front); 0 for widgets.
  int depth = 0;
  // Texture: the rectangle the texture is stretched over. Text: the label's rectangle.
  Rect rect;
  Handle<Texture> texture;   // none: a plain quad of `color`
  Rect uv{0.0f, 0.0f, 1.0f, 1.0f};  // the part of the texture, in texture coordinates
  Color color = Color::White();     // tints the texture; the text's colour
  TextRun text;                     // Text only
};

class GuiDrawList {
 public:
  const std::vector<GuiDrawCommand>& commands() const { return commands_; }
  std::size_t size() const { return commands_.size(); }
  bool empty() const { return commands_.empty(); }
  const GuiDrawCommand& operator[](std::size_t i) const { return commands_[i]; }

  void AddTexture(const Rect& rect, Texture* texture, const Color& color, int depth = 0,
                  const Rect& uv = Rect(0.0f, 0.0f, 1.0f, 1.0f));
  void AddText(const Rect& rect, TextRun text, const Color& color, int depth = 0);
  void Add(GuiDrawCommand command) { commands_.push_back(std::move(command)); }
  void Clear() { commands_.clear(); }
  // Orders the commands from `first` on back to front by depth (higher first), keeping the
  // order of equal depths.
  void SortByDepth(std::size_t first);

 private:
  std::vector<GuiDrawCommand> commands_;
};

}  // namespace engine
