#pragma once
// The for-parents tile, on the platform root's child "Parents": shown by the host while the
// stored setting "parents_enabled" allows it. A tap on it comes back to the root, which opens
// the parents' gate.
#include <string>

#include "engine/object/behaviour.h"

namespace zanthe {

class Parents : public engine::Behaviour {
  ENGINE_OBJECT(Parents, engine::Behaviour)

 public:
  static constexpr const char* ParentsPrefsKey = "parents_enabled";

  std::string Error;  // empty: none

  // The stored setting, 1 when never set, is non-zero.
  static bool ForParentsEnabled();
  void TurnContentOn(bool animated);
  void TurnContentOff(bool animated);
  // The tile has no loading of its own: only its error goes.
  void Clear();
  // The platform data's parents' page.
  static std::string ImageUrl();
};

}  // namespace zanthe
