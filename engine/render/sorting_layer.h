#pragma once
// Sorting layers by name, in draw order, as the project settings declare them. "Default" is
// always present; unknown names sort as "Default".
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayer {
 public:
  // Replaces the table; "Default" is added at the front when missing. Duplicates are dropped.
  static void SetLayers(const std::vector<std::string>& names);
  static const std::vector<std::string>& layers();
  // Position in the table; the position of "Default" for an unknown name.
  static int NameToID(std::string_view name);
  static bool Exists(std::string_view name);
};

}  // namespace engine
