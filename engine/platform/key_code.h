#pragma once
// Keys the game reads. The Android back key arrives as Escape.
#include <optional>
#include <string_view>

namespace engine {

enum class KeyCode {
  None,
  Backspace,
  Tab,
  Return,
  Escape,
  Space,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  UpArrow, DownArrow, RightArrow, LeftArrow,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Menu,
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Menu) + 1;

// The member name ("Escape", "Alpha1", "Q").
const char* KeyCodeName(KeyCode key);
// The member whose name matches, ignoring ASCII case; nothing for an unknown name.
std::optional<KeyCode> ParseKeyCode(std::string_view name);

}  // namespace engine
