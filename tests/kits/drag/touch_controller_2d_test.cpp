/*
 * Exercises the 2D drag controller from picking a body to letting it go, including objects or the
 * controller vanishing mid-drag. Most tests queue finger events and run frames; others pass a
 * hand-made touch record straight to the controller to isolate picking or the follow arithmetic.
 * Within a frame the physics step comes before the touch dispatch, so a press or release delivered
 * in one frame reaches the dragger's stepping in the next. That is why many checks wait two frames
 * after a finger lifts. Draggers come from a pool and are reused once free.
 */
#include <gtest/gtest.h>

#include "engine/physics2d/physics2d.h"
#include "kits/drag/object_dragger_2d.h"
#include "kits/drag/touch_controller_2d.h"
#include "tests/kits/drag/drag_test_support.h"
#include "tests/support/math_expect.h"

using namespace zanthe;
using namespace drag_test;
using engine::TouchPhase;
using engine::Vector3;
using testing_support::ExpectNear;

namespace {

using Drag2D = DragControllerRoom<TouchController2D, ObjectDragger2D>;

}  // namespace

// Follows two simultaneous drags through their whole life, then presses again to see which pooled
// dragger is taken.
TEST_F(Drag2D, TwoFingersUseTwoDraggersAndTheFirstIsReusedAfterwards) {
  engine::Rigidbody2D* a = Body2D("a", {-3, 0, 0});
  engine::Rigidbody2D* b = Body2D("b", {3, 0, 0});
  DragRecorder* ra = a->gameObject()->AddComponent<DragRecorder>();
  DragRecorder* rb = b->gameObject()->AddComponent<DragRecorder>();
  Touch(0, TouchPhase::Began, {-3, 0, 0});
  Touch(1, TouchPhase::Began, {3, 0, 0});
  Frame();
  ASSERT_EQ(controller->objectDraggers().size(), 2u);
  EXPECT_EQ(Dragger(0)->GetCollider(), a->GetComponent<engine::Collider2D>());
  EXPECT_EQ(Dragger(1)->GetCollider(), b->GetComponent<engine::Collider2D>());
  EXPECT_EQ(controller->GetMostRecentObjectDragger(), Dragger(1));
  for (STTouch* t : touch->activeTouch()) EXPECT_TRUE(t->Used) << "a press that found a body is claimed";
  EXPECT_TRUE(a->GetComponent<engine::TargetJoint2D>()->enabled());
  EXPECT_EQ(ra->starts, 1);
  EXPECT_EQ(rb->starts, 1);

  // 40 frames are 0.8 s, long enough for the grab offset to fade and the bodies to catch up. The
  // move is queued again each frame to keep the fingers at their end points.
  for (int i = 0; i < 40; ++i) {
    Touch(0, TouchPhase::Moved, {-3, 2, 0});
    Touch(1, TouchPhase::Moved, {3, -2, 0});
    Frame();
  }
  EXPECT_GT(a->position().y, 1.5f) << "pulled up towards the finger (drag point 0.5 above, target 0.25 below)";
  // With the finger at y = -2 the drag point is -1.5 and the joint target -1.75, so the body has
  // to pass -1.5. For the other body the finger at 2 gives 2.5 and 2.25.
  EXPECT_LT(b->position().y, -1.5f);
  EXPECT_GT(ra->updates, 30);

  Touch(0, TouchPhase::Ended, {-3, 2, 0});
  Touch(1, TouchPhase::Ended, {3, -2, 0});
  Frame();
  EXPECT_TRUE(Dragger(0)->IsUsed()) << "the release is seen at the next physics step";
  Frame();
  EXPECT_FALSE(Dragger(0)->IsUsed());
  EXPECT_FALSE(Dragger(1)->IsUsed());
  EXPECT_EQ(ra->ends, 1);
  EXPECT_EQ(rb->ends, 1);
  EXPECT_FALSE(a->GetComponent<engine::TargetJoint2D>()->enabled()) << "the body's joint is let go";
  EXPECT_FALSE(Dragger(0)->draggerObject()->activeSelf());

  // The body has moved, so the press goes to where it is now. Dragger 1 held it before; getting
  // dragger 0 this time shows that draggers are not tied to bodies.
  Touch(2, TouchPhase::Began, b->transform()->position());
  Frame();
  EXPECT_EQ(controller->objectDraggers().size(), 2u) << "the pool does not grow";
  EXPECT_EQ(controller->GetMostRecentObjectDragger(), Dragger(0)) << "the first free dragger of the pool";
  EXPECT_EQ(Dragger(0)->GetCollider(), b->GetComponent<engine::Collider2D>());
  EXPECT_EQ(rb->lastDragger, Dragger(0));
}

// Bodies along x around a touch at the origin; `gate` says what the nearest one answers.
struct PickCase {
  const char* name;
  bool gateOnBodyObject;  // the collider on a child, the gate on the body's object
  bool nearestAccepts;
  // Name of the object carrying the picked collider. When the gate sits on the parent this is
  // still the child "near", not "nearBody".
  const char* expected;
  // Lets the test framework print a failing case by its name instead of as raw bytes.
  friend void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }
};

// Each case gets a fresh room, so bodies from one case cannot be picked in another.
class Pick2D : public Drag2D, public ::testing::WithParamInterface<PickCase> {};

const PickCase kPickCases[] = {
    {"a refusing nearest body is passed over", false, false, "far"},
    {"a refusal on the body's object counts", true, false, "far"},
    {"an accepting nearest body wins", false, true, "near"},
    {"an accepting body's object lets its child collider win", true, true, "near"},
};

INSTANTIATE_TEST_SUITE_P(Cases, Pick2D, ::testing::ValuesIn(kPickCases));

TEST_P(Pick2D, NearestAcceptingBodyIsPicked) {
  const PickCase& c = GetParam();
  engine::GameObject* nearObject = nullptr;
  // Splits body and collider over two objects, so the gate is only found if the pick asks the
  // body's object as well as the collider's.
  if (c.gateOnBodyObject) {
    engine::GameObject* body = Make("nearBody", {0.6f, 0, 0});
    body->AddComponent<engine::Rigidbody2D>()->SetGravityScale(0.0f);
    nearObject = Make("near", {0.6f, 0, 0});
    nearObject->transform()->SetParent(body->transform(), true);
    nearObject->AddComponent<engine::BoxCollider2D>(engine::Vector2{0.4f, 0.4f});
    body->AddComponent<TouchGate>()->interested = c.nearestAccepts;
  } else {
    nearObject = Make("near", {0.6f, 0, 0});
    nearObject->AddComponent<engine::Rigidbody2D>()->SetGravityScale(0.0f);
    nearObject->AddComponent<engine::BoxCollider2D>(engine::Vector2{0.4f, 0.4f});
    nearObject->AddComponent<TouchGate>()->interested = c.nearestAccepts;
  }
  // The unit box shrinks to 0.4, the same size as the near one, at 1.1 from the touch against 0.6.
  // It has no gate, which counts as accepting.
  Body2D("far", {-1.1f, 0, 0}, false)->transform()->SetLocalScale({0.4f, 0.4f, 1});
  // Make puts this on the draggable layer too, so the missing body is the one thing that rules it
  // out at a distance of 0.2.
  Make("static", {0.2f, 0, 0})->AddComponent<engine::BoxCollider2D>(engine::Vector2{0.2f, 0.2f});
  // The record is passed in directly, so no drag starts and the pick alone is tested.
  STTouch t = Record({0, 0, 0});
  engine::GameObject* picked = controller->GetTouchableCollider(&t);
  ASSERT_NE(picked, nullptr);
  EXPECT_EQ(picked->name(), c.expected) << "the nearer static collider has no body and is never picked";
}

TEST_F(Drag2D, PickSeesOnlyTheDraggableLayersAndEqualDistancesKeepTheEarlierHit) {
  // Both bodies lie one unit from the touch, on opposite sides. Creation order is what separates
  // them, and the one made first is expected.
  Body2D("first", {1, 0, 0}, false);
  Body2D("second", {-1, 0, 0}, false);
  engine::Rigidbody2D* other = Body2D("otherLayer", {0.2f, 0, 0}, false);
  // At 0.2 this body would win on distance; moving it off the draggable layer takes it out of the
  // choice.
  other->gameObject()->SetLayer(0);
  STTouch t = Record({0, 0, 0});
  engine::GameObject* picked = controller->GetTouchableCollider(&t);
  ASSERT_NE(picked, nullptr);
  EXPECT_EQ(picked->name(), "first");
  STTouch away = Record({0, 5, 0});
  EXPECT_EQ(controller->GetTouchableCollider(&away), nullptr) << "nothing within 1.5";
}

// Recomputes the dragger's motion step by step beside the real one, so a change to either rate or
// to the order of the two updates shows up.
TEST_F(Drag2D, GrabOffsetDecaysAndTheDraggerFollowsAtFixedRates) {
  engine::Rigidbody2D* body = Body2D("box", {0, 0, 0});
  body->SetBodyType(engine::RigidbodyType2D::Kinematic);  // stays put: only the dragger is looked at
  body->gameObject()->AddComponent<DragRecorder>();
  // The dispatcher does not own this record, so it stays at Hold and at the same place for the
  // whole test.
  STTouch finger = Record({1, 0, 0}, STTouchState::Hold);
  ASSERT_NE(controller->StartDraggingObject(body->gameObject(), &finger), nullptr);
  ObjectDragger2D* d = Dragger(0);
  const Vector3 fingerPoint = d->TouchToPosition(finger);
  ExpectNear(fingerPoint, {1, 0.5f, 0}, 1e-3f);
  // The offset from finger point to body, here (-1, -0.5, 0), keeps the body from jumping to the
  // finger when it is grabbed.
  Vector3 offset = Vector3(0, 0, 0) - fingerPoint;
  ExpectNear(d->touchOffset(), offset, 1e-4f);
  Vector3 at = d->GetPosition();
  ExpectNear(at, {0, 0, 0}, 1e-4f);
  for (int step = 0; step < 4; ++step) {
    Frame();
    // The offset shrinks before the position moves. In the first step it becomes (-0.8, -0.4), the
    // goal is (0.2, 0.1) and the dragger goes 0.4 of the way to (0.08, 0.04). The second step
    // gives an offset of (-0.64, -0.32) and a position of (0.192, 0.096).
    offset = offset * 0.8f;  // 1 - 0.02 x 10
    at = at + (fingerPoint + offset - at) * 0.4f;  // 0.02 x 20 of the way
    ExpectNear(d->touchOffset(), offset, 1e-4f);
    ExpectNear(d->GetPosition(), at, 1e-4f);
    const engine::Vector2 target = d->GetDragableJoint()->target();
    EXPECT_NEAR(target.x, at.x, 1e-4f);
    // The joint aims a quarter unit below the dragger: after the first step 0.04 - 0.25 = -0.21.
    EXPECT_NEAR(target.y, at.y - 0.25f, 1e-4f);
  }
}

// The two controls shift along different axes, so what the second one is given tells whether the
// first had already been applied.
TEST_F(Drag2D, ExtraControlsBendTheDragPositionInOrder) {
  engine::Rigidbody2D* body = Body2D("box", {0, 0, 0});
  body->SetBodyType(engine::RigidbodyType2D::Kinematic);
  ShiftLimit* first = body->gameObject()->AddComponent<ShiftLimit>();
  ShiftLimit* second = body->gameObject()->AddComponent<ShiftLimit>();
  first->shift = {1, 0, 0};
  second->shift = {0, 2, 0};
  DragRecorder* rec = body->gameObject()->AddComponent<DragRecorder>();
  STTouch finger = Record({0, 0, 0}, STTouchState::Hold);
  controller->StartDraggingObject(body->gameObject(), &finger);
  // The controls run once at the start itself, before any frame, so the start hook already gets
  // the bent position: (0, 0, 0) becomes (1, 0, 0), then (1, 2, 0).
  ASSERT_EQ(second->given.size(), 1u);
  ExpectNear(second->given[0], {1, 0, 0}, 1e-4f);
  ExpectNear(rec->lastPosition, {1, 2, 0}, 1e-4f);
  ExpectNear(Dragger(0)->GetPosition(), {1, 2, 0}, 1e-4f);
  Frame();
  ASSERT_EQ(first->given.size(), 2u);
  // The input of the new step depends on how far the dragger has moved, so it is compared with the
  // first control's own input rather than a fixed number.
  ExpectNear(second->given[1], first->given[1] + Vector3(1, 0, 0), 1e-4f);
  ExpectNear(Dragger(0)->GetPosition(), rec->lastPosition, 1e-5f);
}

TEST_F(Drag2D, ABodyWithoutATargetJointIsNotPulledButItsHooksAreCalled) {
  engine::Rigidbody2D* body = Body2D("box", {0, 0, 0}, false);
  DragRecorder* rec = body->gameObject()->AddComponent<DragRecorder>();
  Touch(0, TouchPhase::Began, {0, 0, 0});
  Frame();
  ASSERT_EQ(rec->starts, 1);
  ExpectNear(rec->lastPosition, {0, 0, 0}, 1e-4f);
  // Each frame holds one physics step and the start took place in the frame before, so 20 frames
  // give exactly 20 updates.
  for (int i = 0; i < 20; ++i) {
    Touch(0, TouchPhase::Moved, {2, 2, 0});
    Frame();
  }
  EXPECT_EQ(rec->updates, 20);
  EXPECT_GT(Dragger(0)->GetPosition().x, 1.5f) << "the dragger follows";
  ExpectNear(body->transform()->position(), {0, 0, 0}, 1e-3f);
  Touch(0, TouchPhase::Ended, {2, 2, 0});
  // The first frame delivers the release after its step; the second one's step ends the drag.
  Frames(2);
  EXPECT_EQ(rec->ends, 1);
  ExpectNear(rec->lastPosition, Dragger(0)->GetPosition(), 1e-5f);
}

// A used dragger and a reported player drag are different things: the dragger is taken at the
// press, while the reported state changes one physics step later, at both ends of the drag.
TEST_F(Drag2D, PlayerDragStateFollowsThePhysicsSteps) {
  engine::Rigidbody2D* body = Body2D("box", {0, 0, 0});
  const IPlayerDragState& state = *controller;
  Touch(0, TouchPhase::Began, {0, 0, 0});
  Frame();
  EXPECT_TRUE(Dragger(0)->IsUsed());
  EXPECT_FALSE(state.IsPlayerDraggingObject()) << "the press came after this frame's step";
  Frame();
  EXPECT_TRUE(state.IsPlayerDraggingObject());
  Touch(0, TouchPhase::Ended, {0, 0, 0});
  Frame();
  EXPECT_TRUE(state.IsPlayerDraggingObject());
  Frame();
  EXPECT_FALSE(state.IsPlayerDraggingObject());
  (void)body;
}

// Covers two presses that move nothing: one misses every body and stays unclaimed, the other hits
// a body without drag hooks and still occupies a dragger.
TEST_F(Drag2D, APressOnNothingIsLeftForOthersAndAStartWithoutDraggablesHoldsTheTouch) {
  Touch(0, TouchPhase::Began, {0, 5, 0});
  Frame();
  ASSERT_EQ(touch->activeTouch().size(), 1u);
  EXPECT_FALSE(touch->activeTouch()[0]->Used);
  EXPECT_TRUE(controller->objectDraggers().empty());
  // The time is noted even for a press that picked nothing.
  EXPECT_GT(controller->lastTouchTime(), 0.0f);

  // This body has a collider and a target joint but no recorder, so it can be picked although no
  // component answers the drag.
  Body2D("plain", {0, 0, 0});
  Touch(1, TouchPhase::Began, {0, 0, 0});
  Frame();
  EXPECT_EQ(controller->GetMostRecentObjectDragger(), nullptr) << "nothing on the body wants the drag";
  ASSERT_EQ(controller->objectDraggers().size(), 1u);
  EXPECT_TRUE(Dragger(0)->IsUsed()) << "held until the touch is lifted";
  Frames(3);
  EXPECT_TRUE(Dragger(0)->IsUsed());
  Touch(1, TouchPhase::Ended, {0, 0, 0});
  Frames(2);
  EXPECT_FALSE(Dragger(0)->IsUsed());
}

// The dragger keeps a pointer to a pooled record. If it looked only at the state, a record
// released and reused between two physics steps would read Press again and the release would be
// missed.
TEST_F(Drag2D, AReleasedRecordHandedToTheNextFingerIsNotFollowed) {
  engine::Rigidbody2D* body = Body2D("box", {0, 0, 0});
  DragRecorder* rec = body->gameObject()->AddComponent<DragRecorder>();
  Touch(0, TouchPhase::Began, {0, 0, 0});
  Frame();
  STTouch* held = Dragger(0)->GetTouch();
  ASSERT_NE(held, nullptr);
  Touch(0, TouchPhase::Ended, {0, 0, 0});
  Frame();  // released after this frame's step
  // A frame too short for a physics step: the pool hands the record to a new finger.
  Touch(1, TouchPhase::Began, {0, -8, 0});
  // Half a step of time runs the dispatcher but no physics step, so the dragger has no chance to
  // see Release before the record is reused.
  Frame(kStep / 2);
  ASSERT_EQ(touch->activeTouch().size(), 1u);
  ASSERT_EQ(touch->activeTouch()[0], held) << "the pool reuses the latest released record";
  EXPECT_EQ(held->State, STTouchState::Press);
  // Taken before the next step, so the checks below can show that it added no update and ended the
  // drag where the dragger already was, not near y = -8.
  const int updates = rec->updates;
  const Vector3 before = Dragger(0)->GetPosition();
  Frame();
  EXPECT_FALSE(Dragger(0)->IsUsed()) << "the drag ends instead of following the new finger";
  EXPECT_EQ(rec->updates, updates);
  EXPECT_EQ(rec->ends, 1);
  ExpectNear(rec->lastPosition, before, 1e-5f);
  EXPECT_EQ(Dragger(0)->GetTouch(), nullptr) << "the kept record now belongs to another finger";
  EXPECT_FALSE(Dragger(0)->IsTapped());
}

TEST_F(Drag2D, ADraggedObjectDestroyedMidDragEndsTheDrag) {
  engine::GameObject* body = Make("body", {0, 0, 0});
  body->AddComponent<engine::Rigidbody2D>()->SetGravityScale(0.0f);
  DragRecorder* bodyRec = body->AddComponent<DragRecorder>();
  engine::GameObject* part = Make("part", {0, 0, 0});
  part->transform()->SetParent(body->transform(), true);
  part->AddComponent<engine::BoxCollider2D>(engine::Vector2{1.0f, 1.0f});
  DragRecorder* partRec = part->AddComponent<DragRecorder>();
  Touch(0, TouchPhase::Began, {0, 0, 0});
  Frame();
  ASSERT_EQ(partRec->starts, 1) << "the collider's object has draggables, so only those are called";
  EXPECT_EQ(bodyRec->starts, 0);
  // Only the collider's object goes; the rigid body above it survives, and losing the part alone
  // has to end the drag.
  engine::Object::Destroy(part);
  Touch(0, TouchPhase::Moved, {1, 1, 0});
  Frame();
  EXPECT_FALSE(Dragger(0)->IsUsed());
  EXPECT_FALSE(controller->IsPlayerDraggingObject());
  EXPECT_EQ(Dragger(0)->GetDragableTransform(), nullptr);
  // The finger is still down, so its moves keep arriving after the object they dragged is gone.
  Touch(0, TouchPhase::Moved, {1, 1, 0});
  Frames(2);

  // The whole body goes mid-drag too.
  DragRecorder* rec = Body2D("second", {0, 0, 0})->gameObject()->AddComponent<DragRecorder>();
  Touch(1, TouchPhase::Began, {0, 0, 0});
  Frame();
  ASSERT_EQ(rec->starts, 1);
  // The recorder is destroyed with its object, so from here on only the dragger is examined.
  engine::Object::Destroy(rec->gameObject());
  Frames(2);
  EXPECT_FALSE(Dragger(0)->IsUsed());
}

TEST_F(Drag2D, DisablingOrDestroyingTheControllerUnregistersAndEndsItsDrags) {
  // Builds an equal delegate on each call and looks it up; a negative index means that the
  // controller is not registered.
  auto registered = [&] {
    return touch->GetIndexOfTouchDelegate(engine::Bind<&TouchController::OnTouch>(controller)) >= 0;
  };
  ASSERT_TRUE(registered());
  engine::Rigidbody2D* body = Body2D("box", {0, 0, 0});
  DragRecorder* rec = body->gameObject()->AddComponent<DragRecorder>();
  Touch(0, TouchPhase::Began, {0, 0, 0});
  Frames(2);
  // No frame runs before the checks below: hooks, dragger and joint have to be settled within this
  // call.
  controller->SetEnabled(false);
  EXPECT_FALSE(registered());
  EXPECT_EQ(rec->ends, 1) << "the drag ends with the controller";
  EXPECT_FALSE(Dragger(0)->IsUsed());
  EXPECT_FALSE(body->GetComponent<engine::TargetJoint2D>()->enabled());
  Touch(0, TouchPhase::Ended, {0, 0, 0});
  Touch(1, TouchPhase::Began, {0, 0, 0});
  Frame();
  EXPECT_EQ(rec->starts, 1) << "a disabled controller takes no touches";
  controller->SetEnabled(true);
  EXPECT_TRUE(registered());
  // Finger 1 went down while the controller was disabled. It is lifted first, so the second start
  // can only come from finger 2's new press.
  Touch(1, TouchPhase::Ended, {0, 0, 0});
  Frame();
  Touch(2, TouchPhase::Began, {0, 0, 0});
  Frame();
  EXPECT_EQ(rec->starts, 2);

  // Destroys the controller during a running drag. The body outlives it, so its recorder can still
  // confirm the second end.
  engine::Object::Destroy(controller->gameObject());
  Frame();
  EXPECT_EQ(rec->ends, 2);
  EXPECT_EQ(touch->touchDelegates().size(), 0u);
  EXPECT_EQ(runtime.FindGameObject("Dragger"), nullptr) << "the draggers' objects go with the controller";
  // Finger 2 is still down; its move now reaches a dispatcher with no delegates left.
  Touch(2, TouchPhase::Moved, {1, 0, 0});
  Frames(2);
}

TEST_F(Drag2D, ReleaseAllEndsA2DDragAtTheNextStepThroughItsReleasedTouch) {
  DragRecorder* rec = Body2D("box", {0, 0, 0})->gameObject()->AddComponent<DragRecorder>();
  Touch(0, TouchPhase::Began, {0, 0, 0});
  Frames(2);
  // No Ended event is queued, so this call alone has to bring about the release. As with a lifted
  // finger, the drag outlasts the first frame and ends in the second.
  touch->ReleaseAll();
  Frame();
  EXPECT_TRUE(Dragger(0)->IsUsed());
  EXPECT_EQ(Dragger(0)->GetTouch()->State, STTouchState::Release);
  Frame();
  EXPECT_FALSE(Dragger(0)->IsUsed());
  EXPECT_EQ(rec->ends, 1);
}
