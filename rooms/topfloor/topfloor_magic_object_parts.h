#pragma once
// The sub-components of a puzzle object: the touch-receiving base, the one that knows its
// object, and the step, which runs while Active until it sets itself Completed.
#include <cstdint>

#include "engine/base/text.h"
#include "framework/behaviour/master_behaviour.h"
#include "kits/touch/st_touch.h"

namespace zanthe {

class TopFloorMagicObject;

enum class TopFloorSequenceState : std::int32_t { None = 0, Active = 1, Completed = 2 };
ENGINE_ENUM_NAMES(TopFloorSequenceState, {TopFloorSequenceState::None, "None"},
                  {TopFloorSequenceState::Active, "Active"}, {TopFloorSequenceState::Completed, "Completed"})

// Every touch of the object's touch controller reaches every such sub-component.
class TopFloorMagicObjectBaseSubComponent : public SubComponent {
 public:
  virtual void OnTouchStart(STTouch&) {}
  virtual void OnTouchUpdate(STTouch&) {}
  virtual void OnTouchEnd(STTouch&) {}
  // The object was hidden after its ceremony; put the part back as it was first shown.
  virtual void OnResetMagicObject() {}
};

template <class T>
class TopFloorMagicObjectSubComponent : public TopFloorMagicObjectBaseSubComponent {
 public:
  // The T on the master's object; an override calls this first.
  void Init() override {
    MasterBehaviour* m = master.Get();
    magicObject = m != nullptr ? m->gameObject()->template GetComponent<T>() : nullptr;
  }

  engine::Handle<T> magicObject;
};

template <class T>
class TopFloorMagicObjectSequenciableSubComponent : public TopFloorMagicObjectSubComponent<T> {
 public:
  TopFloorSequenceState state() const { return state_; }

  // Stores the state first, then runs the hook of the new state (none for None).
  void SetState(TopFloorSequenceState state) {
    if (state == state_) return;
    state_ = state;
    if (state == TopFloorSequenceState::Completed) OnCompleted();
    if (state == TopFloorSequenceState::Active) OnActivated();
  }
  void SequenceTick() {
    if (state_ == TopFloorSequenceState::Active) ActiveTick();
  }
  void ResetState() { SetState(TopFloorSequenceState::None); }
  bool IsCompleted() const { return state_ == TopFloorSequenceState::Completed; }
  bool IsActive() const { return state_ == TopFloorSequenceState::Active; }

  virtual void OnActivated() {}
  virtual void ActiveTick() {}
  virtual void OnCompleted() {}
  virtual bool CanOpenTeaMachine() const { return true; }

 private:
  TopFloorSequenceState state_ = TopFloorSequenceState::None;
};

// A sub-component is a step of its object exactly when it is one of these.
using TopFloorMagicObjectStep = TopFloorMagicObjectSequenciableSubComponent<TopFloorMagicObject>;

}  // namespace zanthe
