#pragma once
// One row of the log console: the type's icon, the message, an error background, and the row's
// stack trace, shown in the console's shared pane while the row is selected.
#include <string>

#include "engine/base/object.h"
#include "engine/math/color.h"
#include "engine/object/behaviour.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace zanthe {

class LogEntry : public engine::Behaviour {
  ENGINE_OBJECT(LogEntry, engine::Behaviour)

 public:
  engine::Color errorColor{0.55f, 0.1f, 0.1f, 0.9f};
  engine::Handle<engine::Image> background;
  engine::Handle<engine::Image> image;
  engine::Handle<engine::Text> text;
  // The selection highlight; its alpha is 0.5 while selected, else 0.
  engine::Handle<engine::Image> selectionOutline;
  engine::Handle<engine::Text> stackTraceText;
  std::string stackTraceString;

  // Put before each line of a stack trace.
  static constexpr const char* stuff = "\xE2\x80\xA2 ";

  static LogEntry* selectedLogEntry() { return selected_.Get(); }

  void Setup(const std::string& message, engine::Sprite* sprite, bool error, engine::Text* sharedStackTraceText,
             const std::string& newStackTraceString);
  // Selects this row and shows its stack trace.
  void SetStackTraceText();
  void Deselect();

  // "• " before each line; trailing line breaks dropped.
  static std::string FormatStackTrace(const std::string& trace);
  static void ResetForTests() { selected_.Reset(); }

  template <class V>
  void Visit(V& v) {
    v("errorColor", errorColor);
    v("background", background);
    v("image", image);
    v("text", text);
    v("selectionOutline", selectionOutline);
  }

 private:
  void SetOutlineAlpha(float alpha);
  static inline engine::Handle<LogEntry> selected_;
};

}  // namespace zanthe
