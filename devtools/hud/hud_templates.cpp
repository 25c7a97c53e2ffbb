/*
 * Builds the developer tools' objects from rectangles, images and text, with no assets. Small
 * helpers (Span, Fill, Label, Widget) are combined into one template per widget kind, which
 * MakeWidgetTemplates stores in the DebugGUI builder's fields. MakeLogConsole uses the same
 * helpers to assemble the log console and hands its parts to the LogViewer. Sizes derive from the
 * panel constants in the header, so rows and grid cells agree. Vertical positions run downward,
 * with 0 at the top of the parent.
 */
#include "devtools/hud/hud_templates.h"

#include "devtools/hud/debug_gui.h"
#include "devtools/log/log_entry.h"
#include "devtools/log/log_viewer.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace zanthe::hud_templates {
namespace {

const engine::Color kPanelColor{0.1f, 0.1f, 0.15f, 0.85f};
const engine::Color kWidgetColor{0.3f, 0.32f, 0.4f, 1.0f};
const engine::Color kAccentColor{0.35f, 0.75f, 0.45f, 1.0f};

// A RectTransform spanning the fractions [from, to] of the parent's width and its full height.
engine::RectTransform* Span(engine::GameObject& object, float from, float to) {
  auto* rt = object.AddComponent<engine::RectTransform>();
  // Equal offsets at both anchors with a zero sizeDelta make the size follow the parent: from 0.5
  // to 0.96 of a 240 pixel row is about 110 pixels.
  rt->anchorMin = {from, 0.0f};
  rt->anchorMax = {to, 1.0f};
  rt->sizeDelta = {0.0f, 0.0f};
  return rt;
}

// Decorations pass false for takesPresses, so that a press on them goes to the widget's root,
// where the Button, Toggle, Slider or Dropdown component sits.
engine::Image* Fill(engine::GameObject& object, const engine::Color& color, bool takesPresses) {
  auto* image = object.AddComponent<engine::Image>();
  image->color = color;
  image->raycastTarget = takesPresses;
  return image;
}

engine::Text* Label(engine::GameObject& parent, const std::string& name, float from, float to,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleLeft) {
  engine::GameObject* object = Child(name, parent);
  Span(*object, from, to);
  auto* text = object->AddComponent<engine::Text>();
  text->color = engine::Color::White();
  text->alignment = alignment;
  text->raycastTarget = false;
  return text;
}

// The template's root: a background the size of a panel row.
engine::GameObject* Widget(const std::string& name, engine::GameObject& holder, bool takesPresses = true) {
  engine::GameObject* object = Child(name, holder);
  auto* rt = object->AddComponent<engine::RectTransform>();
  // 260 - 20 = 240 pixels wide, the same as the cell size that Panel sets; change the two
  // together.
  rt->sizeDelta = {kPanelWidth - 20.0f, kRowHeight};
  Fill(*object, kWidgetColor, takesPresses);
  return object;
}

void MakeButton(DebugGUI& builder, engine::GameObject& holder) {
  engine::GameObject* button = Widget("Button", holder);
  button->AddComponent<engine::Button>();
  Label(*button, "Text", 0.04f, 1.0f);
  builder.button = button;
}

void MakeToggle(DebugGUI& builder, engine::GameObject& holder) {
  engine::GameObject* object = Widget("Toggle", holder);
  auto* toggle = object->AddComponent<engine::Toggle>();
  engine::GameObject* check = Child("Checkmark", *object);
  // On a 240 pixel row the check mark takes about 211 to 235 and the label ends at 204, so the two
  // don't overlap.
  Span(*check, 0.88f, 0.98f);
  toggle->graphic = Fill(*check, kAccentColor, false);
  Label(*object, "Label", 0.04f, 0.85f);
  builder.toggle = object;
}

void MakeSlider(DebugGUI& builder, engine::GameObject& holder) {
  engine::GameObject* object = Widget("Slider", holder);
  auto* slider = object->AddComponent<engine::Slider>();
  engine::GameObject* fill = Child("Fill", *object);
  // The fill and handle start at the middle only as a layout for the template; the Slider
  // component is given both rectangles.
  slider->fillRect = Span(*fill, 0.0f, 0.5f);
  Fill(*fill, kAccentColor, false);
  engine::GameObject* handle = Child("Handle", *object);
  // Both anchors lie at the same point, so the span has no width of its own and the sizeDelta
  // below supplies the handle's 6 pixels.
  slider->handleRect = Span(*handle, 0.5f, 0.5f);
  slider->handleRect->sizeDelta = {6.0f, 0.0f};
  Fill(*handle, engine::Color::White(), false);
  Label(*object, "Label", 0.04f, 1.0f);
  builder.slider = object;
}

void MakeDropdown(DebugGUI& builder, engine::GameObject& holder) {
  engine::GameObject* object = Widget("Dropdown", holder);
  auto* dropdown = object->AddComponent<engine::Dropdown>();
  Label(*object, "Label", 0.04f, 0.5f);
  // The label takes the left half and the caption the right half, aligned to the right edge.
  dropdown->captionText = Label(*object, "Caption", 0.5f, 0.96f, engine::TextAnchor::MiddleRight);
  dropdown->itemHeight = kRowHeight;
  builder.dropdown = object;
}

void MakeText(DebugGUI& builder, engine::GameObject& holder) {
  // Not made with Widget: the root itself carries the value's Text and has no background. The
  // value is aligned right over the full row and the label lies on the left 60 percent.
  engine::GameObject* object = Child("Text", holder);
  auto* rt = object->AddComponent<engine::RectTransform>();
  rt->sizeDelta = {kPanelWidth - 20.0f, kRowHeight};
  auto* value = object->AddComponent<engine::Text>();
  value->color = engine::Color::White();
  value->alignment = engine::TextAnchor::MiddleRight;
  value->raycastTarget = false;
  Label(*object, "Label", 0.0f, 0.6f);
  builder.text = object;
}

engine::GameObject* MakeRowTemplate(engine::GameObject& console) {
  engine::GameObject* row = Child("Row", console);
  row->AddComponent<engine::RectTransform>();
  auto* entry = row->AddComponent<LogEntry>();
  // Fully transparent, yet it takes presses, which lets the whole row be hit and not just its icon
  // or text.
  entry->background = Fill(*row, engine::Color::Clear(), true);
  engine::GameObject* icon = Child("Icon", *row);
  Span(*icon, 0.0f, 0.02f);
  entry->image = Fill(*icon, engine::Color::White(), false);
  entry->text = Label(*row, "Message", 0.03f, 1.0f);
  entry->text->fontSize = 12;
  engine::GameObject* selection = Child("Selection", *row);
  Span(*selection, 0.0f, 1.0f);
  // Starts with alpha 0, so a new row shows no selection; the entry keeps the image.
  entry->selectionOutline = Fill(*selection, engine::Color(0.4f, 0.6f, 1.0f, 0.0f), false);
  // Inactive, so the template itself isn't shown in the console.
  row->SetActive(false);
  return row;
}

// The console's open switch in its top right corner: it shows and hides the list.
engine::Toggle* MakeOpenSwitch(engine::GameObject& console, engine::GameObject& list) {
  engine::GameObject* object = Child("Open", console);
  auto* rt = object->AddComponent<engine::RectTransform>();
  // Anchors and pivot share the parent's top right corner, so the offset below places the switch
  // 10 pixels in from the right and 10 down.
  rt->anchorMin = rt->anchorMax = rt->pivot = {1.0f, 0.0f};
  rt->anchoredPosition = {-10.0f, 10.0f};
  rt->sizeDelta = {24.0f, 24.0f};
  Fill(*object, kWidgetColor, true);
  auto* toggle = object->AddComponent<engine::Toggle>();
  engine::GameObject* check = Child("Checkmark", *object);
  Stretch(*check, 5.0f);
  toggle->graphic = Fill(*check, kAccentColor, false);
  // The handle reads empty once the list is gone.
  toggle->onValueChanged.Add([shown = engine::Handle<engine::GameObject>(&list)](bool on) {
    if (shown) shown->SetActive(on);
  });
  return toggle;
}

}  // namespace

engine::GameObject* Child(const std::string& name, engine::GameObject& parent) {
  return engine::GameObject::Create(name, parent.transform());
}

void Stretch(engine::GameObject& object, float inset) {
  auto* rt = object.GetComponent<engine::RectTransform>();
  // Reuses a RectTransform that is already there, so it can be called on an object that has one.
  if (rt == nullptr) rt = object.AddComponent<engine::RectTransform>();
  rt->anchorMin = {0.0f, 0.0f};
  rt->anchorMax = {1.0f, 1.0f};
  // The inset counts on both sides: 10 pixels in from each edge makes the rectangle 20 smaller in
  // width and height.
  rt->sizeDelta = {-2.0f * inset, -2.0f * inset};
}

engine::GameObject* Panel(const std::string& name, engine::GameObject& parent) {
  engine::GameObject* panel = Child(name, parent);
  auto* rt = panel->AddComponent<engine::RectTransform>();
  rt->sizeDelta = {kPanelWidth, kPanelHeight};
  Fill(*panel, kPanelColor, false);
  auto* grid = panel->AddComponent<engine::GridLayoutGroup>();
  // The padding of 10 on both sides leaves 240 of the 260 pixels, one cell's width. Of the height,
  // 400 pixels remain: eleven rows of 30 with gaps of 6 take 390, a twelfth would not fit.
  grid->padding = {10, 10, 10, 10};
  grid->cellSize = {kPanelWidth - 20.0f, kRowHeight};
  grid->spacing = {0.0f, 6.0f};
  grid->constraintCount = 1;
  return panel;
}

// Leaves the templates themselves active; they stay out of sight because DeveloperTools
// deactivates the holder before this call.
void MakeWidgetTemplates(DebugGUI& builder, engine::GameObject& holder) {
  MakeButton(builder, holder);
  MakeToggle(builder, holder);
  MakeSlider(builder, holder);
  MakeDropdown(builder, holder);
  MakeText(builder, holder);
  builder.panel = Panel("Panel", holder);
}

engine::GameObject* MakeLogConsole(engine::GameObject& parent) {
  // The lower half of the screen: the list above, the selected row's stack trace below.
  engine::GameObject* console = Child("Logger", parent);
  auto* rt = console->AddComponent<engine::RectTransform>();
  rt->anchorMin = {0.0f, 0.5f};
  rt->anchorMax = {1.0f, 1.0f};
  // Takes 10 pixels off each side of the console's half of the screen.
  rt->sizeDelta = {-20.0f, -20.0f};
  Fill(*console, kPanelColor, false);
  auto* viewer = console->AddComponent<LogViewer>();

  engine::GameObject* list = Child("List", *console);
  auto* listRect = list->AddComponent<engine::RectTransform>();
  listRect->anchorMin = {0.0f, 0.0f};
  // The list ends at 75 percent of the console's height and the stack trace starts at 77 percent,
  // which keeps the two apart.
  listRect->anchorMax = {1.0f, 0.75f};
  listRect->sizeDelta = {-20.0f, -10.0f};
  engine::GameObject* content = Child("Content", *list);
  auto* contentRect = content->AddComponent<engine::RectTransform>();
  // Anchored to the list's top edge with the pivot at its top, so extra height extends the content
  // downward and the first row stays in place.
  contentRect->anchorMin = {0.0f, 0.0f};
  contentRect->anchorMax = {1.0f, 0.0f};
  contentRect->pivot = {0.5f, 0.0f};
  auto* rows = content->AddComponent<engine::GridLayoutGroup>();
  // The row height is read from the viewer just added, so the grid uses the same value as the
  // viewer.
  rows->cellSize = {1880.0f, viewer->rowHeight};
  rows->constraintCount = 1;
  viewer->Content = contentRect;
  viewer->contentGroup = list;

  viewer->StackTraceText = Label(*console, "StackTrace", 0.01f, 1.0f, engine::TextAnchor::UpperLeft);
  auto* traceRect = viewer->StackTraceText->rectTransform();
  // Label spans the parent's full height, so its anchors are replaced here to confine the trace to
  // the lower part.
  traceRect->anchorMin = {0.01f, 0.77f};
  traceRect->anchorMax = {0.99f, 1.0f};
  viewer->StackTraceText->fontSize = 12;

  // The switch hangs on the console and not on the list it hides; otherwise closing the list would
  // take the switch away too.
  viewer->toggleOpen = MakeOpenSwitch(*console, *list);
  viewer->rowTemplate = MakeRowTemplate(*console);
  return console;
}

}  // namespace zanthe::hud_templates
