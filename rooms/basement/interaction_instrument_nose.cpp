/*
 * Adds two effects to the inherited drag: a flange value that deepens with holding time and pull,
 * and a counter-turn of the head bone. Both are worked out after the base update, from the pull it
 * leaves in `_touchRepositioning`, and both fall away once the touch is gone.
 */
#include "rooms/basement/interaction_instrument_nose.h"

#include <cmath>

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "kits/audio/audio_hub.h"
#include "kits/audio/audio_manager.h"
#include "rooms/basement/basement_audio_hubs.h"

namespace zanthe {

using engine::Mathf;

void InteractionInstrumentNose::OnTouchEnd() {
  InteractionInstrumentDrag::OnTouchEnd();
  _touchTimer = 0.0f;
  if (BasementAudioHub* hub = AudioHub::basementAudioHub.Get()) AudioManager::PlayEffect(hub->noseSnapBack.Get(), 0.0f);
}

void InteractionInstrumentNose::FrameLateUpdate() {
  InteractionInstrumentDrag::FrameLateUpdate();
  const float dt = engine::Time::deltaTime();
  if (touch) {
    const float max = touchDragMaxClamp > 0.0f ? touchDragMaxClamp : 1.0f;
    const float x = _touchRepositioning.x, y = _touchRepositioning.y;
    const float tx = std::abs(x) / max, ty = std::abs(y) / max;
    // The pull's share weighs the smoothing: near 0 the value follows the finger directly, at 0.5
    // it lies halfway between direct and smoothed, and at 1 it is fully smoothed.
    _xValSmooth = Mathf::Lerp(x * headRotationCurveX.Evaluate(tx),
                              Mathf::Lerp(_xValSmooth, x * headRotationCurveX.Evaluate(tx), 12.0f * dt), tx);
    _yValSmooth = Mathf::Lerp(y * headRotationCurveY.Evaluate(ty),
                              Mathf::Lerp(_yValSmooth, y * headRotationCurveY.Evaluate(ty), 12.0f * dt), ty);
    _headRotationSmooth = engine::Vector3::Lerp(_headRotationSmooth, {-_xValSmooth, -_yValSmooth, 0.0f},
                                                Mathf::Clamp01(16.0f * dt));
    // The goal is full once `_touchTimer` reaches 0.25.
    _touchFlangeT = Mathf::Lerp(_touchFlangeT, Mathf::Clamp01(_touchTimer * 4.0f), 8.0f * dt);
    _extraFlange = std::abs(_xValSmooth + _yValSmooth) * 0.1f;
  } else {
    // The flange drops at once on release, while the head eases back.
    _xValSmooth = _yValSmooth = 0.0f;
    _headRotationSmooth = engine::Vector3::Lerp(_headRotationSmooth, {}, Mathf::Clamp01(10.0f * dt));
    _touchFlangeT = 0.0f;
    _extraFlange = 0.0f;
  }
  SetTrackObjectValue(trackObject.Get(), valueType, curveValue.Evaluate(_touchFlangeT) + _extraFlange);
  if (BoneControllerObject* head = headRotationController.Get()) head->touchRotationAngles = _headRotationSmooth;
}

}  // namespace zanthe
