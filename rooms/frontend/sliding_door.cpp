/*
 * Turns the base interactible's smoothed open amount into a slide along slideDirection, measured
 * from the panel's local position at Setup.
 */
#include "rooms/frontend/sliding_door.h"

namespace zanthe {

void SlidingDoor::Setup() {
  OpenCloseInteractible::Setup();
  if (engine::Transform* t = slidingTransform.Get()) _initLocalPosition = t->localPosition();
  _dragMinMax = dragMinMax;
  _invertDrag = invertDrag;
}

void SlidingDoor::Tick() {
  OpenCloseInteractible::Tick();
  _currentSlideVal = openingCurve.Evaluate(_smoothedOpenT) * slideMax;
  if (engine::Transform* t = slidingTransform.Get()) t->SetLocalPosition(_initLocalPosition + slideDirection * _currentSlideVal);
  // With slideMax zero there is no travel to divide by, so the amount reads 0.
  _visualOpenAmount = slideMax != 0.0f ? _currentSlideVal / slideMax : 0.0f;
}

}  // namespace zanthe
