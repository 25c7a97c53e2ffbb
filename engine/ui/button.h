#pragma once
// Raises onClick for each click.
#include "engine/base/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button : public Selectable {
  ENGINE_OBJECT(Button, Selectable)

 public:
  Event<> onClick;

 protected:
  void OnPointerClick(const PointerEventData& pointer) override;
};

}  // namespace engine
