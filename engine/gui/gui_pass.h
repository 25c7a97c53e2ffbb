#pragma once
// The frame's GUI pass, run by the frame loop at the end of the render phase: the retained
// widgets of every canvas first, then every GuiBehaviour's OnGUI, whose part of the list is
// then ordered by depth (lower in front). The finished list stays readable until the next pass.
#include "engine/gui/draw_list.h"

namespace engine {

class GuiPass {
 public:
  static void Run();
  static const GuiDrawList& lastFrame();
  // Forgets the last list and any drawing state.
  static void Reset();
};

}  // namespace engine
