#pragma once
// Automatic layout for the immediate-mode GUI, inside an area: a vertical group stacks its
// entries from the top, each as wide as the group; a horizontal group puts them in a row from
// the left, each as high as the row. Entries take their natural size (a label: GUI::CalcSize;
// a group: what its entries need), fixed spaces their pixels, and the room left in a group
// is shared equally by its flexible spaces. An area is laid out and drawn when it ends.
// Outside BeginArea the entries go to an area over the whole screen, ended after each drawer.
#include <string_view>

#include "engine/gui/gui.h"

namespace engine {

class GUILayout {
 public:
  static void BeginArea(const Rect& rect);
  static void EndArea();
  static void BeginHorizontal();
  static void EndHorizontal();
  static void BeginVertical();
  static void EndVertical();
  static void Label(std::string_view text, const GUIStyle& style = {});
  // Along the group's direction.
  static void Space(float pixels);
  static void FlexibleSpace();
};

}  // namespace engine
