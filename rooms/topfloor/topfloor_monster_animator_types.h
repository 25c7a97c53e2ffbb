#pragma once
// How the travellers eat, and how they react when a pattern shows on their cloaks.
#include <cstdint>

#include "engine/base/text.h"

namespace zanthe {

enum class TopFloorMonsterEatingOption : std::int32_t { SendOutEyes = 0, SendOutHat = 1 };
enum class TopFloorMonsterPatternReactionOption : std::int32_t { None = -1, BodyReaction = 0, HeadReaction = 1 };
ENGINE_ENUM_NAMES(TopFloorMonsterPatternReactionOption, {TopFloorMonsterPatternReactionOption::None, "None"},
                  {TopFloorMonsterPatternReactionOption::BodyReaction, "BodyReaction"},
                  {TopFloorMonsterPatternReactionOption::HeadReaction, "HeadReaction"})

}  // namespace zanthe
