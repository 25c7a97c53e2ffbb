/*
 * Plays touches into a 3D drag controller and checks the body, the spring joint and the
 * draggable's callbacks after stepped frames. Some tests queue a touch and let the controller pick
 * the body under it; others build a touch record and call the controller directly. Dragger(0) is
 * then read for the state of the drag. Frame counts matter, since following the finger and ending
 * a released drag happen in a step and not at the call.
 */
#include <gtest/gtest.h>

#include <optional>

#include "kits/drag/i_drag_anchor.h"
#include "kits/drag/object_dragger_3d.h"
#include "kits/drag/touch_controller_3d.h"
#include "tests/kits/drag/drag_test_support.h"
#include "tests/support/math_expect.h"

using namespace zanthe;
using namespace drag_test;
using engine::TouchPhase;
using engine::Vector3;
using testing_support::ExpectNear;

namespace {

// A draggable that also bends the drag position: the 3D dragger uses it for both.
class BoundedDraggable : public DragRecorder, public IDraggableExtraControl {
  ENGINE_OBJECT(BoundedDraggable, DragRecorder)
 public:
  float maxX = 0.5f;
  int limited = 0;
  // Counts before clamping, so `limited` also grows for positions already inside the bound; y and
  // z pass through unchanged.
  Vector3 LimitDraggerPosition(Vector3 p) override {
    ++limited;
    if (p.x > maxX) p.x = maxX;
    return p;
  }
};

// Sits beside the draggable as a separate component. An empty `at` means no anchor is named, which
// lets one test cover both ways of holding a body.
class Anchor : public engine::Behaviour, public IDragAnchor {
  ENGINE_OBJECT(Anchor, engine::Behaviour)
 public:
  std::optional<Vector3> at;
  std::optional<Vector3> GetDragAnchorPosition() const override { return at; }
};

using Drag3D = DragControllerRoom<TouchController3D, ObjectDragger3D>;

}  // namespace

TEST_F(Drag3D, ADragPullsTheBodyAndEndsAtTheStepAfterReleaseAll) {
  engine::Rigidbody* body = Body3D("box", {0, 0, 0});
  DragRecorder* rec = body->gameObject()->AddComponent<DragRecorder>();
  Touch(0, TouchPhase::Began, {0, 0, 0});
  Frame();
  ASSERT_EQ(rec->starts, 1);
  ObjectDragger3D* d = Dragger(0);
  EXPECT_EQ(d->draggerJoint()->connectedBody(), body);
  EXPECT_EQ(d->GetDragableTransform(), body->transform());
  EXPECT_EQ(d->GetCollider(), nullptr) << "the 3D dragger does not report its collider";
  // The body hangs on a spring, so it needs many steps to cover ground; the check below asks for
  // more than half the way to x = 2.
  for (int i = 0; i < 60; ++i) {
    Touch(0, TouchPhase::Moved, {2, 0, 0});
    Frame();
  }
  EXPECT_GT(body->position().x, 1.0f) << "the spring pulls the body after the finger";

  touch->ReleaseAll();
  Frame();
  EXPECT_TRUE(d->IsUsed()) << "release-all marks the drag; the next step ends it";
  EXPECT_EQ(rec->ends, 0);
  Frame();
  EXPECT_FALSE(d->IsUsed());
  EXPECT_EQ(rec->ends, 1);
  // Ending the drag must let go of the body as well as hide the dragger object, or the joint would
  // still name the released box.
  EXPECT_EQ(d->draggerJoint()->connectedBody(), nullptr);
  EXPECT_FALSE(d->draggerObject()->activeSelf());
  EXPECT_FALSE(controller->IsPlayerDraggingObject());
}

TEST_F(Drag3D, PickSkipsKinematicAndBodilessCollidersAndTakesTheHitNearestTheRay) {
  // All three lie on the touch's ray; only the dynamic one may be picked.
  Body3D("kinematic", {0, 0, -3})->SetIsKinematic(true);
  Make("scenery", {0, 0, -1.5f})->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
  // Its centre is nearer along z (3 against 6) but 0.55 off the line, while onAxis is 0 off it, so
  // a pick by depth would return this one.
  Body3D("offAxis", {0.55f, 0, 3});
  Body3D("onAxis", {0, 0, 6});
  Frame();  // the physics step attaches the colliders to their bodies
  STTouch t = Record({0, 0, 0});
  engine::GameObject* picked = controller->GetTouchableCollider(&t);
  ASSERT_NE(picked, nullptr);
  EXPECT_EQ(picked->name(), "onAxis") << "nearest to the ray's line wins, not nearest along it";
  STTouch away = Record({5, 5, 0});
  EXPECT_EQ(controller->GetTouchableCollider(&away), nullptr);
}

TEST_F(Drag3D, GrabOffsetDecaysAndTheDraggerFollowsAtFixedRates) {
  engine::Rigidbody* body = Body3D("box", {0, 0, 0});
  // A kinematic body is not moved by the spring, so the numbers below depend on the finger and the
  // dragger. The direct start accepts such a body, although picking by touch skips it.
  body->SetIsKinematic(true);
  body->gameObject()->AddComponent<DragRecorder>();
  controller->interactionPlanePosition = {0, 0, 2};
  STTouch finger = Record({1, 1, 2}, STTouchState::Hold);
  ASSERT_NE(controller->StartDraggingObject(body->gameObject(), &finger), nullptr);
  ObjectDragger3D* d = Dragger(0);
  const Vector3 fingerPoint = d->TouchToPosition(finger);
  ExpectNear(fingerPoint, {1, 1.5f, 2}, 1e-3f);  // on the controller's plane, lifted by the default offset
  Vector3 offset = Vector3(0, 0, 0) - fingerPoint;
  Vector3 at{0, 0, 0};
  for (int step = 0; step < 4; ++step) {
    Frame();
    // The first step shrinks the offset from (-1, -1.5, -2) to (-0.8, -1.2, -1.6). The target is
    // then (0.2, 0.3, 0.4), and 0.4 of the way there is (0.08, 0.12, 0.16). The offset must shrink
    // before the move, or the first step would not move at all.
    offset = offset * 0.8f;
    at = at + (fingerPoint + offset - at) * 0.4f;
    ExpectNear(d->touchOffset(), offset, 1e-4f);
    ExpectNear(d->GetPosition(), at, 1e-4f);
  }
}

TEST_F(Drag3D, TheDraggableThatAlsoLimitsBendsEveryDragPosition) {
  engine::Rigidbody* body = Body3D("box", {0, 0, 0});
  BoundedDraggable* bounded = body->gameObject()->AddComponent<BoundedDraggable>();
  body->gameObject()->AddComponent<DragRecorder>();  // a second draggable is not called in 3D
  DragRecorder* second = body->gameObject()->GetComponents<DragRecorder>().at(1);
  Touch(0, TouchPhase::Began, {0, 0, 0});
  Frame();
  ASSERT_EQ(bounded->starts, 1);
  // The start passes through the limiter once and each of the 30 moved frames once more, which
  // makes the 31 expected below.
  EXPECT_EQ(bounded->limited, 1);
  for (int i = 0; i < 30; ++i) {
    Touch(0, TouchPhase::Moved, {3, 0, 0});
    Frame();
  }
  EXPECT_NEAR(Dragger(0)->GetPosition().x, 0.5f, 1e-4f);
  EXPECT_EQ(bounded->limited, 31);
  EXPECT_EQ(second->starts + second->updates, 0);
}

TEST_F(Drag3D, AnAnchoredDraggableHangsFromItsAnchorPoint) {
  engine::Rigidbody* body = Body3D("vial", {1, 0, 0});
  body->gameObject()->AddComponent<DragRecorder>();
  Anchor* anchor = body->gameObject()->AddComponent<Anchor>();
  anchor->at = Vector3(1, 0.5f, 0);
  STTouch finger = Record({1, 0, 0}, STTouchState::Hold);
  controller->StartDraggingObject(body->gameObject(), &finger);
  engine::SpringJoint* joint = Dragger(0)->draggerJoint();
  EXPECT_FALSE(joint->autoConfigureConnectedAnchor());
  // World anchor (1, 0.5, 0) minus the body's position (1, 0, 0).
  ExpectNear(joint->connectedAnchor(), {0, 0.5f, 0}, 1e-5f);  // in the dragged object's own space
  Frame();
  // Ending the first drag frees this dragger, so the second start reuses the same joint and must
  // undo the fixed anchor left on it.
  Dragger(0)->End();

  anchor->at.reset();
  controller->StartDraggingObject(body->gameObject(), &finger);
  EXPECT_TRUE(joint->autoConfigureConnectedAnchor()) << "no anchor named: held where grabbed";
}

TEST_F(Drag3D, ADestroyedDraggedObjectEndsTheDragWithoutCallingIt) {
  engine::Rigidbody* body = Body3D("box", {0, 0, 0});
  DragRecorder* rec = body->gameObject()->AddComponent<DragRecorder>();
  Touch(0, TouchPhase::Began, {0, 0, 0});
  Frames(2);
  ASSERT_TRUE(controller->IsPlayerDraggingObject());
  EXPECT_GT(rec->updates, 0);
  // The finger is still down and moves on after the body is gone, so the controller has to notice
  // the loss by itself.
  engine::Object::Destroy(body->gameObject());
  Touch(0, TouchPhase::Moved, {1, 0, 0});
  Frame();
  EXPECT_FALSE(Dragger(0)->IsUsed());
  EXPECT_EQ(Dragger(0)->GetDragableTransform(), nullptr);
  EXPECT_FALSE(controller->IsPlayerDraggingObject());
  // One more step after the drag has ended, with the finger still down and nothing left to drag.
  Frame();
}
