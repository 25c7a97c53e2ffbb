#pragma once
// A value between minValue and maxValue, set by pressing or dragging across the slider's
// rectangle from left (minValue) to right (maxValue). Its fill spans from the left to the
// value and its handle sits at the value (both RectTransforms, re-anchored on each change).
// SetValue raises onValueChanged when the value changes; SetValueWithoutNotify never does, nor
// do range changes (they only clamp the value). A value that is not a number is ignored.
#include "engine/base/event.h"
#include "engine/base/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine {

class Slider : public Selectable {
  ENGINE_OBJECT(Slider, Selectable)

 public:
  Handle<RectTransform> fillRect;
  Handle<RectTransform> handleRect;
  Event<float> onValueChanged;

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  bool wholeNumbers() const { return wholeNumbers_; }
  float value() const { return value_; }
  // 0 at minValue, 1 at maxValue.
  float normalizedValue() const;

  void SetMinValue(float min);
  void SetMaxValue(float max);
  void SetWholeNumbers(bool whole);
  void SetValue(float value);
  void SetValueWithoutNotify(float value);

  template <class V>
  void Visit(V& v) {
    Selectable::Visit(v);
    v("fillRect", fillRect);
    v("handleRect", handleRect);
    v("minValue", minValue_);
    v("maxValue", maxValue_);
    v("wholeNumbers", wholeNumbers_);
    v("value", value_);
  }

 protected:
  void OnEnable() override;
  void OnPointerDown(const PointerEventData& pointer) override;
  void OnDrag(const PointerEventData& pointer) override;

 private:
  float Clamped(float value) const;
  void Set(float value, bool notify);
  void SetFromPointer(const PointerEventData& pointer);
  void ShowValue() const;

  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
  float value_ = 0.0f;
};

}  // namespace engine
