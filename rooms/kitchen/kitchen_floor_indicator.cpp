/*
 * Drives the floor buttons and the camera's vertical bob from the controller's current and target
 * camera ids. Setup copies the two materials, collects one button per child and stores the
 * camera's rest position. Tick then compares the ids, updates the bob offset and hands the outcome
 * to ShowButtons, so Setup has to run first.
 */
#include "rooms/kitchen/kitchen_floor_indicator.h"

#include <cmath>
#include <string>

#include "engine/base/log.h"
#include "engine/base/time.h"

namespace zanthe {

namespace {
std::unique_ptr<engine::Material> CopyOf(const engine::Material* m) {
  return m != nullptr ? std::make_unique<engine::Material>(*m) : nullptr;
}
}  // namespace

void KitchenFloorIndicator::Setup() {
  _selected = CopyOf(selectedFloorMaterial.Get());
  _unselected = CopyOf(unselectedFloorMaterial.Get());
  _buttons.clear();
  for (int i = 0; i < transform()->childCount(); ++i) {
    engine::Renderer* r = transform()->GetChild(i)->gameObject()->GetComponentInChildren<engine::Renderer>();
    if (r != nullptr && _unselected) r->SetSharedMaterial(_unselected.get());
    // A child without a renderer still gets an entry, so a button's index stays equal to its child
    // index, which ShowButtons compares with the screen id.
    _buttons.push_back({r});
  }
  if (mainCamera) _originalCameraPosition = mainCamera->transform()->localPosition();
  const CameraTargetController* controller = targetController.Get();
  if (controller != nullptr && controller->targets.size() > _buttons.size()) {
    engine::Debug::LogWarning("kitchen: " + std::to_string(controller->targets.size()) + " screens but " +
                              std::to_string(_buttons.size()) + " floor buttons; the others stay dark");
  }
}

void KitchenFloorIndicator::Tick() {
  const CameraTargetController* controller = targetController.Get();
  if (controller == nullptr || !controller->isActiveAndEnabled()) return;
  const int current = controller->GetCameraCurrentID();
  const bool arrived = current == controller->GetCameraTargetID();
  const float time = engine::Time::time();
  if (arrived) {
    // Fades the bob out instead of cutting it: a frame of 0.02 s removes 20% of what is left, so
    // 0.5 becomes 0.4.
    _cameraShakeOffset += (0.0f - _cameraShakeOffset) * (10.0f * engine::Time::deltaTime());
  } else {
    _cameraShakeOffset = upAndDownCurve.Evaluate(time);
  }
  if (mainCamera) mainCamera->transform()->SetLocalPosition(_originalCameraPosition + engine::Vector3(0.0f, _cameraShakeOffset, 0.0f));
  ShowButtons(current, arrived, time);
}

// More screens than buttons leaves every button unlit.
void KitchenFloorIndicator::ShowButtons(int current, bool arrived, float time) {
  // The blink repeats every 0.2 s: time 1.25 leaves 0.05 and shows the unselected material, time
  // 1.35 leaves 0.15 and shows the selected one.
  const bool blinkOff = std::fmod(time, 0.2f) < 0.1f;
  engine::Material* lit = (arrived || !blinkOff) ? _selected.get() : _unselected.get();
  for (int i = 0; i < static_cast<int>(_buttons.size()); ++i) {
    engine::Renderer* r = _buttons[static_cast<std::size_t>(i)].renderer.Get();
    engine::Material* m = i == current ? lit : _unselected.get();
    if (r != nullptr && m != nullptr) r->SetSharedMaterial(m);
  }
}

}  // namespace zanthe
