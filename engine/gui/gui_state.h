#pragma once
// Internal to the GUI: what the pass and the drawing calls share while a pass runs.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/gui/draw_list.h"
#include "engine/gui/gui.h"

namespace engine::detail {

// One entry of a GUILayout area. Groups hold their children by index into the area's nodes.
struct LayoutNode {
  enum class Kind { Label, Space, Flexible, Horizontal, Vertical };
  Kind kind = Kind::Vertical;
  float pixels = 0.0f;  // Space
  std::string text;     // Label, drawn with the style, colour and depth of its call
  GUIStyle style;
  Color color;
  int depth = 0;
  std::vector<int> children;
};

struct LayoutArea {
  Rect rect;
  std::vector<LayoutNode> nodes{LayoutNode{}};  // node 0: the area's own vertical group
  std::vector<int> open{0};                     // the groups begun and not yet ended
};

struct GuiState {
  GuiDrawList pending;  // the pass being recorded
  GuiDrawList last;     // the last finished pass
  bool drawing = false;
  int depth = 0;
  Color color = Color::White();
  Color contentColor = Color::White();
  std::int64_t lastMisuseFrame = -1;
  std::vector<LayoutArea> areas;  // open GUILayout areas, innermost last
};

GuiState& Gui();

// False, with an error once a frame, outside the pass.
bool GuiCallAllowed(const char* what);

// Fresh state for the next drawer.
void ResetDrawerState();

}  // namespace engine::detail
