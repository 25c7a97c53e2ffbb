#pragma once
// Decorative movers that rooms place beside their props; none of them reacts to touch.
#include <string>

#include "engine/math/vector3.h"
#include "engine/object/behaviour.h"
#include "engine/object/transform.h"
#include "engine/render/material.h"
#include "framework/behaviour/master_behaviour.h"
#include "kits/interactibles/open_close_interactible.h"

namespace zanthe {

// Turns its own transform every frame by `rotation` degrees a second, about its own axes.
class Rotate : public engine::Behaviour {
  ENGINE_OBJECT(Rotate, engine::Behaviour)

 public:
  engine::Vector3 rotation;
  engine::Handle<engine::Transform> _transform;

  template <class V>
  void Visit(V& v) {
    v("rotation", rotation);
  }

 protected:
  void Start() override { _transform = transform(); }
  void Update() override;
};

// A sub-component that turns a transform about its own up axis every tick, by a fixed angle
// per tick (not per second).
class Helix : public SubComponent {
 public:
  engine::Handle<engine::Transform> transform;
  float rotationSpeed = 100.0f;  // degrees per tick

  void Tick() override;
};

// Bobs up and down about its starting local position.
class WaveBobMovement : public engine::Behaviour {
  ENGINE_OBJECT(WaveBobMovement, engine::Behaviour)

 public:
  float moveDistance = 1.0f;
  float moveSpeed = 1.0f;
  engine::Vector3 initPos;

  template <class V>
  void Visit(V& v) {
    v("moveDistance", moveDistance);
    v("moveSpeed", moveSpeed);
  }

 protected:
  void Start() override { initPos = transform()->localPosition(); }
  void Update() override;
};

// Faces away from its target every frame.
class LookAtTransform : public engine::Behaviour {
  ENGINE_OBJECT(LookAtTransform, engine::Behaviour)

 public:
  engine::Handle<engine::Transform> targetTransform;

  template <class V>
  void Visit(V& v) {
    v("targetTransform", targetTransform);
  }

 protected:
  void Update() override;
};

// Drives a float of its renderer's own material copy with how far a door or window is open.
class MaskValueConnection : public MasterBehaviour {
  ENGINE_OBJECT(MaskValueConnection, MasterBehaviour)

 public:
  engine::Handle<OpenCloseInteractible> openCloseInteractible;
  std::string maskName = "_mask";
  float openAmountMultiplier = 1.0f;
  engine::Handle<engine::Material> _mat;
  int _maskID = 0;

  template <class V>
  void Visit(V& v) {
    v("openCloseInteractible", openCloseInteractible);
    v("maskName", maskName);
    v("openAmountMultiplier", openAmountMultiplier);
  }

  void Init() override;
  void Tick() override;
};

}  // namespace zanthe
