#pragma once
// The machine's second step: the sections are turned until all three pairs of eyes face the
// same way (or opposite ways) and stay so; turning one section turns others, in an order drawn
// once per machine.
#include <array>
#include <vector>

#include "rooms/topfloor_puzzles/topfloor_tea_machine_step.h"

namespace zanthe {

class TopFloorTeaMachineSection;

class TopFloorTeaMachineUnlockByDrag : public TopFloorTeaMachineSequenciableSubComponent {
 public:
  std::vector<int> _affectanceList;
  std::vector<TopFloorTeaMachineSection*> _sections;
  float extraScaleWeight = 0.0f;
  float draggingSensibility = 10.0f;
  std::array<float, 3> _angleMultipliers{1.5f, 4.123f, 0.5f};
  bool _applyExtraScale = false;
  float _solvedTime = 0.0f;
  float _solveTimeDuration = 1.5f;

  template <class V>
  void Visit(V& v) {
    v("draggingSensibility", draggingSensibility);
  }

  void Setup() override;
  void LateTick() override;
  void OnActivated() override;
  void OnCompleted() override;
  void OnResetMagicObject() override { _solvedTime = 0.0f; }

  void ApplyRotation(float rotation, const TopFloorTeaMachineSection& section);
  bool IsTransitioningIntoPumping() const { return IsCompleted() || _solvedTime > 0.0f; }
  float GetNormalizedSolvingTime() const { return _solvedTime / _solveTimeDuration; }
  TopFloorTeaMachineSection* GetAlignedSection(TopFloorTeaMachineSection* section) const;
  void SetExtraScale(bool on) { _applyExtraScale = on; }

 private:
  void MarkAlignedPairs();
  int CountAligned(float dt);
};

}  // namespace zanthe
