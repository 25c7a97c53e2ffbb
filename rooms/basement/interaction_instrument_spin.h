#pragma once
// The head's brain as a spinner: a still tap spins it once around one way, a sideways flick
// spins it the flick's way, and a drag shorter than a flick does nothing. A spin runs `spinTimeLength` seconds along `spinCurve` (degrees),
// and no new spin starts until the song switch it asked for lets it (`canSpin`).
#include "engine/math/animation_curve.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "kits/interactibles/simple_animation_interactible.h"
#include "rooms/basement/instrument_track_object.h"

namespace zanthe {

class InteractionInstrumentSpin : public SimpleAnimationInteractible {
  ENGINE_OBJECT(InteractionInstrumentSpin, SimpleAnimationInteractible)

 public:
  engine::Handle<InstrumentTrackObject> trackObject;  // the stem whose master pitch the brain sets
  bool canSpin = true;
  engine::AnimationCurve spinCurve;  // degrees over the normalised spin time
  float spinSwipeThreshold = 0.2f;   // flick, as a share of the screen width, that spins
  float spinTimeLength = 1.0f;
  engine::Vector3 swipeAxis = engine::Vector3::Up();  // the axis of a positive spin

  template <class V>
  void Visit(V& v) {
    SimpleAnimationInteractible::Visit(v);
    v("trackObject", trackObject);
    v("canSpin", canSpin);
    v("spinCurve", spinCurve);
    v("spinSwipeThreshold", spinSwipeThreshold);
    v("spinTimeLength", spinTimeLength);
    v("swipeAxis", swipeAxis);
  }

  void Setup() override;
  void LateTick() override;
  void OnTouchEnd(STTouch* touch) override;

  bool IsSpinning() const { return _isSpinning; }
  // 0..1 through the present spin.
  float GetCurrentSpinTime() const { return _currentSpinTime; }
  // +1 or -1 while spinning, 0 at rest.
  int GetSpinDirection() const { return _spinDir; }

  float _currentSpinTime = 0.0f;
  bool _isSpinning = false;
  int _spinDir = 0;

 private:
  void StartSpin(int direction);

  engine::Quaternion _initLocalRotation = engine::Quaternion::Identity();
  engine::Vector3 _spinAxis = engine::Vector3::Up();
};

}  // namespace zanthe
