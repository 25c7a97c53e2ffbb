/*
 * Builds HUD widgets by cloning template objects into a panel's grid, and tracks the phase of the
 * frame. The widget methods go through MakeWidget, which finds or makes the panel, clones the
 * template, locates the typed component and lets Present label and show the copy; the widget
 * method then sets any starting value and connects the callback. Separately, Update and LateUpdate
 * switch a static phase flag, and while the HUD is active a routine runs ImGUI's end-of-frame
 * step. Static callers reach the current builder through a handle that OnEnable sets.
 */
#include "devtools/hud/debug_gui.h"

#include <cmath>
#include <utility>

#include "devtools/hud/debug_manager.h"
#include "devtools/hud/im_gui.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/object/transform.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace zanthe {
namespace {

// The caption: the first text at or below the widget, else the first in the copy; for a text
// widget the first other text below it when there is one.
engine::Text* FindCaption(engine::GameObject& copy, engine::Component& widget) {
  engine::Text* caption = widget.gameObject()->GetComponentInChildren<engine::Text>(true);
  if (caption == nullptr) caption = copy.GetComponentInChildren<engine::Text>(true);
  // A text widget finds itself first, yet its own text is reserved for the value that Text()
  // writes later, so the label goes to another text if there is one.
  if (caption != nullptr && caption == &widget) {
    for (engine::Text* other : widget.gameObject()->GetComponentsInChildren<engine::Text>(true)) {
      if (other != caption) return other;
    }
  }
  return caption;
}

}  // namespace

void DebugGUI::OnEnable() { instance_ = this; }

void DebugGUI::OnDisable() {
  // The test matters when a second builder was enabled before this one is disabled: the handle
  // then belongs to the newer one and must stay.
  if (instance_.Refers(this)) instance_.Reset();
}

void DebugGUI::Update() {
  frameCount_ = static_cast<int>(engine::Time::frameCount());
  update_ = true;
}

void DebugGUI::LateUpdate() {
  // Cleared before the HUD check, so the update phase ends even while the HUD is inactive.
  update_ = false;
  if (DebugManager::isHudActive()) StartRoutine(EndOfFrame(), "DebugGUI.EndOfFrame");
}

engine::Routine DebugGUI::EndOfFrame() {
  co_await engine::WaitForEndOfFrame{};
  ImGUI::EndOfFrameUpdate();
}

void DebugGUI::OnDestroy() { ImGUI::Destroy(); }

void DebugGUI::ResetForTests() {
  instance_.Reset();
  update_ = false;
  frameCount_ = 0;
}

void DebugGUI::Present(engine::GameObject& copy, const std::string& label, engine::Component& widget) {
  copy.SetName(label);
  widget.gameObject()->SetName(label);
  if (engine::Text* caption = FindCaption(copy, widget)) caption->text = label;
  // Activation comes last so that the copy appears already named and captioned.
  copy.SetActive(true);
}

template <class T>
T* DebugGUI::MakeWidget(const engine::GameObject* templateObject, const std::string& label,
                        const std::string& panelID) {
  // The panel lookup runs before the template check, so a new panelID gets its panel even if the
  // template is missing.
  engine::GridLayoutGroup* grid = FindPanel(panelID);
  if (!engine::IsAlive(templateObject) || grid == nullptr) {
    engine::Debug::LogError("DebugGUI: no template or panel for the widget '" + label + "'");
    return nullptr;
  }
  engine::GameObject* copy = engine::Instantiate(templateObject, grid->transform());
  if (copy == nullptr) return nullptr;
  T* widget = copy->GetComponentInChildren<T>(true);
  if (widget == nullptr) {
    engine::Debug::LogError("DebugGUI: the template for '" + label + "' has no widget of its kind");
    // Removes the clone so that a mismatched template leaves no stray object under the grid.
    engine::Object::Destroy(copy);
    return nullptr;
  }
  Present(*copy, label, *widget);
  return widget;
}

// Makes a new panel on each successful call, even for a label already in use; FindPanel is the
// method that reuses an existing one.
engine::GridLayoutGroup* DebugGUI::Panel(const std::string& label) {
  if (!engine::IsAlive(panel.Get()) || panelGroup == nullptr) {
    engine::Debug::LogError("DebugGUI: no panel template for '" + label + "'");
    return nullptr;
  }
  // New panels become siblings of the default one, which is where FindPanel searches.
  engine::Transform* holder = panelGroup->transform()->parent();
  engine::GameObject* copy = engine::Instantiate(panel.Get(), holder);
  if (copy == nullptr) return nullptr;
  copy->SetName(label);
  auto* grid = copy->GetComponentInChildren<engine::GridLayoutGroup>(true);
  if (grid != nullptr) grid->gameObject()->SetName(label);
  copy->SetActive(true);
  return grid;
}

engine::GridLayoutGroup* DebugGUI::FindPanel(const std::string& panelID) {
  if (panelID.empty() || panelGroup == nullptr) return panelGroup.Get();
  engine::Transform* holder = panelGroup->transform()->parent();
  if (holder == nullptr) return panelGroup.Get();
  for (int i = 0; i < holder->childCount(); ++i) {
    engine::GameObject* child = holder->GetChild(i)->gameObject();
    // Panels are matched by object name, so renaming one makes the next lookup build another. A
    // match without a grid does not end the search.
    if (engine::IsAlive(child) && child->name() == panelID) {
      if (auto* grid = child->GetComponentInChildren<engine::GridLayoutGroup>(true)) return grid;
    }
  }
  return Panel(panelID);
}

std::string DebugGUI::GetPanel(const std::string& panelID) {
  if (panelID.empty()) return {};
  if (DebugGUI* builder = Instance()) builder->FindPanel(panelID);
  // The identifier comes back even when there is no builder, so the result does not prove that the
  // panel exists.
  return panelID;
}

engine::Button* DebugGUI::Button(const std::string& label, OnFunctionDelegate onClick, const std::string& panelID) {
  auto* widget = MakeWidget<engine::Button>(button.Get(), label, panelID);
  if (widget != nullptr) {
    widget->onClick.Add([onClick = std::move(onClick)] {
      // Calling an empty std::function throws, so a widget made without a callback has to be
      // caught here.
      if (onClick) onClick();
    });
  }
  return widget;
}

engine::Toggle* DebugGUI::Toggle(const std::string& label, OnBoolChangedDelegate onToggle, bool value,
                                 const std::string& panelID) {
  auto* widget = MakeWidget<engine::Toggle>(toggle.Get(), label, panelID);
  if (widget != nullptr) {
    // Set without notification and before the listener is added, so building the toggle does not
    // report a change.
    widget->SetIsOnWithoutNotify(value);
    widget->onValueChanged.Add([onToggle = std::move(onToggle)](bool on) {
      if (onToggle) onToggle(on);
    });
  }
  return widget;
}

engine::Slider* DebugGUI::Slider(const std::string& label, float min, float max, OnFloatChangedDelegate onValueChanged,
                                 float value, const std::string& panelID) {
  auto* widget = MakeWidget<engine::Slider>(slider.Get(), label, panelID);
  if (widget != nullptr) {
    widget->SetMinValue(min);
    widget->SetMaxValue(max);
    // A range of 0 to 10 with the default value starts at 5. Only negative infinity selects the
    // middle; other values are passed on as given.
    widget->SetValueWithoutNotify(std::isinf(value) && value < 0 ? (min + max) / 2.0f : value);
    widget->onValueChanged.Add([onValueChanged = std::move(onValueChanged)](float v) {
      if (onValueChanged) onValueChanged(v);
    });
  }
  return widget;
}

engine::Text* DebugGUI::Text(const std::string& label, const std::string& shown, const std::string& panelID) {
  auto* widget = MakeWidget<engine::Text>(text.Get(), label, panelID);
  // Runs after the label was applied, so if the widget's own text was the only one found, the
  // shown value replaces the label.
  if (widget != nullptr) widget->text = shown;
  return widget;
}

engine::Dropdown* DebugGUI::Dropdown(const std::string& label, const std::vector<std::string>& options,
                                     OnIntChangedDelegate onValueChanged, int value, const std::string& panelID) {
  auto* widget = MakeWidget<engine::Dropdown>(dropdown.Get(), label, panelID);
  if (widget != nullptr) {
    // The template's options go first, and the value is set last because it is an index into the
    // new list.
    widget->ClearOptions();
    widget->AddOptions(options);
    widget->SetValueWithoutNotify(value);
    widget->onValueChanged.Add([onValueChanged = std::move(onValueChanged)](int chosen) {
      if (onValueChanged) onValueChanged(chosen);
    });
  }
  return widget;
}

}  // namespace zanthe
