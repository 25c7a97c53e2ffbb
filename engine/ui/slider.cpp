/*
 * Keeps the value inside its range and mirrors it into the anchors of the fill and handle. Pointer
 * input and SetValue end in Set, which may raise the event; range changes clamp and redraw without
 * it.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/object/game_object.h"

namespace engine {

float Slider::Clamped(float value) const {
  // The bounds may be given in reverse, and std::clamp needs the lower one first.
  const float lo = std::min(minValue_, maxValue_);
  const float hi = std::max(minValue_, maxValue_);
  const float v = std::clamp(value, lo, hi);
  return wholeNumbers_ ? std::round(v) : v;
}

float Slider::normalizedValue() const {
  const float span = maxValue_ - minValue_;
  // An empty range would divide by zero, and two finite bounds far apart can overflow to an
  // infinite span.
  if (span == 0.0f || !std::isfinite(span)) return 0.0f;
  // The signed span lets a reversed range work: from 10 to 0, the value 2 gives -8 / -10 = 0.8.
  return std::clamp((value_ - minValue_) / span, 0.0f, 1.0f);
}

void Slider::SetMinValue(float min) {
  if (!std::isfinite(min)) return;
  minValue_ = min;
  value_ = Clamped(value_);
  ShowValue();
}

void Slider::SetMaxValue(float max) {
  if (!std::isfinite(max)) return;
  maxValue_ = max;
  value_ = Clamped(value_);
  ShowValue();
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  value_ = Clamped(value_);
  ShowValue();
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::Set(float value, bool notify) {
  if (std::isnan(value)) return;
  const float v = Clamped(value);
  // Compared after clamping, so pushing past a limit already reached raises nothing.
  const bool changed = v != value_;
  value_ = v;
  ShowValue();
  // Comes last, so listeners find the value and anchors already updated.
  if (changed && notify) onValueChanged.Invoke(v);
}

void Slider::ShowValue() const {
  const float n = normalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    fill->anchorMin = Vector2(0.0f, 0.0f);
    fill->anchorMax = Vector2(n, 1.0f);
  }
  if (RectTransform* handle = handleRect.Get()) {
    handle->anchorMin = Vector2(n, 0.0f);
    handle->anchorMax = Vector2(n, 1.0f);
  }
}

void Slider::SetFromPointer(const PointerEventData& pointer) {
  if (!interactable) return;
  const RectTransform* own = GetComponent<RectTransform>();
  if (own == nullptr) return;
  const Rect r = own->rect();
  if (!(r.width > 0.0f)) return;
  // With the rectangle at x 100 and 200 wide, a pointer at 150 gives 0.25, or 2.5 on a 0 to 10
  // range; a drag past an edge holds that end.
  const float n = std::clamp((pointer.position.x - r.x) / r.width, 0.0f, 1.0f);
  SetValue(minValue_ + (maxValue_ - minValue_) * n);
}

void Slider::OnEnable() {
  // Visit writes the fields directly, past the setters, so a loaded value is clamped here.
  if (!std::isnan(value_)) value_ = Clamped(value_);
  ShowValue();
}
void Slider::OnPointerDown(const PointerEventData& pointer) { SetFromPointer(pointer); }
void Slider::OnDrag(const PointerEventData& pointer) { SetFromPointer(pointer); }

}  // namespace engine
