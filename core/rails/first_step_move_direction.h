#pragma once
// Which way the scripted first step after a door walks.
#include "engine/base/text.h"

namespace zanthe {

enum class FirstStepMoveDirection : int { None = 0, Left = 1, Right = 2, Random = 3 };
ENGINE_ENUM_NAMES(FirstStepMoveDirection, {FirstStepMoveDirection::None, "None"},
                  {FirstStepMoveDirection::Left, "Left"}, {FirstStepMoveDirection::Right, "Right"},
                  {FirstStepMoveDirection::Random, "Random"})

}  // namespace zanthe
