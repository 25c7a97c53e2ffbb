#pragma once
// A label: text in a font and size, placed by its alignment inside the RectTransform.
#include <string>

#include "engine/base/object.h"
#include "engine/gui/font.h"
#include "engine/gui/text_layout.h"
#include "engine/ui/graphic.h"

namespace engine {

class Text : public Graphic {
  ENGINE_OBJECT(Text, Graphic)

 public:
  Text() { color = Color::Black(); }

  std::string text;
  Handle<Font> font;  // none: the GUI's default font
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;

  Font* ResolvedFont() const;
  void Draw(GuiDrawList& list) const override;

  template <class V>
  void Visit(V& v) {
    Graphic::Visit(v);
    v("text", text);
    v("font", font);
    v("fontSize", fontSize);
    v("alignment", alignment);
  }
};

}  // namespace engine
