#pragma once
// A step of the tea machine that also knows the machine.
#include "rooms/topfloor/topfloor_magic_object_parts.h"
#include "rooms/topfloor/topfloor_sounds.h"

namespace zanthe {

class TopFloorTeaMachine;

// A sound of the machine's set with the name the journal shows.
struct TeaMachineSound {
  TeaMachineEffectSlot slot;
  const char* name;
};
#define TEA_SOUND(field) (TeaMachineSound{&TopFloorTeaMachineSoundFx::field, #field})

class TopFloorTeaMachineSequenciableSubComponent : public TopFloorMagicObjectStep {
 public:
  void Init() override;
  engine::Handle<TopFloorTeaMachine> teaMachine;
};

}  // namespace zanthe
