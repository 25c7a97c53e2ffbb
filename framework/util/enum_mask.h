#pragma once
// Run-time halves of the editor's enum-mask fields: a member's position in its enum's name
// list, and whether a mask holds a member's bit.
#include <cstdint>
#include <string_view>

#include "engine/base/text.h"

namespace zanthe {

struct EnumMaskAttribute {
  // The position of the name in E's name list, or -1.
  template <engine::HasEnumNames E>
  static int GetEnumIndex(std::string_view enumAsString) {
    int index = 0;
    for (const auto& entry : engine::EnumNames<E>::Entries()) {
      if (entry.name == enumAsString) return index;
      ++index;
    }
    return -1;
  }

  // Bit (enumValue mod 32) of the mask, negative values counted from the top.
  static bool EnumInMaskedAttribute(int enumValue, std::int32_t maskedAttribute) {
    const int bit = ((enumValue % 32) + 32) % 32;
    return ((static_cast<std::uint32_t>(maskedAttribute) >> bit) & 1u) != 0;
  }
};

}  // namespace zanthe
