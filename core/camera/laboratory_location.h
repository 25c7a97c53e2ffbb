#pragma once
// The names the Laboratory gives its camera screens.
#include "engine/base/text.h"

namespace zanthe {

enum class LaboratoryLocation : int { None = 0, Table = 1, BalloonThrowing = 2 };
ENGINE_ENUM_NAMES(LaboratoryLocation, {LaboratoryLocation::None, "None"}, {LaboratoryLocation::Table, "Table"},
                  {LaboratoryLocation::BalloonThrowing, "BalloonThrowing"})

}  // namespace zanthe
