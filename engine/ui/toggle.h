#pragma once
// An on/off switch: a click flips it. Its graphic (the check mark) is enabled while it is on.
// SetIsOn raises onValueChanged when the state changes; SetIsOnWithoutNotify never does.
#include "engine/base/event.h"
#include "engine/base/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace engine {

class Toggle : public Selectable {
  ENGINE_OBJECT(Toggle, Selectable)

 public:
  Handle<Graphic> graphic;
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  template <class V>
  void Visit(V& v) {
    Selectable::Visit(v);
    v("graphic", graphic);
    v("isOn", isOn_);
  }

 protected:
  void OnEnable() override;
  void OnPointerClick(const PointerEventData& pointer) override;

 private:
  void Set(bool on, bool notify);
  void ShowState() const;
  bool isOn_ = true;
};

}  // namespace engine
