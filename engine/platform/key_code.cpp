/*
 * Translates keys to text and back through one table. The enum's value is the index in one
 * direction, and a linear scan recovers it in the other, so a misplaced entry would break both.
 */
#include "engine/platform/key_code.h"

namespace engine {
namespace {

// Indexed by the enum's value; keep in the enum's order.
constexpr const char* kNames[kKeyCodeCount] = {
    "None", "Backspace", "Tab", "Return", "Escape", "Space", "Alpha0", "Alpha1", "Alpha2",
    "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9", "A", "B", "C", "D", "E",
    "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X",
    "Y", "Z", "UpArrow", "DownArrow", "RightArrow", "LeftArrow", "LeftShift", "RightShift",
    "LeftControl", "RightControl", "LeftAlt", "RightAlt", "F1", "F2", "F3", "F4", "F5", "F6",
    "F7", "F8", "F9", "F10", "F11", "F12", "Menu",
};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

}  // namespace

const char* KeyCodeName(KeyCode key) {
  // A value cast from outside the enum reads as "None" instead of indexing past the table.
  const int i = static_cast<int>(key);
  return i >= 0 && i < kKeyCodeCount ? kNames[i] : "None";
}

// "None" itself parses to KeyCode::None, which differs from the empty result for an unknown name.
std::optional<KeyCode> ParseKeyCode(std::string_view name) {
  for (int i = 0; i < kKeyCodeCount; ++i) {
    if (SameIgnoringCase(name, kNames[i])) return static_cast<KeyCode>(i);
  }
  return std::nullopt;
}

}  // namespace engine
