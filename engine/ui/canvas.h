#pragma once
// The root of a tree of widgets, covering the whole screen. Each frame's GUI pass draws the
// enabled canvases that are active in the hierarchy (a canvas under another counts as part of
// it) by sortingOrder, then creation order; each tree in hierarchy order (an object before its
// children, children in order), so later widgets are in front. An open dropdown's list is
// drawn last, over every canvas.
#include <vector>

#include "engine/object/behaviour.h"

namespace engine {

class GameObject;
class Graphic;
class GuiDrawList;

class Canvas : public Behaviour {
  ENGINE_OBJECT(Canvas, Behaviour)

 public:
  Canvas();
  ~Canvas() override;

  int sortingOrder = 0;

  static void DrawAll(GuiDrawList& list);
  // Every graphic that is drawn, in drawing order (back to front).
  static std::vector<Graphic*> GraphicsInDrawOrder();

  template <class V>
  void Visit(V& v) {
    v("sortingOrder", sortingOrder);
  }
};

}  // namespace engine
