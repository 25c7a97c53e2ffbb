#pragma once
// A widget that takes the pointer (finger 0) from the event system: a press on one of its
// raycast-target graphics (on its object or below) selects it and starts a press, moves drag
// it, and a release over it again is a click. Non-interactable selectables take no press.
#include "engine/math/vector2.h"
#include "engine/object/behaviour.h"

namespace engine {

// GUI pixels (origin top-left, y down).
struct PointerEventData {
  int pointerId = 0;
  Vector2 position;
  Vector2 pressPosition;
  Vector2 delta;  // since the last event of this press
};

class Selectable : public Behaviour {
  ENGINE_OBJECT(Selectable, Behaviour)

 public:
  bool interactable = true;

  template <class V>
  void Visit(V& v) {
    v("interactable", interactable);
  }

 protected:
  Selectable() = default;

  // Called by the event system, in this order for one press.
  virtual void OnPointerDown(const PointerEventData& /*pointer*/) {}
  virtual void OnDrag(const PointerEventData& /*pointer*/) {}
  virtual void OnPointerUp(const PointerEventData& /*pointer*/) {}
  virtual void OnPointerClick(const PointerEventData& /*pointer*/) {}

 private:
  friend class EventSystem;
};

}  // namespace engine
