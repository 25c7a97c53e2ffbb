/*
 * Lets a finger push a group of hanging bodies with an invisible sphere and plays sounds when they
 * are hit. The group joins the touch handling in Setup, holds one finger at a time, and leaves
 * again in Unsetup. Touch updates only store the target point and grow the sphere; FixedTick moves
 * the sphere's body there. Collisions come back from the objects through the group handle that
 * Setup gives them.
 */
#include "rooms/frontend/hanging_phys_objects.h"

#include <algorithm>

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/object/game_object.h"
#include "engine/platform/application.h"
#include "kits/audio/audio_manager.h"
#include "kits/touch/scene_queries.h"
#include "kits/touch/touch_hand_over.h"
#include "rooms/frontend/screen_share.h"
#include "rooms/frontend/kitchen_corridor_sounds.h"

namespace zanthe {

using engine::Mathf;

void HangingPhysObjCollision::OnCollisionEnter(const engine::Collision& collision) {
  const HangingPhysObj* obj = physObj.Get();
  // The group is set only in the group's Setup, so earlier collisions make no sound.
  HangingPhysObjectsGroup* group = obj != nullptr ? obj->_physGroup.Get() : nullptr;
  const engine::Transform* other = collision.transform();
  if (group != nullptr && other != nullptr) group->PlayImpact(other->position(), collision.relativeVelocity);
}

void HangingPhysObjectsGroup::Init() {
  if (!engine::Application::isPlaying()) return;
  engine::SphereCollider* pusher = touchMoveCollider.Get();
  _touchMoveRigidbody = pusher != nullptr ? pusher->gameObject()->GetComponent<engine::Rigidbody>() : nullptr;
  // The pusher starts off and without size, so it disturbs nothing until a touch.
  SetPusher(0.0f, false);
}

void HangingPhysObjectsGroup::Setup() {
  registration_.Join(engine::Bind<&HangingPhysObjectsGroup::OnTouch>(this), STTouchPriority::CORRIDOR_OBJECT);
  for (const auto& obj : physObjects) {
    if (HangingPhysObj* o = obj.Get()) o->_physGroup = this;
  }
}

void HangingPhysObjectsGroup::Unsetup() {
  registration_.Leave();
  _touch.Reset();
}

void HangingPhysObjectsGroup::SetPusher(float radius, bool on) {
  if (engine::SphereCollider* pusher = touchMoveCollider.Get()) {
    pusher->SetRadius(radius);
    pusher->SetEnabled(on);
  }
}

// Writes the point only on a hit; a miss leaves the caller's last point as it was.
bool HangingPhysObjectsGroup::HitArea(const STTouch& touch, engine::Vector3* point) const {
  const engine::Collider* area = touchAreaCollider.Get();
  engine::RaycastHit hit;
  if (area == nullptr || !area->Raycast(touch.ToRay(), hit, 100.0f)) return false;
  if (point != nullptr) *point = hit.point;
  return true;
}

void HangingPhysObjectsGroup::OnTouch(SimplyTouch::TouchList& touches) {
  if (STTouch* held = _touch.Get()) {
    if (held->State == STTouchState::Release) EndTouch();
    else UpdateTouch(held);
    // A second finger is ignored while one is held.
    return;
  }
  _touch.Reset();  // a record that went back to the pool unseen
  for (STTouch* t : touches) {
    // Presses already claimed elsewhere are skipped, and the first fresh one inside the area wins.
    if (t != nullptr && !t->Used && t->State == STTouchState::Press && HitArea(*t, nullptr)) {
      StartTouch(t);
      return;
    }
  }
}

void HangingPhysObjectsGroup::StartTouch(STTouch* touch) {
  // Marks the press as taken for other handlers that check this flag.
  touch->Used = true;
  _touch.Hold(touch);
  SetPusher(0.0f, true);
  if (HitArea(*touch, &_touchWorldPos)) {
    const KitchenCorridorSounds* sounds = KitchenCorridorSounds::Current();
    AudioManager::PlayEffect(sounds != nullptr ? sounds->CuttleryEffect() : nullptr, 0.0f);
  }
  // Both the mover and the body are placed at the new point at once, so the pusher does not start
  // from where the last touch ended.
  if (engine::Transform* mover = touchMover.Get()) mover->SetPosition(_touchWorldPos);
  if (engine::Rigidbody* body = _touchMoveRigidbody.Get()) body->SetPosition(_touchWorldPos);
  _touchTime = 0.0f;
}

void HangingPhysObjectsGroup::UpdateTouch(STTouch* touch) {
  const float dt = engine::Time::deltaTime();
  _touchTime += dt;
  const engine::Vector2 moved = MovedScreenShare(*touch);
  // Soon after the press any move is a swipe; a finger that stays a while pushes instead.
  if (moved.Magnitude() > Mathf::Clamp01(_touchTime * 4.0f) * 0.25f) {
    // The same finger passes to the player's walk, so a swipe begun on the objects is not lost.
    if (ITouchHandOver* walk = SceneQueries::PlayerWalk()) walk->StartTouchFromElsewhere(touch);
    EndTouch();
    return;
  }
  if (engine::SphereCollider* pusher = touchMoveCollider.Get()) {
    // Growing from 0 by 0.5 a second eases the objects aside instead of knocking them away at the
    // press.
    pusher->SetRadius(std::min(pusher->radius() + 0.5f * dt, kMaxPushRadius));
  }
  // If the finger slides off the area, the pusher keeps aiming at the last point hit.
  HitArea(*touch, &_touchWorldPos);
}

void HangingPhysObjectsGroup::EndTouch() {
  _touch.Reset();
  SetPusher(0.0f, false);
}

void HangingPhysObjectsGroup::FixedTick() {
  const engine::SphereCollider* pusher = touchMoveCollider.Get();
  // The sphere is enabled only between StartTouch and EndTouch, so a stale target is not followed.
  if (pusher != nullptr && pusher->enabled()) {
    if (engine::Rigidbody* body = _touchMoveRigidbody.Get()) body->MovePosition(_touchWorldPos);
  }
  const engine::Vector3 weight = engine::Vector3(0, -1, 0) * engine::Time::fixedDeltaTime();
  for (const auto& obj : physObjects) {
    const HangingPhysObj* o = obj.Get();
    if (engine::Rigidbody* body = o != nullptr ? o->hangObjRigidbody.Get() : nullptr) body->AddForce(weight);
  }
}

// Loudness follows impact speed: 4 gives 0.2, and 10 or more stays at 0.5.
void HangingPhysObjectsGroup::PlayImpact(const engine::Vector3& at, const engine::Vector3& relativeVelocity) {
  // A touch with no speed is silent (the audio front would take a volume of 0 as the asset's).
  const float volume = Mathf::Clamp01(relativeVelocity.Magnitude() * 0.1f) * 0.5f;
  if (volume > 0.0f) AudioManager::PlayEffect(impactSound.Get(), at, volume);
}

}  // namespace zanthe
