#include "engine/platform/gesture_recognizer.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"

namespace engine {
namespace {

struct Finger {
  int id = 0;
  float downTime = 0.0f;
  Vector2 position;
  bool seen = false;    // reported by Input this frame
  bool ending = false;  // lifted this frame
};

// The two fingers of a two-finger contact and where they were when it began.
struct Contact {
  int first = 0;
  int second = 0;
  float startTime = 0.0f;
  Vector2 firstStart;
  Vector2 secondStart;
  bool open = false;       // a contact exists
  bool mayReport = false;  // not reported, not too slow, fingers close enough in time
};

struct State {
  std::vector<Finger> fingers;
  Contact contact;
  Event<const FingerDownEvent&> down;
  Event<const FingerUpEvent&> up;
  Event<const TwoFingerSwipeEvent&> swipe;
};

State& S() {
  static auto* state = new State;
  return *state;
}

Finger* Find(int id) {
  for (Finger& f : S().fingers) {
    if (f.id == id) return &f;
  }
  return nullptr;
}

template <class E, class T>
void Raise(E& event, const T& report, const char* what) {
  try {
    event.Invoke(report);
  } catch (const std::exception& e) {
    Debug::LogException(std::string("A gesture listener for ") + what + " failed: " + e.what());
  } catch (...) {
    Debug::LogException(std::string("A gesture listener for ") + what + " failed");
  }
}

// Never negative, also when a new runtime restarted the clock under a finger.
FingerUpEvent UpOf(const Finger& f, float now) { return {f.id, f.position, std::max(0.0f, now - f.downTime)}; }

// Applies this frame's touches; fills the down and up reports.
void Track(float now, std::vector<FingerDownEvent>& downs, std::vector<FingerUpEvent>& ups) {
  for (Finger& f : S().fingers) f.seen = false;
  for (const Touch& t : Input::touches()) {
    Finger* f = Find(t.fingerId);
    if (t.phase == TouchPhase::Began) {
      if (f != nullptr) {  // a new contact on a finger still down: the old one is over
        ups.push_back(UpOf(*f, now));
        std::erase_if(S().fingers, [&](const Finger& x) { return x.id == t.fingerId; });
      }
      S().fingers.push_back({t.fingerId, now, t.position, true, false});
      downs.push_back({t.fingerId, t.position});
      continue;
    }
    if (f == nullptr) continue;  // down before this recognizer started: never reported
    f->seen = true;
    f->position = t.position;
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) f->ending = true;
  }
  // Input reports every finger while it is down; one it no longer reports was forgotten.
  for (Finger& f : S().fingers) {
    if (!f.seen) f.ending = true;
    if (f.ending) ups.push_back(UpOf(f, now));
  }
}

float DensityIndependent(float pixels) {
  const float dpi = Screen::dpi() > 0.0f ? Screen::dpi() : 160.0f;
  return pixels * 160.0f / dpi;
}

// The direction of a movement by its dominant axis (a tie counts as horizontal); None for none.
SwipeDirection DirectionOf(Vector2 d) {
  if (d.x == 0.0f && d.y == 0.0f) return SwipeDirection::None;
  if (std::fabs(d.x) >= std::fabs(d.y)) return d.x > 0.0f ? SwipeDirection::Right : SwipeDirection::Left;
  return d.y > 0.0f ? SwipeDirection::Up : SwipeDirection::Down;
}

// The swipe of the open contact, if its fingers make one now.
bool TestSwipe(float now, TwoFingerSwipeEvent& out) {
  Contact& c = S().contact;
  if (!c.open || !c.mayReport) return false;
  const Finger* a = Find(c.first);
  const Finger* b = Find(c.second);
  if (a == nullptr || b == nullptr || S().fingers.size() != 2) return false;
  const float elapsed = now - c.startTime;
  if (elapsed > GestureRecognizer::kMaxSwipeTime) {
    c.mayReport = false;  // too slow
    return false;
  }
  const Vector2 start = (c.firstStart + c.secondStart) * 0.5f;
  const Vector2 moved = (a->position + b->position) * 0.5f - start;
  const SwipeDirection dir = DirectionOf(moved);
  if (elapsed <= 0.0f || DensityIndependent(moved.Magnitude()) < GestureRecognizer::kMinSwipeDistance) return false;
  if (DirectionOf(a->position - c.firstStart) != dir || DirectionOf(b->position - c.secondStart) != dir) return false;
  c.mayReport = false;
  out = {start, dir, moved.Magnitude() / elapsed};
  return true;
}

// A contact ends with a third finger or a lifted one, and begins whenever exactly two fingers
// stay down.
void UpdateContact(float now) {
  std::vector<const Finger*> down;
  for (const Finger& f : S().fingers) {
    if (!f.ending) down.push_back(&f);
  }
  Contact& c = S().contact;
  auto isDown = [&](int id) { return std::any_of(down.begin(), down.end(), [id](const Finger* f) { return f->id == id; }); };
  if (c.open && !(down.size() == 2 && isDown(c.first) && isDown(c.second))) c = Contact{};
  if (c.open || down.size() != 2) return;
  const Finger& a = *down[0];
  const Finger& b = *down[1];
  const bool together = std::fabs(a.downTime - b.downTime) <= GestureRecognizer::kMaxDownGap;
  c = Contact{a.id, b.id, now, a.position, b.position, true, together};
}

}  // namespace

Event<const FingerDownEvent&>& GestureRecognizer::fingerDown() { return S().down; }
Event<const FingerUpEvent&>& GestureRecognizer::fingerUp() { return S().up; }
Event<const TwoFingerSwipeEvent&>& GestureRecognizer::twoFingerSwipe() { return S().swipe; }

int GestureRecognizer::fingerCount() {
  int n = 0;
  for (const Finger& f : S().fingers) n += f.ending ? 0 : 1;
  return n;
}

void GestureRecognizer::Update(float gameTime) {
  State& s = S();
  std::erase_if(s.fingers, [](const Finger& f) { return f.ending; });
  std::vector<FingerDownEvent> downs;
  std::vector<FingerUpEvent> ups;
  Track(gameTime, downs, ups);
  // Lifted fingers stay (marked) until the next update: their last positions count for the
  // swipe, and fingerCount already leaves them out.
  TwoFingerSwipeEvent swipe;
  const bool swiped = TestSwipe(gameTime, swipe);
  UpdateContact(gameTime);
  for (const FingerDownEvent& d : downs) Raise(s.down, d, "finger down");
  if (swiped) Raise(s.swipe, swipe, "two-finger swipe");
  for (const FingerUpEvent& u : ups) Raise(s.up, u, "finger up");
}

void GestureRecognizer::Reset() {
  State& s = S();
  s.fingers.clear();
  s.contact = Contact{};
  s.down.Clear();
  s.up.Clear();
  s.swipe.Clear();
}

}  // namespace engine
