#pragma once
// A stand-in puzzle object for the top-floor scene until the cube, tea machine and fruit pot
// are built: each tap on its collider solves the step that is running, and the last step is
// the ceremony's ending step, which first serves the room's food to the travellers' plates and
// the glass to the player's, so that the ceremony has a feast to eat.
#include "engine/physics3d/collider.h"
#include "rooms/topfloor/topfloor_ending_step.h"
#include "rooms/topfloor/topfloor_magic_object.h"

namespace zanthe {

class TopFloorPlaceholderTapStep : public TopFloorMagicObjectStep {
 public:
  void OnTouchStart(STTouch& touch) override;
};

class TopFloorPlaceholderEndingStep : public TopFloorEndingSequenciableSubComponent {
 public:
  void OnActivated() override;

 private:
  void ServeFeast() const;
};

class TopFloorPlaceholderPuzzle : public TopFloorMagicObject {
  ENGINE_OBJECT(TopFloorPlaceholderPuzzle, TopFloorMagicObject)

 public:
  int tapSteps = 3;
  float endingDuration = 2.0f;  // seconds

  template <class V>
  void Visit(V& v) {
    TopFloorMagicObject::Visit(v);
    v("tapSteps", tapSteps);
    v("endingDuration", endingDuration);
  }

  // Registers the tap steps, then the ending step.
  void Init() override;

  engine::Collider* tapCollider() const;

 private:
  std::vector<TopFloorPlaceholderTapStep*> taps_;
  TopFloorPlaceholderEndingStep* ending_ = nullptr;
};

}  // namespace zanthe
