#pragma once
// The screen axis a swiping room camera follows.
#include "engine/base/text.h"

namespace zanthe {

enum class CameraDirection : int { Horizontal = 0, Vertical = 1 };
ENGINE_ENUM_NAMES(CameraDirection, {CameraDirection::Horizontal, "Horizontal"}, {CameraDirection::Vertical, "Vertical"})

}  // namespace zanthe
