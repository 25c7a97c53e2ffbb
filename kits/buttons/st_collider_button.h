#pragma once
// A self-contained scene button: it listens to the dispatcher itself, captures a touch whose
// ray hits its collider and raises events for press, release, cancel, entering, leaving and
// moving. Its listener is registered while the component is enabled and active.
#include "engine/base/event.h"
#include "engine/object/behaviour.h"
#include "engine/physics3d/collider.h"
#include "engine/render/camera.h"
#include "kits/touch/held_touch.h"
#include "kits/touch/simply_touch.h"
#include "kits/touch/touch_registration.h"

namespace zanthe {

class STColliderButton : public engine::Behaviour {
  ENGINE_OBJECT(STColliderButton, engine::Behaviour)

 public:
  // The button and the touch record (null for a cancel).
  using STColliderButtonDelegate = engine::Event<STColliderButton*, STTouch*>;

  engine::Handle<engine::Collider> coll;
  bool AllowRollover = false;
  bool AllowRollout = false;
  bool AllowMouseout = false;
  // The dispatcher's camera when unset.
  engine::Handle<engine::Camera> MainCamera;
  int Priority = 0;
  int HolderLayer = 0;  // not read
  // Whether the current touch was captured while already held.
  bool Rollover = false;

  STColliderButtonDelegate OnSTColliderButtonRelease;
  STColliderButtonDelegate OnSTColliderButtonCancel;
  STColliderButtonDelegate OnSTColliderButtonPress;
  STColliderButtonDelegate OnSTColliderButtonMouseout;
  STColliderButtonDelegate OnSTColliderButtonMousein;
  STColliderButtonDelegate OnSTColliderButtonMouseMove;

  STTouch* touch = nullptr;  // the captured record, not owned
  bool isInside = false;
  // The button's own switch, independent of the engine's enabling of the component (which
  // scene files set under the same key, so this one is not authored there).
  bool enabled = true;

  template <class V>
  void Visit(V& v) {
    v("AllowRollover", AllowRollover);
    v("AllowRollout", AllowRollout);
    v("AllowMouseout", AllowMouseout);
    v("MainCamera", MainCamera);
    v("Priority", Priority);
    v("HolderLayer", HolderLayer);
  }

  void Enable() { enabled = true; }
  // Un-claims and drops the captured touch; no event.
  void Disable();
  // Un-claims the captured touch, raises the mouse-out event with it and drops it.
  void ReleaseTouch();
  // Runs the touch handler on a list holding only `t`.
  void CaptureTouch(STTouch* t);
  bool IsDown() const { return touch != nullptr; }

  void OnTouch(SimplyTouch::TouchList& touches);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool Hits(const STTouch& t) const;
  void UpdateCaptured();
  void Capture(STTouch* t);
  // Holds `t` as the captured touch and raises the press event.
  void Take(STTouch* t);
  // The captured record went with the dispatcher that owned it, or stands for another finger.
  bool TouchGone() const { return !held_.Is(touch); }
  void DropTouch();
  void Register();
  void Unregister();

  bool started_ = false;
  TouchRegistration registration_;
  HeldTouch held_;  // `touch`, with what tells whether it is still this finger's
};

}  // namespace zanthe
