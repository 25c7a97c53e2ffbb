#pragma once
// What the puzzle framework asks of the top floor's window, ceremony, travellers and selector.
// Their classes come with those parts; until then the room's references stay empty and every
// call through them is skipped.
#include "engine/object/transform.h"

namespace zanthe {

class TopFloorMagicObject;

class ITopFloorWindow {
 public:
  virtual ~ITopFloorWindow() = default;
  // Window shapes are the `TopFloorWindow.WindowType` values, as int32.
  virtual void SetOpenCloseWindowType(int windowType, int closeWindowType) = 0;
  virtual void OpenWindow() = 0;
};

class ITopFloorCeremony {
 public:
  virtual ~ITopFloorCeremony() = default;
  virtual void StartSequence(int sequenceType, int eatingOption) = 0;
  virtual void StopSequence() = 0;
};

class ITravellersLook {
 public:
  virtual ~ITravellersLook() = default;
  virtual void SetTargetToLookAt(engine::Transform* target) = 0;
};

class ITopFloorSelectorQuery {
 public:
  virtual ~ITopFloorSelectorQuery() = default;
  // The puzzle object now chosen; none while nothing is.
  virtual TopFloorMagicObject* GetSelectedObject() const = 0;
  // What the travellers look at when nothing else holds their eyes; none for a selector without it.
  virtual engine::Transform* GetGraphicsPivot() const { return nullptr; }
};

}  // namespace zanthe
