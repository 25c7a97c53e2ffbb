#pragma once
// The look of the developer tools: the widget templates of the panel builder and the log
// console's objects, made in code (plain rectangles and text in GUI pixels).
#include <string>

namespace engine {
class GameObject;
}

namespace zanthe {

class DebugGUI;

namespace hud_templates {

constexpr float kPanelWidth = 260.0f;
constexpr float kPanelHeight = 420.0f;
constexpr float kRowHeight = 30.0f;

// A new object under `parent`.
engine::GameObject* Child(const std::string& name, engine::GameObject& parent);
// A RectTransform covering the parent, `inset` pixels in from each side.
void Stretch(engine::GameObject& object, float inset);
// A panel: a background with a one-column grid for widgets.
engine::GameObject* Panel(const std::string& name, engine::GameObject& parent);
// One inactive template per widget kind under `holder`, handed to the builder.
void MakeWidgetTemplates(DebugGUI& builder, engine::GameObject& holder);
// The log console's object (with its LogViewer) under `parent`.
engine::GameObject* MakeLogConsole(engine::GameObject& parent);

}  // namespace hud_templates
}  // namespace zanthe
