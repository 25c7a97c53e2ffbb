#pragma once
// Whether the player is dragging something in the room: what a room's drag controller answers to
// those that only need to know that (the room camera holds back its swipe meanwhile).
namespace zanthe {

class IPlayerDragState {
 public:
  virtual ~IPlayerDragState() = default;
  // True after a physics step in which some dragger was in use.
  virtual bool IsPlayerDraggingObject() const = 0;
};

}  // namespace zanthe
