/*
 * Drags a 3D body by a spring tied to a moving kinematic object, so physics decides how the body
 * follows. Start connects the spring, DoUpdate moves only the kinematic end, and End disconnects
 * it and frees the dragger. A single IDraggable receives the hooks. The drag is over on release,
 * on a forced release, or when the touch record or the collider is gone.
 */
#include "kits/drag/object_dragger_3d.h"

#include "engine/base/time.h"
#include "engine/object/transform.h"
#include "kits/drag/drag_hooks.h"
#include "kits/drag/i_drag_anchor.h"

namespace zanthe {

namespace {
constexpr float kWakeForce = 0.0001f;
}  // namespace

ObjectDragger3D::ObjectDragger3D() { EnsureDragger(); }

ObjectDragger3D::~ObjectDragger3D() { DestroyDraggerObject(_go); }

void ObjectDragger3D::EnsureDragger() {
  if (_go && _joint) return;
  engine::GameObject* go = engine::GameObject::Create("Dragger");
  engine::SpringJoint* joint = go->AddComponent<engine::SpringJoint>();
  joint->SetSpring(100.0f);
  joint->SetDamper(0.8f);
  joint->SetAutoConfigureConnectedAnchor(true);
  if (engine::Rigidbody* body = joint->attachedRigidbody()) body->SetIsKinematic(true);
  go->SetActive(false);
  _go = go;
  _transform = go->transform();
  _joint = joint;
}

engine::Vector3 ObjectDragger3D::Limit(engine::Vector3 position) const {
  if (IDraggableExtraControl* limit = _draggableObjectLimits.Get()) return limit->LimitDraggerPosition(position);
  return position;
}

void ObjectDragger3D::PlaceDragger(engine::Vector3 position) {
  if (engine::Transform* t = _transform.Get()) t->SetPosition(position);
}

ObjectDragger* ObjectDragger3D::Start(engine::GameObject* object, STTouch* touch) {
  engine::Collider* collider = object != nullptr ? object->GetComponent<engine::Collider>() : nullptr;
  if (collider == nullptr) return nullptr;  // nothing to hold: the dragger stays free
  EnsureDragger();
  HoldTouch(touch);
  _go->SetActive(true);

  IDraggable* draggable = object->GetComponent<IDraggable>();
  _draggableObject = draggable;
  // Only the component found as the IDraggable is asked for limits; the cast gives null when it
  // sets none or when no draggable was found.
  _draggableObjectLimits = dynamic_cast<IDraggableExtraControl*>(draggable);
  _interactionPlane = engine::Plane(engine::Vector3::Forward(), interactionPlanePosition);

  const engine::Vector3 start = Limit(collider->bounds().center);
  const engine::Vector3 finger = touch != nullptr ? TouchToPosition(*touch) : start;
  PlaceDragger(start);
  // The offset also carries depth: a start at z = 2 with the plane at z = 0 gives 2, which fades
  // to 1.6 after a 0.02 s step, so the dragger nears the plane gradually.
  _touchOffset = start - finger;

  engine::Rigidbody* body = object->GetComponent<engine::Rigidbody>();
  _targetRigidbody = body;
  _targetCollider = collider;
  hadTarget_ = true;
  if (engine::SpringJoint* joint = _joint.Get()) {
    // Restored for each drag, because an earlier object with an IDragAnchor may have switched it
    // off on this pooled dragger.
    joint->SetAutoConfigureConnectedAnchor(true);
    joint->SetConnectedBody(body);
    ApplyDragAnchor(*object, *collider);
  }

  _isUsed = true;
  // The touch pointer outlives End, so a release-all can set this flag on a free dragger; a new
  // drag must start without it.
  _disabledTouch = false;
  if (draggable == nullptr) return nullptr;
  draggable->OnDragStart(start, this);
  return this;
}

// Runs after the body is connected and replaces the automatic anchor. The world point is converted
// once to the collider's local space, so it then moves and turns with the object.
void ObjectDragger3D::ApplyDragAnchor(const engine::GameObject& object, const engine::Collider& collider) {
  const IDragAnchor* anchor = object.GetComponent<IDragAnchor>();
  if (anchor == nullptr) return;
  const std::optional<engine::Vector3> at = anchor->GetDragAnchorPosition();
  if (!at) return;
  engine::SpringJoint* joint = _joint.Get();
  joint->SetAutoConfigureConnectedAnchor(false);
  joint->SetConnectedAnchor(collider.transform()->InverseTransformPoint(*at));
}

void ObjectDragger3D::ForceTouchRelease() {
  if (_touch != nullptr) _disabledTouch = true;
}

bool ObjectDragger3D::DoUpdate() {
  const float dt = engine::Time::fixedDeltaTime();
  _touchOffset = DecayOffset(_touchOffset, dt);
  // Never follow a record another finger now owns, nor hold a body that is gone.
  if (!TouchAlive() || (hadTarget_ && !_targetCollider)) return false;
  const engine::Vector3 wanted = TouchToPosition(*_touch) + _touchOffset;
  const engine::Vector3 next = Limit(Follow(GetPosition(), wanted, dt));
  PlaceDragger(next);
  if (IDraggable* draggable = _draggableObject.Get()) draggable->OnDragUpdate(next, this);
  // A forced release still gets this step's move and OnDragUpdate before the false result makes
  // the controller call End.
  return !_disabledTouch && _touch->State != STTouchState::Release;
}

void ObjectDragger3D::End() {
  // The hook comes before the resets so that it can still read the dragged transform; _isUsed
  // falls last, so a drag started by the hook gets another dragger.
  if (IDraggable* draggable = _draggableObject.Get()) draggable->OnDragEnd(GetPosition(), this);
  _draggableObject.Reset();
  _draggableObjectLimits.Reset();
  if (engine::Rigidbody* body = _targetRigidbody.Get()) body->AddForce(engine::Vector3::Up() * kWakeForce);
  _targetRigidbody.Reset();
  _targetCollider.Reset();
  hadTarget_ = false;
  if (engine::SpringJoint* joint = _joint.Get()) joint->SetConnectedBody(nullptr);
  if (engine::GameObject* go = _go.Get()) go->SetActive(false);
  _isUsed = false;
}

engine::Vector3 ObjectDragger3D::GetPosition() const {
  if (engine::Transform* t = _transform.Get()) return t->position();
  return ObjectDragger::GetPosition();
}

engine::Transform* ObjectDragger3D::GetDragableTransform() const {
  engine::Rigidbody* body = _targetRigidbody.Get();
  return body != nullptr ? body->transform() : nullptr;
}

}  // namespace zanthe
