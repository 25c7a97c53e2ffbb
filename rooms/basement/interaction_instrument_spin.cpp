#include "rooms/basement/interaction_instrument_spin.h"

#include <cmath>

#include "engine/base/time.h"
#include "engine/platform/screen.h"

namespace zanthe {

void InteractionInstrumentSpin::Setup() {
  SimpleAnimationInteractible::Setup();
  _initLocalRotation = transform()->localRotation();
}

void InteractionInstrumentSpin::OnTouchEnd(STTouch* touch) {
  SimpleAnimationInteractible::OnTouchEnd(touch);
  if (!canSpin || _isSpinning || touch == nullptr) return;
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  if (width <= 0.0f || height <= 0.0f) return;
  const engine::Vector2 moved = touch->Position - touch->StartPosition;
  const float flick = moved.x / width;
  if (std::abs(flick) > spinSwipeThreshold) {
    StartSpin(flick < 0.0f ? 1 : -1);
    return;
  }
  // A still tap spins the positive way; a drag too short for a flick spins nothing.
  const engine::Vector2 share{flick, moved.y / height};
  if (share.Magnitude() <= distToSendToNavigation) StartSpin(1);
}

void InteractionInstrumentSpin::StartSpin(int direction) {
  _spinDir = direction;
  _spinAxis = direction > 0 ? swipeAxis : -swipeAxis;
  _currentSpinTime = 0.0f;
  _isSpinning = true;
  canSpin = false;
}

void InteractionInstrumentSpin::LateTick() {
  engine::Quaternion spin = engine::Quaternion::Identity();
  if (_isSpinning) {
    const float length = spinTimeLength > 0.0f ? spinTimeLength : 1.0f;
    _currentSpinTime += engine::Time::deltaTime() / length;
    if (_currentSpinTime > 1.0f) {
      _currentSpinTime = 1.0f;
      _isSpinning = false;
      _spinDir = 0;
    } else {
      spin = engine::Quaternion::AngleAxis(spinCurve.Evaluate(_currentSpinTime), _spinAxis);
    }
  }
  transform()->SetLocalRotation(_initLocalRotation * spin);
}

}  // namespace zanthe
