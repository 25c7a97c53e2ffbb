/*
 * Connects a callback to touch dispatch through a behaviour added to the given object; joining
 * leaves first, so a relay holds one listener at most.
 */
#include "effects/monster_touch_relay.h"

namespace zanthe {

bool MonsterTouchRelay::Join(engine::GameObject* on, std::function<void(SimplyTouch::TouchList&)> listener,
                             int priority) {
  Leave();
  if (on == nullptr) return false;
  MonsterTouchListener* l = on->AddComponent<MonsterTouchListener>();
  l->onTouch = std::move(listener);
  listener_ = l;
  return l->registration.Join(engine::Bind<&MonsterTouchListener::OnTouch>(l), priority);
}

void MonsterTouchRelay::Leave() {
  MonsterTouchListener* l = listener_.Get();
  listener_.Reset();
  if (l == nullptr) return;
  // Cleared first, so a touch that still reaches the behaviour does nothing.
  l->onTouch = nullptr;
  l->registration.Leave();
  engine::Object::Destroy(l);
}

}  // namespace zanthe
