#pragma once
// Hands the presses the singing head leaves to the first creature sprite they hit, and ends a
// sprite's touch once its finger is up or taken by someone else.
#include <vector>

#include "kits/touch/held_touch.h"
#include "rooms/basement/creature_sprite_sub_component.h"

namespace zanthe {

class BasementSpriteManager;
class TouchSprite;

class SpriteTouchController : public CreatureSpriteSubComponent<BasementSpriteManager> {
 public:
  float pushAwayTouchDistance = 1.0f;

  template <class V>
  void Visit(V& v) {
    v("pushAwayTouchDistance", pushAwayTouchDistance);
  }

  // Whether a sprite took the touch.
  bool AddActiveTouch(STTouch& touch);
  void Tick() override;

  std::size_t ActiveTouchCount() const { return _activeTouches.size(); }

 private:
  struct ActiveTouch {
    HeldTouch touch;
    engine::Handle<TouchSprite> sprite;  // the one that took it
  };
  std::vector<ActiveTouch> _activeTouches;
};

}  // namespace zanthe
