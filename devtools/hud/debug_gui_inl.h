#pragma once
// Template members of DebugGUI (included at the end of debug_gui.h).
#include <utility>

#include "devtools/hud/enum_names.h"

namespace zanthe {

template <class T>
engine::Dropdown* DebugGUI::Dropdown(const std::string& label, std::function<void(T)> onValueChanged, T selected,
                                     const std::string& panelID) {
  const std::vector<std::string>& names = EnumNames<T>::Get();
  const int index = static_cast<int>(selected);
  return Dropdown(
      label, names,
      // The member named at the chosen position is the one of that value.
      [onValueChanged = std::move(onValueChanged), &names](int chosen) {
        if (chosen >= 0 && static_cast<std::size_t>(chosen) < names.size() && onValueChanged) {
          onValueChanged(static_cast<T>(chosen));
        }
      },
      index, panelID);
}

}  // namespace zanthe
