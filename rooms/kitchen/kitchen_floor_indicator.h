#pragma once
// The kitchen's row of lit floor buttons, one per screen: the screen the camera is at is lit,
// and while the camera travels to another screen that button blinks and the camera bobs like a
// lift between floors.
#include <memory>
#include <vector>

#include "core/camera/camera_target_controller.h"
#include "engine/math/animation_curve.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "framework/behaviour/master_behaviour.h"

namespace zanthe {

class KitchenFloorIndicator : public MasterBehaviour {
  ENGINE_OBJECT(KitchenFloorIndicator, MasterBehaviour)

 public:
  struct FloorButton {
    engine::Handle<engine::Renderer> renderer;
  };

  engine::Handle<CameraTargetController> targetController;
  engine::Handle<engine::Camera> mainCamera;
  engine::Handle<engine::Material> selectedFloorMaterial, unselectedFloorMaterial;
  engine::AnimationCurve upAndDownCurve;  // game time -> vertical camera offset

  template <class V>
  void Visit(V& v) {
    v("targetController", targetController);
    v("mainCamera", mainCamera);
    v("selectedFloorMaterial", selectedFloorMaterial);
    v("unselectedFloorMaterial", unselectedFloorMaterial);
    v("upAndDownCurve", upAndDownCurve);
  }

  void Setup() override;
  void Tick() override;

  const std::vector<FloorButton>& buttons() const { return _buttons; }
  engine::Material* selected() const { return _selected.get(); }
  engine::Material* unselected() const { return _unselected.get(); }
  float cameraShakeOffset() const { return _cameraShakeOffset; }

 private:
  void ShowButtons(int current, bool arrived, float time);

  std::vector<FloorButton> _buttons;
  std::unique_ptr<engine::Material> _selected, _unselected;
  engine::Vector3 _originalCameraPosition;
  float _cameraShakeOffset = 0.0f;
};

}  // namespace zanthe
