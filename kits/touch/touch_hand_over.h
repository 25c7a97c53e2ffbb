#pragma once
// What a touch holder needs of the player's walk to hand it a finger that moved away.
namespace zanthe {

class STTouch;

class ITouchHandOver {
 public:
  virtual ~ITouchHandOver() = default;
  virtual void StartTouchFromElsewhere(STTouch* touch) = 0;
};

}  // namespace zanthe
