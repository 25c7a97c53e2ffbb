/*
 * Pulls a 2D body after a touch by aiming the body's own target joint at a moving point. Start
 * gathers the body, its hooks and its limits, places the kinematic "Dragger" and records the gap
 * to the finger. DoUpdate shrinks that gap, follows the finger within the limits and feeds the
 * joint once per physics step. End lets go of the body and frees the dragger for another Start.
 */
#include "kits/drag/object_dragger_2d.h"

#include "engine/base/time.h"
#include "engine/loop/runtime.h"
#include "engine/object/transform.h"
#include "kits/drag/drag_hooks.h"

namespace zanthe {

namespace {
// The target sits this far below the drag point, so the body hangs from the finger.
constexpr float kTargetDrop = 0.25f;
// Just enough to wake a body that fell asleep while held.
constexpr float kWakeForce = 0.0001f;
}  // namespace

ObjectDragger2D::ObjectDragger2D() { EnsureDragger(); }

ObjectDragger2D::~ObjectDragger2D() { DestroyDraggerObject(_go); }

void ObjectDragger2D::EnsureDragger() {
  // Start calls this again for each drag, so a live pair is kept and Start can use _go without a
  // check.
  if (_go && _joint) return;
  engine::GameObject* go = engine::GameObject::Create("Dragger");
  engine::SpringJoint2D* joint = go->AddComponent<engine::SpringJoint2D>();
  joint->SetAutoConfigureDistance(false);
  joint->SetAutoConfigureConnectedAnchor(false);
  joint->SetFrequency(3.0f);
  joint->SetDampingRatio(0.5f);
  joint->SetDistance(0.05f);
  if (engine::Rigidbody2D* body = joint->attachedRigidbody()) body->SetBodyType(engine::RigidbodyType2D::Kinematic);
  go->SetActive(false);
  _go = go;
  _transform = go->transform();
  _joint = joint;
}

engine::Vector3 ObjectDragger2D::Limit(engine::Vector3 position) {
  return LimitDragPosition(_draggableObjectsLimits, position);
}

void ObjectDragger2D::PlaceDragger(engine::Vector3 position) {
  if (engine::Transform* t = _transform.Get()) t->SetPosition(position);
}

ObjectDragger* ObjectDragger2D::Start(engine::GameObject* object, STTouch* touch) {
  engine::Collider2D* collider = object != nullptr ? object->GetComponent<engine::Collider2D>() : nullptr;
  if (collider == nullptr) return nullptr;  // nothing to hold: the dragger stays free
  EnsureDragger();
  HoldTouch(touch);
  _go->SetActive(true);

  const engine::Vector3 centre = collider->bounds().center;
  // Set before the first TouchToPosition, which intersects this plane, so the drag stays at the
  // body's depth.
  _interactionPlane = engine::Plane(engine::Vector3::Forward(), centre);

  // The collider may sit on a child of the body; hooks and limits are then taken from the body's
  // object when the child has none.
  engine::Rigidbody2D* body = object->GetComponent<engine::Rigidbody2D>();
  if (body == nullptr) body = collider->attachedRigidbody();
  _targetCollider = collider;
  _targetRigidbody = body;
  hadTarget_ = true;
  engine::GameObject* fallback = body != nullptr ? body->gameObject() : nullptr;
  CollectFromObjectOr(object, fallback, _draggableObjects);
  CollectFromObjectOr(object, fallback, _draggableObjectsLimits);

  const engine::Vector3 start = Limit(centre);
  const engine::Vector3 finger = touch != nullptr ? TouchToPosition(*touch) : start;
  PlaceDragger(start);
  // With start (0, 0) and a touch projected to (0.3, 0.5) the offset is (-0.3, -0.5); adding it
  // back gives the start again.
  _touchOffset = start - finger;  // so the object does not jump to the finger

  if (engine::SpringJoint2D* joint = _joint.Get()) {
    joint->SetAutoConfigureConnectedAnchor(false);
    joint->SetConnectedAnchor({0.0f, 0.0f});
  }
  engine::TargetJoint2D* target = body != nullptr ? body->GetComponent<engine::TargetJoint2D>() : nullptr;
  _targetJoint = target;
  if (target != nullptr) target->SetEnabled(true);

  _isUsed = true;
  // Read before the hooks run, since one may end the drag and clear the list. A null result does
  // not by itself free the dragger.
  const bool anyDraggable = !_draggableObjects.empty();
  CallDragStart(_draggableObjects, start, this);
  return anyDraggable ? this : nullptr;
}

bool ObjectDragger2D::DoUpdate() {
  const float dt = engine::Time::fixedDeltaTime();
  _touchOffset = DecayOffset(_touchOffset, dt);
  // Never follow a record another finger now owns, nor hold a body that is gone.
  if (!TouchAlive() || (hadTarget_ && !_targetCollider)) return false;
  const engine::Vector3 wanted = TouchToPosition(*_touch) + _touchOffset;
  // Moves 0.4 of the way at a 0.02 s step. The limits come after the smoothing, so they bound the
  // position really used, and the next step starts from it.
  engine::Vector3 next = Follow(GetPosition(), wanted, dt);
  next = Limit(next);
  PlaceDragger(next);
  if (engine::TargetJoint2D* target = _targetJoint.Get()) target->SetTarget({next.x, next.y - kTargetDrop});
  CallDragUpdate(_draggableObjects, next, this);
  return _touch->State != STTouchState::Release;
}

void ObjectDragger2D::End() {
  // Hooks run first, while the target handles still answer queries and _isUsed keeps this dragger
  // from being handed to a drag that a hook starts.
  CallDragEnd(_draggableObjects, GetPosition(), this);
  _draggableObjects.clear();
  _draggableObjectsLimits.clear();
  if (engine::Rigidbody2D* body = _targetRigidbody.Get()) body->AddForce({0.0f, kWakeForce});
  _targetRigidbody.Reset();
  _targetCollider.Reset();
  hadTarget_ = false;
  if (engine::TargetJoint2D* target = _targetJoint.Get()) target->SetEnabled(false);
  _targetJoint.Reset();
  if (engine::SpringJoint2D* joint = _joint.Get()) joint->SetConnectedBody(nullptr);
  if (engine::GameObject* go = _go.Get()) go->SetActive(false);
  _isUsed = false;
}

engine::Vector3 ObjectDragger2D::GetPosition() const {
  if (engine::Transform* t = _transform.Get()) return t->position();
  return ObjectDragger::GetPosition();
}

engine::Transform* ObjectDragger2D::GetDragableTransform() const {
  engine::Rigidbody2D* body = _targetRigidbody.Get();
  return body != nullptr ? body->transform() : nullptr;
}

}  // namespace zanthe
