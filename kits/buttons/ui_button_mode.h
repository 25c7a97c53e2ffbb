#pragma once
// The scale animation a curve button is running.
#include <cstdint>

#include "engine/base/text.h"

namespace zanthe {

enum class UiButtonMode : std::int32_t { None = 0, In = 1, Out = 2, Remove = 3, Appear = 4 };

ENGINE_ENUM_NAMES(UiButtonMode, {UiButtonMode::None, "None"}, {UiButtonMode::In, "In"}, {UiButtonMode::Out, "Out"},
                  {UiButtonMode::Remove, "Remove"}, {UiButtonMode::Appear, "Appear"})

}  // namespace zanthe
