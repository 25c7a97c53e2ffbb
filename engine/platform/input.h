#pragma once
// Touches and keys as the game reads them during one frame. The host (any thread) queues raw
// events; a touch script can feed more; the frame loop calls BeginFrame once at each frame start,
// which applies them and fixes what every read returns until the next frame.
//
// Per frame each finger is reported once, in one phase:
// - a finger down and not moved this frame is reported Stationary (fingers are reported every
//   frame while down);
// - an Ended or Canceled finger is reported once more in that phase, then dropped;
// - a finger changes phase at most once a frame: an end arriving in the frame of its Began (or a
//   new Began in the frame of its end) waits for the next frame, so no tap goes unseen; moves
//   within a frame add up;
// - a Began for a finger still down first cancels the old contact;
// - events for fingers that are not down (other than Began) are dropped.
// Keys likewise: a press and release within one frame are seen over two frames.
#include <vector>

#include "engine/platform/key_code.h"
#include "engine/platform/touch.h"
#include "engine/platform/touch_script.h"

namespace engine {

struct Gyroscope {
  bool enabled = false;  // stored only; no sensor is read
};

class Input {
 public:
  // --- reading (main thread) ---
  static int touchCount();
  // A default touch with fingerId -1 and phase Canceled for an index out of range.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();
  // Pressed this frame / held / released this frame.
  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static Gyroscope& gyro();
  static bool mousePresent() { return false; }

  // --- feeding ---
  // Thread-safe; applied at the next BeginFrame.
  static void Queue(const TouchEvent& event);
  static void QueueKey(KeyCode key, bool down);
  // Replaces any playing script. Event times are game times, plus timeOffset.
  static void PlayScript(TouchScript script, float timeOffset = 0.0f);
  static void StopScript();
  // True while some scripted event has not been applied yet.
  static bool isScriptPlaying();

  // Frame start (frame loop only): applies queued events, then scripted events with
  // time <= gameTime, in order.
  static void BeginFrame(float gameTime);

  // Main thread: queues a Canceled for every finger down and a release of every held key.
  static void ReleaseAll();
  // Forgets everything at once: touches, keys, queued events, the script, the gyro switch.
  static void Reset();
};

}  // namespace engine
