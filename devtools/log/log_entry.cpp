/*
 * Fills a console row and keeps at most one row selected across the whole console. Setup formats
 * and stores the trace; SetStackTraceText later copies it to the shared pane, so Setup must come
 * first.
 */
#include "devtools/log/log_entry.h"

namespace zanthe {

std::string LogEntry::FormatStackTrace(const std::string& trace) {
  std::string trimmed = trace;
  while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r')) trimmed.pop_back();
  std::string out = stuff;
  // One mark goes in front and one after each inner line break, so "a\nb\n" gives two marked
  // lines; an empty trace still gives one mark.
  for (char c : trimmed) {
    out += c;
    if (c == '\n') out += stuff;
  }
  return out;
}

void LogEntry::Setup(const std::string& message, engine::Sprite* sprite, bool error,
                     engine::Text* sharedStackTraceText, const std::string& newStackTraceString) {
  if (text) text->text = message;
  if (image) image->sprite = sprite;
  if (error && background) background->color = errorColor;
  stackTraceText = sharedStackTraceText;
  stackTraceString = FormatStackTrace(newStackTraceString);
  SetOutlineAlpha(0.0f);
}

void LogEntry::SetStackTraceText() {
  if (LogEntry* previous = selected_.Get(); previous != nullptr && previous != this) previous->Deselect();
  selected_ = this;
  if (stackTraceText) stackTraceText->text = stackTraceString;
  SetOutlineAlpha(0.5f);
}

void LogEntry::Deselect() { SetOutlineAlpha(0.0f); }

void LogEntry::SetOutlineAlpha(float alpha) {
  if (selectionOutline) selectionOutline->color.a = alpha;
}

}  // namespace zanthe
