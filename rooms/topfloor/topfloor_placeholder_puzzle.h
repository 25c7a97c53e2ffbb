#pragma once
// A stand-in puzzle object for the top-floor scene until the cube, tea machine and fruit pot
// are built: each tap on its collider solves the step that is running, and the last step is
// the ceremony's ending step. It is also the scene's stand-in selector: it chooses itself once
// the room is set up, as the selector does when it has flown in.
#include "engine/physics3d/collider.h"
#include "rooms/topfloor/topfloor_ending_step.h"
#include "rooms/topfloor/topfloor_interfaces.h"
#include "rooms/topfloor/topfloor_magic_object.h"

namespace zanthe {

class TopFloorPlaceholderTapStep : public TopFloorMagicObjectStep {
 public:
  void OnTouchStart(STTouch& touch) override;
};

class TopFloorPlaceholderPuzzle : public TopFloorMagicObject, public ITopFloorSelectorQuery {
  ENGINE_OBJECT(TopFloorPlaceholderPuzzle, TopFloorMagicObject)

 public:
  int tapSteps = 3;
  float endingDuration = 2.0f;  // seconds
  // Once this stand-in is finished, it waits (the finished puzzle's music is heard, as the
  // selector holds a finished shape), then hides and starts that object in its place.
  engine::Handle<TopFloorMagicObject> thenStarts;
  float thenStartsAfter = 2.0f;  // seconds

  template <class V>
  void Visit(V& v) {
    TopFloorMagicObject::Visit(v);
    v("tapSteps", tapSteps);
    v("endingDuration", endingDuration);
    v("thenStarts", thenStarts);
    v("thenStartsAfter", thenStartsAfter);
  }

  // Registers the tap steps, then the ending step.
  void Init() override;
  void LateSetup() override;
  void OnFinishAllSequences() override;
  void Tick() override;

  TopFloorMagicObject* GetSelectedObject() const override;
  engine::Collider* tapCollider() const;

 private:
  std::vector<TopFloorPlaceholderTapStep*> taps_;
  TopFloorEndingSequenciableSubComponent* ending_ = nullptr;
  float _handOverTimer = -1.0f;
};

}  // namespace zanthe
