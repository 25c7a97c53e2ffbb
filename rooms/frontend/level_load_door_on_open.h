#pragma once
// A door that loads the level behind it as soon as it is opened far enough: dragged past 0.8,
// released above 0.2, or tapped. Once it has asked, it ignores every later touch.
#include "rooms/frontend/door.h"

namespace zanthe {

class LevelLoadDoorOnOpen : public Door {
  ENGINE_OBJECT(LevelLoadDoorOnOpen, Door)

 public:
  template <class V>
  void Visit(V& v) {
    Door::Visit(v);
  }

  void OnTouchStart(STTouch* touch) override;
  void OnTouchUpdate(STTouch* touch) override;
  void OnTouchEnd(STTouch* touch) override;
  void LoadLevel();

  bool _isOpening = false;
};

}  // namespace zanthe
