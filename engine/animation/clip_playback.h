#pragma once
// Time rules shared by the players: where a wrap mode puts a playback time inside the clip,
// and which events a stretch of playback passes.
#include <vector>

#include "engine/animation/animation_clip.h"

namespace engine {

class GameObject;

namespace clip_playback {

// Default reads as Once; Clamp is Once.
WrapMode Resolve(WrapMode state, WrapMode fallback);
bool Repeats(WrapMode mode);

// The time inside the clip for a playback time: Loop repeats, PingPong bounces, the others
// clamp to [0, length].
float LocalTime(float time, float length, WrapMode mode);

// The events passed when playback goes from `from` to `to` (either direction), in the order they
// are passed: `from` itself only when includeFrom (the first evaluation after a start or a jump).
// Repeating modes fire once per pass, at most kMaxPasses passes per call (the latest ones).
inline constexpr int kMaxPasses = 64;
void CollectEvents(const AnimationClip& clip, WrapMode mode, float from, float to, bool includeFrom,
                   std::vector<const AnimationEvent*>& out);

// Sends each event to target in turn; stops when target is gone, inactive, or alive() turns false
// (a handler stopped the player). Returns false when it stopped early.
template <class Alive>
bool FireEvents(GameObject* target, const std::vector<AnimationEvent>& events, Alive&& alive);
bool SendEvent(GameObject* target, const AnimationEvent& event);

}  // namespace clip_playback
}  // namespace engine

#include "engine/object/game_object.h"

namespace engine::clip_playback {

template <class Alive>
bool FireEvents(GameObject* target, const std::vector<AnimationEvent>& events, Alive&& alive) {
  Handle<GameObject> keep(target);
  for (const AnimationEvent& e : events) {
    GameObject* g = keep.Get();
    if (g == nullptr || !g->activeInHierarchy() || !alive()) return false;
    SendEvent(g, e);
  }
  return true;
}

}  // namespace engine::clip_playback
