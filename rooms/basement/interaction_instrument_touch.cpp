/*
 * Moves one 0..1 position up while touched and down otherwise, and reads both the main and the
 * optional second value from it.
 */
#include "rooms/basement/interaction_instrument_touch.h"

#include "engine/base/time.h"
#include "engine/math/mathf.h"

namespace zanthe {

void InteractionInstrumentTouch::FrameLateUpdate() {
  InteractionInstrument::FrameLateUpdate();
  // A length of 0 or less crosses the whole range in one frame.
  const float step = timeLength > 0.0f ? engine::Time::deltaTime() / timeLength : 1.0f;
  _currentTime = engine::Mathf::Clamp01(_currentTime + (touch ? step : -step));
  SetTrackObjectValue(trackObject.Get(), valueType, curveValue.Evaluate(_currentTime));
  if (InstrumentTrackObject* second = secondaryTrackObject.Get()) {
    SetTrackObjectValue(second, secondaryValueType, secondaryCurveValue.Evaluate(_currentTime));
  }
}

}  // namespace zanthe
