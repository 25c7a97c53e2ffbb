#pragma once
// What the room cameras need of a room's drag controller: the drag controllers live above the
// game core, so the camera asks through this interface on the room's `touchController`.
namespace zanthe {

class IPlayerDragState {
 public:
  virtual ~IPlayerDragState() = default;
  // True after a physics step in which some dragger was in use.
  virtual bool IsPlayerDraggingObject() const = 0;
};

}  // namespace zanthe
