#pragma once
// Small stateless helpers used by every room: random draws on the engine's global generator
// (a float range includes both ends, an integer range excludes its upper end), remapping and
// soft clamping, per-component vector arithmetic and note pitch, colour sets on materials, ray
// tests against one collider and component copies.
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/loop/routine.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/math/random.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {
class Collider;
class Component;
class GameObject;
class Renderer;
}  // namespace engine

namespace zanthe {

struct Utils {
  // One shared instruction for routines: wait until the end of the frame.
  static constexpr engine::WaitForEndOfFrame waitForEndOfFrame{};

  // ---- Random ----
  // -1 when 2r - 1 > 0.5 for r uniform in [0, 1], else +1: -1 only a quarter of the time.
  static float RandomSign();
  // Three values uniform in [-1, 1], normalised (zero for a near-zero draw).
  static engine::Vector3 RandomDirection();
  // Each component uniform in [-range, +range] of that component.
  static engine::Vector2 RandomRange(const engine::Vector2& range);
  static engine::Vector3 RandomRange(const engine::Vector3& range);
  // Each component: range x uniform [padding, 1].
  static engine::Vector2 RandomPaddedRange(const engine::Vector2& range, float padding);
  static engine::Vector3 RandomPaddedRange(const engine::Vector3& range, float padding);
  // Each component uniform in [0, range].
  static engine::Vector2 Random0Range(const engine::Vector2& range);
  static engine::Vector3 Random0Range(const engine::Vector3& range);
  // RandomDirection() x uniform [|min|, |max|].
  static engine::Vector3 RandomDonut(float min, float max);
  // Red, green and blue uniform in [0, 1]; alpha 1.
  static engine::Color RandomColor();

  // An element at an index uniform over the whole list; a default value for an empty one.
  template <class T>
  static T GetRandomElement(std::span<const T> list) {
    if (list.empty()) return T{};
    return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
  }
  template <class T>
  static T GetRandomElement(const std::vector<T>& list) {
    return GetRandomElement(std::span<const T>(list));
  }
  // In place: for i from the last index down to 1, swap i with an index uniform in [0, i].
  template <class T>
  static void ShuffleArray(std::span<T> arr) {
    for (std::size_t i = arr.size(); i-- > 1;) {
      const auto j = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(i) + 1));
      std::swap(arr[i], arr[j]);
    }
  }
  template <class T>
  static void ShuffleArray(std::vector<T>& arr) {
    ShuffleArray(std::span<T>(arr));
  }
  // 0, 1, ..., numElements - 1 (empty for 0 or less).
  static std::vector<int> PopulateIndexArray(int numElements);

  // ---- Arithmetic ----
  // Linear map of [fromMin, fromMax] onto [toMin, toMax], not clamped. An empty source range
  // maps everything to toMin instead of dividing by zero.
  static float Remap(float value, float fromMin, float fromMax, float toMin, float toMax);
  // The same, clamped to [toMin, toMax].
  static float RemapClamped(float value, float fromMin, float fromMax, float toMin, float toMax);
  // Moves value towards target clamped to minMax, slower the closer the clamped target is to
  // the edge on the side of the move: value + lerp(0, c - value, |c - edge| / dampening).
  // A dampening of 0 moves all the way unless the clamped target is on the edge.
  static float SoftClamp(float value, float target, const engine::Vector2& minMax,
                         float dampeningDistance);
  // Unchanged up to max - d, then approaching max without reaching it.
  static float SoftClampPositional(float target, float max, float d);
  // The same at both ends of minMax.
  static float SoftClampPositional(float target, const engine::Vector2& minMax, float d);
  // With d.x at the lower end and d.y at the upper end.
  static float SoftClampPositional(float target, const engine::Vector2& minMax,
                                   const engine::Vector2& d);
  static float XZDistance(const engine::Vector3& a, const engine::Vector3& b);
  // a.x += b.x, a.y += b.y, a.z += b.x: the first component serves both horizontal axes.
  static void Add2D(engine::Vector3& a, const engine::Vector2& b);
  // Components at 0 or below become 0.
  static engine::Vector3 ClampScale(const engine::Vector3& scale);
  static engine::Vector3 MemberWiseDivision(const engine::Vector3& a, const engine::Vector3& b);
  static engine::Vector3 MemberWiseClamp(const engine::Vector3& a, const engine::Vector3& min,
                                         const engine::Vector3& max);
  // Not clamped; the second takes one factor per axis.
  static engine::Vector3 MemberWiseLerp(const engine::Vector3& a, const engine::Vector3& b, float l);
  static engine::Vector3 MemberWiseLerp(const engine::Vector3& a, const engine::Vector3& b,
                                        const engine::Vector3& time);
  // Clamped interpolation from minMax.x to minMax.y.
  static float Lerp(const engine::Vector2& minMax, float lerp);
  // 0 for 0, else +1 or -1.
  static float Sign(float a);
  // a clamped to [-|magnitude|, +|magnitude|].
  static float ClampMagnitute(float a, float magnitude);
  static bool IsNan(const engine::Vector2& vec);
  static bool IsNan(const engine::Vector3& vec);
  // Distance from point to the ray's line: |cross(direction, point - origin)|.
  static float DistanceToRay(const engine::Vector3& point, const engine::Ray& ray);
  // 1.05946 to the power note: the playback-speed ratio of a shift by note semitones.
  static float ComputeNotePitch(int note);
  // Bit (layer mod 32) of the mask, negative layers counted from the top.
  static bool IsInMask(std::int32_t mask, int layer);

  // ---- Rendering, colliders and components ----
  // "_Color1" to "_Color4" of every material copy of the renderer from the set's first four
  // colours (fewer colours set fewer properties).
  static void SetColorSetOnRenderer(engine::Renderer* renderer, std::span<const engine::Color> colorSet);
  // Whether the ray hits the collider within 100 units.
  static bool Raycast(const engine::Collider* collider, const engine::Ray& r);
  // The destination's component of the source's exact type (added when missing), with the
  // source's scene fields and enabled switch copied onto it. Null, with an error logged, for a
  // type the scene files cannot name.
  template <class T>
  static T* CopyComponent(const T& source, engine::GameObject& destination) {
    return dynamic_cast<T*>(CopyComponentOfType(source, destination));
  }
  static engine::Component* CopyComponentOfType(const engine::Component& source, engine::GameObject& destination);
};

}  // namespace zanthe
