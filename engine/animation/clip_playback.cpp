/*
 * Turns a playback time into a time inside the clip, and a stretch of playback into the events it
 * crosses. LocalTime folds the time by wrap mode, while CollectEvents works on the unfolded time
 * line, so an event in a repeating clip has one position per pass. Callers should pass a mode
 * already put through Resolve, since Default is otherwise handled like Once. SendEvent delivers
 * one collected event to the target object.
 */
#include "engine/animation/clip_playback.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/log.h"
#include "engine/math/mathf.h"

namespace engine::clip_playback {

WrapMode Resolve(WrapMode state, WrapMode fallback) {
  WrapMode m = state == WrapMode::Default ? fallback : state;
  return m == WrapMode::Default ? WrapMode::Once : m;
}

bool Repeats(WrapMode mode) { return mode == WrapMode::Loop || mode == WrapMode::PingPong; }

float LocalTime(float time, float length, WrapMode mode) {
  // Written as a negation so that a NaN length also ends up at 0.
  if (!(length > 0.0f) || !std::isfinite(time)) return 0.0f;
  if (mode == WrapMode::Loop) return Mathf::Repeat(time, length);
  if (mode == WrapMode::PingPong) return Mathf::PingPong(time, length);
  return Mathf::Clamp(time, 0.0f, length);
}

void CollectEvents(const AnimationClip& clip, WrapMode mode, float from, float to, bool includeFrom,
                   std::vector<const AnimationEvent*>& out) {
  out.clear();
  const auto& events = clip.events();
  if (events.empty() || !std::isfinite(from) || !std::isfinite(to)) return;
  const bool forward = to >= from;
  const double a = from, b = to;
  auto inWindow = [&](double t) {
    // The window leaves out its start and includes its end, so an event exactly on a frame
    // boundary fires in one of two adjoining steps, not both.
    if (includeFrom && t == a) return true;
    return forward ? (t > a && t <= b) : (t < a && t >= b);
  };
  std::vector<std::pair<double, const AnimationEvent*>> hits;
  const double length = clip.length();
  if (!Repeats(mode) || !(length > 0.0)) {
    for (const AnimationEvent& e : events) {
      // An event a rounding error past the end is pulled back onto it, where clamped playback can
      // still reach it.
      const double t = std::clamp(static_cast<double>(e.time), 0.0, std::max(length, 0.0));
      if (e.time <= length + 1e-6 && inWindow(t)) hits.emplace_back(t, &e);
    }
  } else {
    const double period = mode == WrapMode::PingPong ? 2.0 * length : length;
    const double lo = std::min(a, b), hi = std::max(a, b);
    double first = std::floor(lo / period), last = std::floor(hi / period);
    // Going forward over passes 0 to 99, first becomes 99 - 63 = 36, leaving 64 passes. Backward
    // keeps the low end, as those passes come last.
    if (last - first >= kMaxPasses) {
      if (forward) {
        first = last - (kMaxPasses - 1);
      } else {
        last = first + (kMaxPasses - 1);
      }
    }
    for (double k = first; k <= last; k += 1.0) {
      for (const AnimationEvent& e : events) {
        if (e.time < 0.0f || e.time > length) continue;
        const double base = k * period;
        if (inWindow(base + e.time)) hits.emplace_back(base + e.time, &e);
        // With length 2 the period is 4, so an event at 0.5 is met at 0.5 and again at 3.5. At
        // either end of the clip both meetings fall on the same instant, and would fire twice.
        const bool bounceDistinct = mode == WrapMode::PingPong && e.time > 0.0f && e.time < length;
        if (bounceDistinct && inWindow(base + period - e.time)) hits.emplace_back(base + period - e.time, &e);
      }
    }
  }
  // Stable, so events at the same instant keep the clip's order in both directions.
  std::stable_sort(hits.begin(), hits.end(), [&](const auto& x, const auto& y) {
    return forward ? x.first < y.first : x.first > y.first;
  });
  for (const auto& h : hits) out.push_back(h.second);
}

bool SendEvent(GameObject* target, const AnimationEvent& event) {
  if (event.functionName.empty()) return false;
  if (target->SendMessage(event.functionName, event.Argument())) return true;
  Debug::LogError("AnimationEvent '" + event.functionName + "' on '" + target->name() + "' has no receiver");
  return false;
}

}  // namespace engine::clip_playback
