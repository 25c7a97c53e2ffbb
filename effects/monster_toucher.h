#pragma once
// Records the game time of the last press whose ray hits the monster, claimed by another
// listener or not, and never claims it itself, so the room's own reactions still see it. The
// bounds come from the monster's `GetBounds()`.
#include <limits>

#include "effects/monster.h"
#include "effects/monster_touch_relay.h"
#include "engine/base/time.h"
#include "kits/touch/simply_touch.h"

namespace zanthe {

template <class T>
class MonsterToucher : public MonsterSubComponent<T> {
 public:
  void Setup() override {
    MonsterSubComponent<T>::Setup();
    _lastTouchTime = -std::numeric_limits<float>::infinity();
    MasterBehaviour* owner = this->master.Get();
    if (owner == nullptr) return;
    _relay.Join(owner->gameObject(), [this](SimplyTouch::TouchList& touches) { OnTouch(touches); },
                STTouchPriority::MONSTER);
  }
  // Leaves the dispatcher, so a part torn down first is never called again.
  void Unsetup() override { _relay.Leave(); }

  float GetLastTouchTime() const { return _lastTouchTime; }

 protected:
  virtual engine::Bounds TouchBounds() const {
    const T* m = this->monster.Get();
    return m != nullptr ? m->GetBounds() : engine::Bounds();
  }

 private:
  void OnTouch(SimplyTouch::TouchList& touches) {
    const STTouch* touch = SimplyTouch::FilterTouch(touches, STTouchState::Press, true);
    if (touch == nullptr || !this->monster) return;
    if (TouchBounds().IntersectRay(touch->ToRay())) _lastTouchTime = engine::Time::time();
  }

  float _lastTouchTime = -std::numeric_limits<float>::infinity();
  MonsterTouchRelay _relay;
};

}  // namespace zanthe
