#pragma once
// Finger-down, finger-up and two-finger swipe reports made from the engine's touches (Input),
// whatever any touch dispatcher claims. The frame loop calls Update once per frame right after
// the touches are sampled; listeners are called from there, in this order: downs, the swipe,
// ups. fingerCount() already counts this frame's downs and no longer counts its ups.
//
// Positions are screen pixels (origin bottom-left, y up), times are game seconds.
//
// A two-finger swipe: exactly two fingers down, put down within kMaxDownGap of each other;
// from the moment the second came down, their midpoint moves at least kMinSwipeDistance
// density-independent pixels (160 per inch; an unknown dpi counts as 160) within
// kMaxSwipeTime, and each finger has moved the same way along the same dominant axis. It is
// reported once per two-finger contact: a third finger or a lifted one ends the contact.
#include "engine/base/event.h"
#include "engine/math/vector2.h"

namespace engine {

// Flags, so a listener can test a set of directions at once.
enum class SwipeDirection { None = 0, Right = 1, Left = 2, Up = 4, Down = 8 };

struct FingerDownEvent {
  int fingerIndex = 0;  // the touch's finger id
  Vector2 position;
};

struct FingerUpEvent {
  int fingerIndex = 0;
  Vector2 position;
  float timeHeldDown = 0.0f;  // seconds since its down report
};

struct TwoFingerSwipeEvent {
  Vector2 startPosition;  // the midpoint when the second finger came down
  SwipeDirection direction = SwipeDirection::None;
  float velocity = 0.0f;  // pixels per second of the midpoint, start to report
};

class GestureRecognizer {
 public:
  static constexpr float kMaxDownGap = 0.3f;
  static constexpr float kMinSwipeDistance = 50.0f;
  static constexpr float kMaxSwipeTime = 1.0f;

  // Add returns an id for Remove. A listener that throws is logged; the others still run.
  static Event<const FingerDownEvent&>& fingerDown();
  static Event<const FingerUpEvent&>& fingerUp();
  static Event<const TwoFingerSwipeEvent&>& twoFingerSwipe();

  // Fingers down now, as reported by this recognizer.
  static int fingerCount();

  // Frame loop only, after Input::BeginFrame.
  static void Update(float gameTime);

  // Forgets the fingers, the contact and every listener.
  static void Reset();
};

}  // namespace engine
