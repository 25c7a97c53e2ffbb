/*
 * Keeps a chosen index within a list of texts, and one open list for the whole program. Set clamps
 * the index, refreshes the caption and notifies if asked. Show stores the dropdown in a shared
 * handle read through open(): Canvas draws that dropdown's list last, and EventSystem sends it the
 * next press. Drawing and hit testing both place rows with ItemRect.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/gui/draw_list.h"
#include "engine/gui/font.h"
#include "engine/object/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// There is a single handle, so showing one dropdown replaces whichever was open.
Handle<Dropdown>& OpenOne() {
  static auto* open = new Handle<Dropdown>;
  return *open;
}

}  // namespace

Dropdown* Dropdown::open() {
  Dropdown* d = OpenOne().Get();
  return d != nullptr && d->isActiveAndEnabled() ? d : nullptr;
}

void Dropdown::ClearOptions() {
  options_.clear();
  value_ = 0;
  ShowCaption();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
  options_.insert(options_.end(), options.begin(), options.end());
  ShowCaption();
}

void Dropdown::SetValue(int value) { Set(value, true); }
void Dropdown::SetValueWithoutNotify(int value) { Set(value, false); }

void Dropdown::Set(int value, bool notify) {
  // With no options this is 0, which keeps the clamp range valid. With three options, 7 becomes 2
  // and -1 becomes 0.
  const int last = std::max(0, static_cast<int>(options_.size()) - 1);
  const int v = std::clamp(value, 0, last);
  // Compared after clamping: with three options and value 2, SetValue(9) raises nothing.
  const bool changed = v != value_;
  value_ = v;
  ShowCaption();
  if (changed && notify) onValueChanged.Invoke(v);
}

void Dropdown::ShowCaption() const {
  Text* caption = captionText.Get();
  if (caption == nullptr) return;
  const bool inside = value_ >= 0 && static_cast<std::size_t>(value_) < options_.size();
  caption->text = inside ? options_[static_cast<std::size_t>(value_)] : std::string();
}

void Dropdown::Show() {
  if (isActiveAndEnabled() && interactable) OpenOne() = this;
}

void Dropdown::Hide() {
  // Checked because OnDisable also calls this: disabling one dropdown must not close another's
  // list.
  if (OpenOne().Refers(this)) OpenOne().Reset();
}

bool Dropdown::isShowing() const { return open() == this; }

Rect Dropdown::ItemRect(int index) const {
  const RectTransform* own = GetComponent<RectTransform>();
  const Rect r = own != nullptr ? own->rect() : Rect();
  // Rows start at the dropdown's lower edge: if that is y 140 and itemHeight is 30, row 2 starts
  // at 200.
  return {r.x, r.yMax() + itemHeight * static_cast<float>(index), r.width, itemHeight};
}

void Dropdown::DrawList(GuiDrawList& list) const {
  const Text* caption = captionText.Get();
  Font* font = caption != nullptr ? caption->ResolvedFont() : Font::Default();
  const int size = caption != nullptr && caption->fontSize > 0 ? caption->fontSize : Font::kDefaultSize;
  const Color textColor = caption != nullptr ? caption->color : Color::Black();
  const TextAnchor alignment = caption != nullptr ? caption->alignment : TextAnchor::MiddleLeft;
  for (std::size_t i = 0; i < options_.size(); ++i) {
    const Rect row = ItemRect(static_cast<int>(i));
    list.AddTexture(row, nullptr, static_cast<int>(i) == value_ ? selectedItemColor : itemColor);
    list.AddText(row, LayoutText(font, size, options_[i], row, alignment, {}), textColor);
  }
}

void Dropdown::OnListPress(Vector2 position) {
  // Closed before the choice is made, so an onValueChanged listener sees the list shut and can
  // open another without it being closed again here.
  Hide();
  for (std::size_t i = 0; i < options_.size(); ++i) {
    if (ItemRect(static_cast<int>(i)).Contains(position)) {
      SetValue(static_cast<int>(i));
      return;
    }
  }
}

void Dropdown::OnEnable() {
  // Visit can load any value from a file; this brings it into range and fills the caption without
  // raising the event.
  Set(value_, false);
}

void Dropdown::OnDisable() { Hide(); }

void Dropdown::OnPointerClick(const PointerEventData&) {
  if (isShowing()) {
    Hide();
  } else {
    Show();
  }
}

}  // namespace engine
