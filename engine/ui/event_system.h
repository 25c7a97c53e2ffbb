#pragma once
// Hands the pointer to the widgets and keeps the currently selected object. The pointer is
// finger 0 of the engine's touches (the mouse is finger 0 on a desktop), read in this
// behaviour's Update; only the current event system (the first enabled one) acts.
// A press on an interactable selectable selects its object; a press anywhere else (on no
// widget, or on one that takes no press) clears the selection; while a dropdown's list is open
// the press goes to the list and the selection stays.
#include <vector>

#include "engine/base/object.h"
#include "engine/object/behaviour.h"
#include "engine/ui/selectable.h"

namespace engine {

class GameObject;

class EventSystem : public Behaviour {
  ENGINE_OBJECT(EventSystem, Behaviour)

 public:
  // Null when none is enabled.
  static EventSystem* current();

  GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  void SetSelectedGameObject(GameObject* object) { selected_ = object; }

  // The selectable a press at a GUI point would reach: that of the topmost raycast-target
  // graphic there; null when the point is on no graphic or that graphic has no interactable
  // selectable.
  static Selectable* RaycastSelectable(Vector2 guiPoint);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Press(const PointerEventData& pointer);
  void Release(const PointerEventData& pointer, bool click);

  Handle<GameObject> selected_;
  Handle<Selectable> pressed_;
  PointerEventData pointer_;
};

}  // namespace engine
