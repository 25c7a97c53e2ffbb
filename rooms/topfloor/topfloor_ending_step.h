#pragma once
// The last step of every puzzle object: runs the end-of-puzzle ceremony for `duration` seconds.
#include <cstdint>

#include "engine/object/behaviour.h"
#include "rooms/topfloor/topfloor_magic_object_parts.h"

namespace zanthe {

class TopFloorEndingSequenciableSubComponent : public TopFloorMagicObjectStep {
 public:
  // `TopFloorEndOfSequenceManager.SequenceType` and `TopFloorMonsterEatingOption` values.
  std::int32_t sequenceType = 0;
  std::int32_t eatingOption = 0;
  float duration = 8.0f;

  // Takes the room's ceremony manager.
  void Setup() override;
  void OnActivated() override;
  void ActiveTick() override;
  void OnCompleted() override;

  float activeTime() const { return _activeTime; }

 private:
  float _activeTime = 0.0f;
  engine::Handle<engine::Behaviour> _endOfSequenceManager;
};

}  // namespace zanthe
