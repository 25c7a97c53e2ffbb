#pragma once
// The panel builder of the developer HUD: panels, buttons, toggles, sliders, texts and
// dropdowns made at run time from its template objects, their events wired to callbacks.
// Also keeps the frame phase the immediate debug widgets read (frameCount, update).
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/object.h"
#include "engine/object/behaviour.h"
#include "engine/object/game_object.h"

namespace engine {
class Button;
class Dropdown;
class GridLayoutGroup;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace zanthe {

using OnFunctionDelegate = std::function<void()>;
using OnBoolChangedDelegate = std::function<void(bool)>;
using OnFloatChangedDelegate = std::function<void(float)>;
using OnIntChangedDelegate = std::function<void(int)>;

class DebugGUI : public engine::Behaviour {
  ENGINE_OBJECT(DebugGUI, engine::Behaviour)

 public:
  // The default panel; its parent holds every panel.
  engine::Handle<engine::GridLayoutGroup> panelGroup;
  // One inactive template per widget kind.
  engine::Handle<engine::GameObject> button, slider, dropdown, toggle, panel, text;

  static DebugGUI* Instance() { return instance_.Get(); }
  // True from the builder's Update to its LateUpdate.
  static bool update() { return update_; }
  // The engine's frame counter, copied at the builder's Update.
  static int frameCount() { return frameCount_; }
  // -1 during the frame's update phase, 0 after the builder's late update.
  static int frameOffset() { return update_ ? -1 : 0; }

  // An empty panelID means the default panel. Each call returns the widget made; null when a
  // template is missing.
  engine::GridLayoutGroup* Panel(const std::string& label);
  engine::Button* Button(const std::string& label, OnFunctionDelegate onClick, const std::string& panelID = {});
  engine::Toggle* Toggle(const std::string& label, OnBoolChangedDelegate onToggle, bool value,
                         const std::string& panelID = {});
  // A value of -infinity starts the slider in the middle of its range.
  engine::Slider* Slider(const std::string& label, float min, float max, OnFloatChangedDelegate onValueChanged,
                         float value = -std::numeric_limits<float>::infinity(), const std::string& panelID = {});
  engine::Text* Text(const std::string& label, const std::string& text, const std::string& panelID = {});
  engine::Dropdown* Dropdown(const std::string& label, const std::vector<std::string>& options,
                             OnIntChangedDelegate onValueChanged, int value, const std::string& panelID = {});
  // Over an enumeration with a name table (EnumNames<T>): options in declaration order.
  template <class T>
  engine::Dropdown* Dropdown(const std::string& label, std::function<void(T)> onValueChanged, T selected,
                             const std::string& panelID = {});

  // The panel's name, making the panel when missing; empty for no identifier.
  static std::string GetPanel(const std::string& panelID);
  // The grid of that panel (the default one for an empty identifier), made when missing.
  engine::GridLayoutGroup* FindPanel(const std::string& panelID);

  // Tests and the program start afresh.
  static void ResetForTests();

 protected:
  // Contract: runs before any immediate widget caller's Update (the HUD sets its order).
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  // A shown copy of the template under the panel, named and captioned `label`; its component T.
  template <class T>
  T* MakeWidget(const engine::GameObject* templateObject, const std::string& label, const std::string& panelID);
  // Names the copy and its widget's object `label`, captions it and shows it.
  static void Present(engine::GameObject& copy, const std::string& label, engine::Component& widget);
  engine::Routine EndOfFrame();

  static inline engine::Handle<DebugGUI> instance_;
  static inline bool update_ = false;
  static inline int frameCount_ = 0;
};

}  // namespace zanthe

#include "devtools/hud/debug_gui_inl.h"
