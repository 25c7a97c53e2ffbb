/*
 * Turns the touch with finger id 0 into pointer callbacks on selectables. Press finds the target
 * and keeps it in pressed_; drags go to that target until Release sends it the up and perhaps a
 * click. Only the first enabled system acts, so several can exist without doubling events.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/object/game_object.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"

namespace engine {
namespace {

std::vector<Handle<EventSystem>>& Enabled() {
  static auto* all = new std::vector<Handle<EventSystem>>;
  return *all;
}

// Climbs from the graphic that was hit, so a label inside a button leads to the button. Disabled
// selectables are passed over in favour of one further up.
Selectable* SelectableOf(const Graphic& graphic) {
  for (GameObject* g = graphic.gameObject(); g != nullptr; g = g->parent()) {
    for (const auto& c : g->components()) {
      auto* s = ComponentCast<Selectable>(c.get());
      if (s != nullptr && s->isActiveAndEnabled()) return s;
    }
  }
  return nullptr;
}

// Touches are y up from the bottom of the screen; the GUI is y down from the top.
Vector2 ToGui(Vector2 screen) { return {screen.x, static_cast<float>(Screen::height()) - screen.y}; }

}  // namespace

EventSystem* EventSystem::current() {
  for (const auto& h : Enabled()) {
    if (EventSystem* e = h.Get()) return e;
  }
  return nullptr;
}

void EventSystem::OnEnable() { Enabled().push_back(this); }

void EventSystem::OnDisable() {
  // Empty handles are swept out as well.
  std::erase_if(Enabled(), [this](const Handle<EventSystem>& h) { return h.Refers(this) || !h; });
  pressed_.Reset();
}

Selectable* EventSystem::RaycastSelectable(Vector2 guiPoint) {
  const std::vector<Graphic*> graphics = Canvas::GraphicsInDrawOrder();
  for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
    const Graphic* g = *it;
    if (!g->raycastTarget || !g->rect().Contains(guiPoint)) continue;
    Selectable* s = SelectableOf(*g);
    // The frontmost raycast target decides alone: if it has no selectable, or one that is not
    // interactable, it blocks whatever lies behind.
    return s != nullptr && s->interactable ? s : nullptr;
  }
  return nullptr;
}

void EventSystem::Update() {
  if (current() != this) return;
  const Touch* finger = nullptr;
  for (const Touch& t : Input::touches()) {
    if (t.fingerId == 0) finger = &t;
  }
  if (finger == nullptr) {
    pressed_.Reset();  // the finger went without an end (input was reset)
    return;
  }
  const Vector2 at = ToGui(finger->position);
  // Must come before position is overwritten, as it needs last frame's value.
  pointer_.delta = at - pointer_.position;
  pointer_.position = at;
  switch (finger->phase) {
    case TouchPhase::Began:
      // Starts afresh, so the jump from the previous touch's last position is not taken for
      // movement.
      pointer_ = PointerEventData{0, at, at, {}};
      Press(pointer_);
      break;
    case TouchPhase::Moved:
      // The target keeps receiving drags even when the finger has left its area.
      if (Selectable* s = pressed_.Get(); s != nullptr && s->isActiveAndEnabled()) s->OnDrag(pointer_);
      break;
    case TouchPhase::Stationary:
      break;
    case TouchPhase::Ended:
      Release(pointer_, true);
      break;
    case TouchPhase::Canceled:
      Release(pointer_, false);
      break;
  }
}

void EventSystem::Press(const PointerEventData& pointer) {
  pressed_.Reset();
  // An open list takes the press wherever it lands. pressed_ stays empty, so lifting that finger
  // clicks nothing, and the selection is unchanged.
  if (Dropdown* open = Dropdown::open()) {
    open->OnListPress(pointer.position);
    return;
  }
  Selectable* s = RaycastSelectable(pointer.position);
  if (s == nullptr) {
    // A press that finds no usable target clears the selection.
    selected_.Reset();
    return;
  }
  selected_ = s->gameObject();
  pressed_ = s;
  s->OnPointerDown(pointer);
}

void EventSystem::Release(const PointerEventData& pointer, bool click) {
  Selectable* s = pressed_.Get();
  // Cleared before the callbacks, so the press is already over when they run.
  pressed_.Reset();
  if (s == nullptr || !s->isActiveAndEnabled()) return;
  s->OnPointerUp(pointer);
  // Enabled state is tested again because OnPointerUp may have changed it. A click also needs the
  // finger to lift over the same selectable; a canceled touch gets only the up.
  if (click && s->isActiveAndEnabled() && RaycastSelectable(pointer.position) == s) s->OnPointerClick(pointer);
}

}  // namespace engine
