#pragma once
// The touch behaviour of everything that opens and closes (doors, sliding doors, windows, lids,
// drawers). It keeps a normalised open amount, 0 closed to 1 open: a tap toggles it over
// `openingTime`, a resting finger makes it peek, a vertical drag sets it and the release flick
// slides it on; a horizontal swipe is handed to the player's walk. It draws nothing: derived
// classes turn the smoothed amount into a motion and write back the visual amount.
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/math/vector2.h"
#include "engine/physics3d/collider.h"
#include "framework/behaviour/master_behaviour.h"
#include "kits/touch/held_touch.h"
#include "kits/touch/simply_touch.h"
#include "kits/touch/touch_registration.h"

namespace zanthe {

class OpenCloseInteractible : public MasterBehaviour {
  ENGINE_OBJECT(OpenCloseInteractible, MasterBehaviour)

 public:
  std::vector<engine::Handle<engine::Collider>> interactionColliders;  // the hit area
  float openingTime = 1.5f;  // seconds for a full timed opening or closing
  // Smoothed amount to visual opening; read by the derived classes.
  engine::AnimationCurve openingCurve;
  bool canBeDragged = true;

  HeldTouch _touch;  // the held touch, not owned
  engine::Vector2 _initTouchPosition;  // pixels
  engine::Vector2 _dragMinMax{0.0f, 1.0f};
  bool _invertDrag = false;  // dragging down opens
  bool _playerTouchCollider = false;  // a finger rests on it
  bool _playerWantsOpen = false;
  bool _playerDragging = false;
  bool _playerDidDrag = false;  // the slam slide after a drag is running
  float _currentOpenT = 0.0f;
  float _smoothedOpenT = 0.0f;
  float _dragOpenT = 0.0f;
  float _smoothedDragOpenT = 0.0f;
  float _slamSlideValue = 0.0f;  // per tick
  float _visualOpenAmount = 0.0f;
  float _waitBeforeClose = 0.0f;  // seconds the motion stays frozen

  template <class V>
  void Visit(V& v) {
    v("interactionColliders", interactionColliders);
    v("openingTime", openingTime);
    v("openingCurve", openingCurve);
    v("canBeDragged", canBeDragged);
  }

  virtual void OnTouch(SimplyTouch::TouchList& touches);
  virtual void OnTouchStart(STTouch* touch);
  virtual void OnTouchUpdate(STTouch* touch);
  virtual void OnTouchEnd(STTouch* touch);
  // Whether the dispatcher camera's ray through the touch hits the hit area within 100 units.
  virtual bool IsInterestedInTouch(const STTouch& touch) const;
  // The visual amount, snapped (and stored) to -0.001 below 0.001 and 1.001 above 0.999, so
  // that "closed" reads < 0 and "open" > 1.
  virtual float GetOpenAmount();
  // The gap the display smoothing still has to close, per second (negative while opening).
  virtual float GetSpeed() const;

  void Setup() override;
  void Unsetup() override;
  void Tick() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

  // Lets go of the held touch and clears the finger flags.
  void DropTouch();

 private:
  void HandOver(STTouch* touch);
  void Register();
  void Unregister();
  // The share of one full timed motion done in dt.
  float TimedStep(float dt) const;

  TouchRegistration registration_;
  bool setUp_ = false;
};

}  // namespace zanthe
