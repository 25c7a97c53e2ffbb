#pragma once
// Immediate debug widgets on the developer HUD: a call made every frame with a label shows that
// widget while the HUD is open and returns its value. The label is the widget's identity; the
// widget is made on the first call and removed at the end of a shown frame in which nobody
// called it. A player's change is seen once by a caller that polls every frame; otherwise the
// caller's value is pushed into the widget. While the HUD is hidden every call returns the
// caller's value and makes nothing (the read-only slider excepted). A label reused by another
// kind of widget is logged once and answered with the caller's value.
#include <cstddef>
#include <string>
#include <vector>

#include "devtools/hud/enum_names.h"

namespace zanthe {

class ImGUI {
 public:
  // True in the call that sees the player's click.
  static bool Button(const std::string& label, const std::string& panelID = {});
  static bool Toggle(const std::string& label, bool value, const std::string& panelID = {});
  static float Slider(const std::string& label, float initialValue, float min, float max, float value,
                      const std::string& panelID = {});
  // Read-only: the slider's current value; works while the HUD is hidden too.
  static float Slider(const std::string& label, float initialValue, float min, float max,
                      const std::string& panelID = {});
  // Always on the default panel.
  static int Dropdown(const std::string& label, const std::vector<std::string>& options, int selected,
                      const std::string& panelID = {});
  template <class T>
  static T Dropdown(const std::string& label, T selected, const std::string& panelID = {}) {
    const int index = DropdownEnum(label, EnumNames<T>::Get(), static_cast<int>(selected), panelID);
    return static_cast<T>(index);
  }
  static void Text(const std::string& label, const std::string& text, const std::string& panelID = {});
  static std::string GetPanel(const std::string& panelID);

  // Run by the panel builder at the end of every frame in which the HUD is shown.
  static void EndOfFrameUpdate();
  // Forgets every widget; run when the panel builder goes.
  static void Destroy();
  static std::size_t widgetCount();

 private:
  static int DropdownEnum(const std::string& label, const std::vector<std::string>& names, int selected,
                          const std::string& panelID);
};

}  // namespace zanthe
