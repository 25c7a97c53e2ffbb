#pragma once
// Darkens the shaft's shared material as the car goes down, by its overlay opacity, and gives the
// material its own value back when the scene ends.
#include "engine/object/behaviour.h"
#include "engine/render/material.h"

namespace zanthe {

class BasementElevatorVisuals : public engine::Behaviour {
  ENGINE_OBJECT(BasementElevatorVisuals, engine::Behaviour)

 public:
  engine::Handle<engine::Transform> elevatorPivot;
  engine::Handle<engine::Transform> topPosPivot;
  engine::Handle<engine::Transform> endPosPivot;
  engine::Handle<engine::Material> elevatorMaterial;
  float topOverlayOpacity = 0.0f;
  float endOverlayOpacity = 0.86f;

  template <class V>
  void Visit(V& v) {
    v("elevatorPivot", elevatorPivot);
    v("topPosPivot", topPosPivot);
    v("endPosPivot", endPosPivot);
    v("elevatorMaterial", elevatorMaterial);
    v("topOverlayOpacity", topOverlayOpacity);
    v("endOverlayOpacity", endOverlayOpacity);
  }

 protected:
  void Start() override;
  void Update() override;
  void OnApplicationQuit() override { RestoreMaterial(); }
  // The material is an asset that outlives the scene: leaving the scene puts it back too.
  void OnDestroy() override { RestoreMaterial(); }

 private:
  bool HasOverlay() const;
  void RestoreMaterial();

  float elevatorTravelDistance = 0.0f;
  float elevatorMaterialStartOverlayOpacity = 0.0f;
  int _overlayOpacityID = 0;
  bool _remembered = false;
};

}  // namespace zanthe
