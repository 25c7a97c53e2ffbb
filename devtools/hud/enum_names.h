#pragma once
// Member names of an enumeration, for the enumeration dropdowns. Specialise EnumNames<T> with
// `static const std::vector<std::string>& Get()`: the names in declaration order, the member
// with value i at position i.
#include <string>
#include <vector>

namespace zanthe {

template <class T>
struct EnumNames;

}  // namespace zanthe
