#pragma once
// The machine's third step: with the sections shown and the spring retuned, the player pulls
// the machine up and pushes it down; each full half stroke counts a tenth of the pumping.
#include <string>

#include "engine/math/animation_curve.h"
#include "rooms/topfloor_puzzles/topfloor_tea_machine_step.h"

namespace zanthe {

class TopFloorTeaMachinePumping : public TopFloorTeaMachineSequenciableSubComponent {
 public:
  float totalPumpingTime = 0.5f;
  engine::AnimationCurve openCurve;
  float openToTarget = 200.0f;
  float openDamping = 20.0f;
  float openDefaultLevel = 2.7f;
  float pumpingWeight = 0.0f;

  template <class V>
  void Visit(V& v) {
    v("totalPumpingTime", totalPumpingTime);
    v("openCurve", openCurve);
    v("openToTarget", openToTarget);
    v("openDamping", openDamping);
    v("openDefaultLevel", openDefaultLevel);
  }

  void Tick() override;
  void ActiveTick() override;
  void OnActivated() override;
  void OnCompleted() override;

  float pumpingTime() const { return _pumpingTime; }

 private:
  void CountStroke(float c);
  void PlaceSections();

  float _pumpingTime = 0.0f;
  float _pumpCompressionTarget = 0.0f;
  float _prevCompression = 0.0f;
  float _originalRelativePositionTop = 0.0f;
};

}  // namespace zanthe
