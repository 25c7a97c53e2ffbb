#pragma once
// Member names of an enumeration, for the enumeration dropdowns. Specialise EnumNames<T> with
// `static const std::vector<std::string>& Get()`: the names in declaration order, the member
// with value i at position i.
#include <string>
#include <vector>

namespace zanthe {

template <class T>
struct EnumNames;

// The position of the name among the members; -1 when it is none of them.
inline int IndexOfEnumName(const std::vector<std::string>& names, const std::string& name) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace zanthe
