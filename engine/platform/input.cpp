/*
 * Turns raw touch and key events into a picture of the input that stays fixed for one frame.
 * BeginFrame first resets the per-frame state, then applies events in the order deferred, queued,
 * scripted, and last copies the fingers into the list that reads return. An event that would
 * change a finger or key twice in a frame goes back to the deferred list. Only the queue is
 * guarded by the mutex; the rest of the state belongs to the main thread.
 */
#include "engine/platform/input.h"

#include <array>
#include <mutex>
#include <set>
#include <utility>

namespace engine {
namespace {

struct RawEvent {
  // Selects which fields count: key and down when true, touch when false.
  bool isKey = false;
  TouchEvent touch;
  KeyCode key = KeyCode::None;
  bool down = false;
};

struct Finger {
  Touch touch;
  bool changedPhase = false;  // began or ended this frame
};

struct KeyState {
  bool held = false;
  bool down = false;
  bool up = false;
  bool changed = false;
};

struct InputState {
  std::mutex queueMutex;  // guards queue only
  std::vector<RawEvent> queue;

  std::vector<RawEvent> deferred;  // events waiting for the next frame, in order
  std::vector<ScriptedEvent> script;
  std::size_t scriptCursor = 0;
  float scriptOffset = 0.0f;

  std::vector<Finger> fingers;  // in order of their Began
  std::vector<Touch> touches;   // what reads return this frame
  std::array<KeyState, kKeyCodeCount> keys{};
  Gyroscope gyro;
  float lastFrameTime = 0.0f;
  bool hadFrame = false;
};

InputState& State() {
  static InputState state;
  return state;
}

Finger* FindFinger(InputState& s, int id) {
  for (Finger& f : s.fingers) {
    if (f.touch.fingerId == id) return &f;
  }
  return nullptr;
}

bool IsEnd(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

void MoveTo(Touch& t, Vector2 position) {
  // Adds up over the frame: moves from x 10 to 14 and then to 20 leave a delta of 10.
  t.deltaPosition += position - t.position;
  t.position = position;
}

// Applies one touch event; false when it has to wait for the next frame.
bool ApplyTouch(InputState& s, const TouchEvent& e) {
  Finger* f = FindFinger(s, e.fingerId);
  if (e.phase == TouchPhase::Began) {
    if (f != nullptr) {
      // The new Began waits in either case, since the old contact must first be seen ending. Two
      // Begans in one frame take three frames: Began, then Canceled, then the second Began. A
      // contact that already changed phase this frame is left as it is.
      if (!f->changedPhase) {  // the end of the old contact never came
        f->touch.phase = TouchPhase::Canceled;
        f->changedPhase = true;
      }
      return false;
    }
    Finger added;
    added.touch.fingerId = e.fingerId;
    added.touch.phase = TouchPhase::Began;
    added.touch.position = e.position;
    added.changedPhase = true;
    s.fingers.push_back(added);
    return true;
  }
  if (f == nullptr) return true;  // dropped: that finger is not down
  // The finger stays listed until the next StartFrame, so later events for it wait. By then it is
  // gone, and they are dropped unless a new Began comes before them.
  if (IsEnd(f->touch.phase)) return false;
  if (IsEnd(e.phase)) {
    // A tap within one frame: Began shows now, and the end waits for the next frame.
    if (f->changedPhase) return false;
    // The lift position counts as movement, so the last report carries the final delta.
    MoveTo(f->touch, e.position);
    f->touch.phase = e.phase;
    f->changedPhase = true;
    return true;
  }
  if (e.phase == TouchPhase::Moved) {
    if (f->touch.phase == TouchPhase::Began) {
      f->touch.position = e.position;  // a Began reports where the finger is now, no delta
    } else {
      MoveTo(f->touch, e.position);
      f->touch.phase = TouchPhase::Moved;
    }
  }
  return true;  // Stationary only confirms the finger is down
}

// Applies one key event; false when it has to wait for the next frame.
bool ApplyKey(InputState& s, KeyCode code, bool down) {
  const int i = static_cast<int>(code);
  // Returning true drops the event. False would defer it again every frame, as a code outside the
  // table can never be applied.
  if (i <= 0 || i >= kKeyCodeCount) return true;
  KeyState& k = s.keys[static_cast<std::size_t>(i)];
  // Tested before the changed flag, so a repeated press in the frame of the first is swallowed and
  // does not hold back the events behind it.
  if (k.held == down) return true;  // a repeat, or a release of a key not held
  if (k.changed) return false;
  k.held = down;
  k.down = down;
  k.up = !down;
  k.changed = true;
  return true;
}

// Marks the start of a frame: drops ended fingers, clears per-frame flags.
void StartFrame(InputState& s, float dt) {
  // Has to come before the loop below, which sets every remaining finger to Stationary and would
  // bring ended ones back to life.
  std::erase_if(s.fingers, [](const Finger& f) { return IsEnd(f.touch.phase); });
  for (Finger& f : s.fingers) {
    f.changedPhase = false;
    f.touch.phase = TouchPhase::Stationary;  // until an event says otherwise
    f.touch.deltaPosition = Vector2();
    f.touch.deltaTime = dt;
  }
  // The held flag is kept; it lasts until a release is applied.
  for (KeyState& k : s.keys) k.down = k.up = k.changed = false;
}

// Applies events in order; once an event of a finger (or key) waits, later ones of it wait too.
void ApplyAll(InputState& s, const std::vector<RawEvent>& events) {
  // Keeps the order within one finger or key. With press, release, press in one frame, the release
  // waits; without the block the second press would look like a repeat, be dropped, and leave the
  // key released. With it they show over three frames.
  std::set<int> blockedFingers;
  std::set<KeyCode> blockedKeys;
  for (const RawEvent& e : events) {
    bool applied;
    if (e.isKey) {
      applied = !blockedKeys.contains(e.key) && ApplyKey(s, e.key, e.down);
      if (!applied) blockedKeys.insert(e.key);
    } else {
      applied = !blockedFingers.contains(e.touch.fingerId) && ApplyTouch(s, e.touch);
      if (!applied) blockedFingers.insert(e.touch.fingerId);
    }
    if (!applied) s.deferred.push_back(e);
  }
}

void PostScripted(const HostCallback& c) {
  if (c.argument) {
    HostCallbacks::Post(c.object, c.method, *c.argument);
  } else {
    HostCallbacks::Post(c.object, c.method);
  }
}

}  // namespace

int Input::touchCount() { return static_cast<int>(State().touches.size()); }

Touch Input::GetTouch(int index) {
  const auto& t = State().touches;
  if (index < 0 || static_cast<std::size_t>(index) >= t.size()) {
    Touch none;
    none.fingerId = -1;
    none.phase = TouchPhase::Canceled;
    return none;
  }
  return t[static_cast<std::size_t>(index)];
}

// Refers to the list that BeginFrame refills, so a caller that needs touches beyond the frame has
// to copy them.
const std::vector<Touch>& Input::touches() { return State().touches; }

namespace {
const KeyState* Key(KeyCode code) {
  const int i = static_cast<int>(code);
  if (i <= 0 || i >= kKeyCodeCount) return nullptr;
  return &State().keys[static_cast<std::size_t>(i)];
}
}  // namespace

bool Input::GetKeyDown(KeyCode key) { return Key(key) != nullptr && Key(key)->down; }
bool Input::GetKey(KeyCode key) { return Key(key) != nullptr && Key(key)->held; }
bool Input::GetKeyUp(KeyCode key) { return Key(key) != nullptr && Key(key)->up; }

Gyroscope& Input::gyro() { return State().gyro; }

void Input::Queue(const TouchEvent& event) {
  InputState& s = State();
  std::lock_guard lock(s.queueMutex);
  RawEvent e;
  e.touch = event;
  s.queue.push_back(e);
}

void Input::QueueKey(KeyCode key, bool down) {
  InputState& s = State();
  std::lock_guard lock(s.queueMutex);
  RawEvent e;
  e.isKey = true;
  e.key = key;
  e.down = down;
  s.queue.push_back(e);
}

void Input::PlayScript(TouchScript script, float timeOffset) {
  InputState& s = State();
  s.script = script.events();
  s.scriptCursor = 0;
  s.scriptOffset = timeOffset;
}

void Input::StopScript() {
  InputState& s = State();
  s.script.clear();
  s.scriptCursor = 0;
}

bool Input::isScriptPlaying() {
  const InputState& s = State();
  return s.scriptCursor < s.script.size();
}

void Input::BeginFrame(float gameTime) {
  InputState& s = State();
  // Zero on the first frame and when time stands still or runs backwards, so a delta time is never
  // negative.
  const float dt = s.hadFrame && gameTime > s.lastFrameTime ? gameTime - s.lastFrameTime : 0.0f;
  s.hadFrame = true;
  s.lastFrameTime = gameTime;
  StartFrame(s, dt);

  // Deferred events are older than anything queued since, so they go first. The list is emptied
  // here because ApplyAll fills it again.
  std::vector<RawEvent> events = std::move(s.deferred);
  s.deferred.clear();
  {
    std::lock_guard lock(s.queueMutex);
    events.insert(events.end(), s.queue.begin(), s.queue.end());
    s.queue.clear();
  }
  for (; s.scriptCursor < s.script.size(); ++s.scriptCursor) {
    const ScriptedEvent& se = s.script[s.scriptCursor];
    // Stops at the first event not yet due, so an earlier time listed behind a later one waits for
    // it. With an offset of 10, an event at 1.5 is applied in the first frame at or after 11.5.
    if (se.time + s.scriptOffset > gameTime) break;
    if (se.host) {
      // Goes to the call-back queue straight away and takes no part in the deferring of touches
      // and keys.
      PostScripted(*se.host);
      continue;
    }
    events.push_back(RawEvent{se.isKey, se.touch, se.key, se.down});
  }
  ApplyAll(s, events);

  s.touches.clear();
  for (Finger& f : s.fingers) {
    if (f.touch.phase == TouchPhase::Began) f.touch.deltaTime = 0.0f;
    s.touches.push_back(f.touch);
  }
}

void Input::ReleaseAll() {
  InputState& s = State();
  // Held for the whole method, so events are pushed directly; calling Queue or QueueKey here would
  // lock the same mutex twice. The releases show only after the next BeginFrame.
  std::lock_guard lock(s.queueMutex);
  for (const Finger& f : s.fingers) {
    if (IsEnd(f.touch.phase)) continue;
    RawEvent e;
    e.touch = TouchEvent{f.touch.fingerId, TouchPhase::Canceled, f.touch.position};
    s.queue.push_back(e);
  }
  for (int i = 1; i < kKeyCodeCount; ++i) {
    if (!s.keys[static_cast<std::size_t>(i)].held) continue;
    RawEvent e;
    e.isKey = true;
    e.key = static_cast<KeyCode>(i);
    e.down = false;
    s.queue.push_back(e);
  }
}

// Unlike ReleaseAll, reports no cancel or key release: fingers and keys simply vanish. The next
// frame counts as the first again, with a delta time of 0.
void Input::Reset() {
  InputState& s = State();
  {
    std::lock_guard lock(s.queueMutex);
    s.queue.clear();
  }
  s.deferred.clear();
  s.script.clear();
  s.scriptCursor = 0;
  s.scriptOffset = 0.0f;
  s.fingers.clear();
  s.touches.clear();
  s.keys = {};
  s.gyro = Gyroscope{};
  s.lastFrameTime = 0.0f;
  s.hadFrame = false;
}

}  // namespace engine
