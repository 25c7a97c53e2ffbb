/*
 * Draws random values, remaps and limits numbers, does vector arithmetic per component, and acts
 * on renderers, colliders and components. The only state kept here is a table of shader property
 * ids, but the random helpers advance a shared generator, so the number and order of their draws
 * affect later ones. Some helpers build on others: RandomDonut scales RandomDirection,
 * RemapClamped limits Remap, and the two-ended soft clamps end in the one-ended one.
 */
#include "framework/util/utils.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/base/log.h"
#include "engine/math/mathf.h"
#include "engine/object/game_object.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/scene/component_registry.h"
#include "framework/util/collider_extensions.h"

namespace zanthe {

using engine::Mathf;
using engine::Random;
using engine::Vector2;
using engine::Vector3;

// The draw must exceed 0.75 to give -1: 0.8 becomes 0.6 and gives -1, while 0.6 becomes 0.2 and
// gives +1.
float Utils::RandomSign() { return 2.0f * Random::value() - 1.0f > 0.5f ? -1.0f : 1.0f; }

Vector3 Utils::RandomDirection() {
  // Separate locals fix the draw order as x, y, z; the evaluation order of arguments inside the
  // constructor's parentheses is unspecified.
  const float x = Random::Range(-1.0f, 1.0f);
  const float y = Random::Range(-1.0f, 1.0f);
  const float z = Random::Range(-1.0f, 1.0f);
  return Vector3(x, y, z).Normalized();
}

Vector2 Utils::RandomRange(const Vector2& range) {
  const float x = Random::Range(-range.x, range.x);
  const float y = Random::Range(-range.y, range.y);
  return {x, y};
}

Vector3 Utils::RandomRange(const Vector3& range) {
  const float x = Random::Range(-range.x, range.x);
  const float y = Random::Range(-range.y, range.y);
  const float z = Random::Range(-range.z, range.z);
  return {x, y, z};
}

Vector2 Utils::RandomPaddedRange(const Vector2& range, float padding) {
  // The factor is not mirrored, so the sign of range is kept: range.x = 10 with padding 0.2 gives
  // 2 to 10.
  const float x = range.x * Random::Range(padding, 1.0f);
  const float y = range.y * Random::Range(padding, 1.0f);
  return {x, y};
}

Vector3 Utils::RandomPaddedRange(const Vector3& range, float padding) {
  const float x = range.x * Random::Range(padding, 1.0f);
  const float y = range.y * Random::Range(padding, 1.0f);
  const float z = range.z * Random::Range(padding, 1.0f);
  return {x, y, z};
}

Vector2 Utils::Random0Range(const Vector2& range) {
  const float x = Random::Range(0.0f, range.x);
  const float y = Random::Range(0.0f, range.y);
  return {x, y};
}

Vector3 Utils::Random0Range(const Vector3& range) {
  const float x = Random::Range(0.0f, range.x);
  const float y = Random::Range(0.0f, range.y);
  const float z = Random::Range(0.0f, range.z);
  return {x, y, z};
}

Vector3 Utils::RandomDonut(float min, float max) {
  const Vector3 direction = RandomDirection();
  // A direction that normalised to zero stays zero here, even when min is above 0.
  return direction * Random::Range(Mathf::Abs(min), Mathf::Abs(max));
}

engine::Color Utils::RandomColor() {
  const float r = Random::value();
  const float g = Random::value();
  const float b = Random::value();
  return {r, g, b, 1.0f};
}

std::vector<int> Utils::PopulateIndexArray(int numElements) {
  std::vector<int> indices;
  for (int i = 0; i < numElements; ++i) indices.push_back(i);
  return indices;
}

float Utils::Remap(float value, float fromMin, float fromMax, float toMin, float toMax) {
  if (fromMax == fromMin) return toMin;
  // For example, 5 from [0, 10] to [100, 200] gives 150, and 15 gives 250.
  return (value - fromMin) / (fromMax - fromMin) * (toMax - toMin) + toMin;
}

float Utils::RemapClamped(float value, float fromMin, float fromMax, float toMin, float toMax) {
  // Clamp takes toMin as its lower bound, so toMin must not exceed toMax here; Remap alone also
  // works with a reversed target range.
  return Mathf::Clamp(Remap(value, fromMin, fromMax, toMin, toMax), toMin, toMax);
}

float Utils::SoftClamp(float value, float target, const Vector2& minMax, float dampeningDistance) {
  // With value 0, target 9, limits (0, 10) and dampening 4, the clamped target is 9 and the edge
  // 10. The distance of 1 gives a factor of 0.25, so the result is 2.25.
  const float clamped = Mathf::Clamp(target, minMax.x, minMax.y);
  const float edge = target < value ? minMax.x : minMax.y;
  const float distance = Mathf::Abs(clamped - edge);
  // The limit of distance / d as d goes to 0, without its 0 / 0.
  const float factor = dampeningDistance == 0.0f ? (distance > 0.0f ? 1.0f : 0.0f)
                                                 : distance / dampeningDistance;
  return value + Mathf::Lerp(0.0f, clamped - value, factor);
}

float Utils::SoftClampPositional(float target, float max, float d) {
  // The exponent is 0 at target = max - d, so the curve joins the unchanged part without a jump.
  // With max 10 and d 2, a target of 10 gives 8 + (1 - 1/e) * 2, about 9.26. With d = 0 the
  // exponential becomes 0 and any target above max gives max.
  if (target > max - d) return max - d + (1.0f - std::exp(-(target - max + d) / d)) * d;
  return target;
}

float Utils::SoftClampPositional(float target, const Vector2& minMax, float d) {
  return SoftClampPositional(target, minMax, Vector2(d, d));
}

float Utils::SoftClampPositional(float target, const Vector2& minMax, const Vector2& d) {
  const float lower = minMax.x + d.x;
  // Mirror image of the upper end: with minimum 0 and d.x 2, a target of 0 gives about 0.74. This
  // returns before the upper end is looked at, so the lower zone wins where the two overlap.
  if (target < lower) return lower - (1.0f - std::exp((target - lower) / d.x)) * d.x;
  return SoftClampPositional(target, minMax.y, d.y);
}

float Utils::XZDistance(const Vector3& a, const Vector3& b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

void Utils::Add2D(Vector3& a, const Vector2& b) {
  a.x += b.x;
  a.y += b.y;
  a.z += b.x;
}

Vector3 Utils::ClampScale(const Vector3& scale) {
  return {scale.x <= 0.0f ? 0.0f : scale.x, scale.y <= 0.0f ? 0.0f : scale.y,
          scale.z <= 0.0f ? 0.0f : scale.z};
}

Vector3 Utils::MemberWiseDivision(const Vector3& a, const Vector3& b) {
  // A zero component in b follows float division: infinity, or NaN for 0 / 0.
  return {a.x / b.x, a.y / b.y, a.z / b.z};
}

Vector3 Utils::MemberWiseClamp(const Vector3& a, const Vector3& min, const Vector3& max) {
  return {Mathf::Clamp(a.x, min.x, max.x), Mathf::Clamp(a.y, min.y, max.y),
          Mathf::Clamp(a.z, min.z, max.z)};
}

Vector3 Utils::MemberWiseLerp(const Vector3& a, const Vector3& b, float l) {
  return MemberWiseLerp(a, b, Vector3(l, l, l));
}

Vector3 Utils::MemberWiseLerp(const Vector3& a, const Vector3& b, const Vector3& time) {
  return {Mathf::LerpUnclamped(a.x, b.x, time.x), Mathf::LerpUnclamped(a.y, b.y, time.y),
          Mathf::LerpUnclamped(a.z, b.z, time.z)};
}

float Utils::Lerp(const Vector2& minMax, float lerp) { return Mathf::Lerp(minMax.x, minMax.y, lerp); }

float Utils::Sign(float a) { return a == 0.0f ? 0.0f : Mathf::Sign(a); }

float Utils::ClampMagnitute(float a, float magnitude) {
  // The absolute value keeps the bounds in order for a negative magnitude: -3 still clamps to [-3,
  // 3].
  const float m = Mathf::Abs(magnitude);
  return Mathf::Clamp(a, -m, m);
}

bool Utils::IsNan(const Vector2& vec) { return std::isnan(vec.x) || std::isnan(vec.y); }

bool Utils::IsNan(const Vector3& vec) {
  return std::isnan(vec.x) || std::isnan(vec.y) || std::isnan(vec.z);
}

float Utils::DistanceToRay(const Vector3& point, const engine::Ray& ray) {
  // The cross product's length equals the distance only when the ray's direction has length 1.
  return Vector3::Cross(ray.direction, point - ray.origin).Magnitude();
}

float Utils::ComputeNotePitch(int note) {
  return std::pow(1.05946f, static_cast<float>(note));
}

bool Utils::IsInMask(std::int32_t mask, int layer) {
  // The remainder in C++ keeps the sign of layer, hence the added 32 and second remainder: 33
  // gives bit 1 and -1 gives bit 31.
  const int bit = ((layer % 32) + 32) % 32;
  return ((static_cast<std::uint32_t>(mask) >> bit) & 1u) != 0;
}

void Utils::SetColorSetOnRenderer(engine::Renderer* renderer, std::span<const engine::Color> colorSet) {
  if (renderer == nullptr) return;
  // Looked up once, on the first call with a renderer, then reused.
  static const int ids[] = {engine::Shader::PropertyToID("_Color1"), engine::Shader::PropertyToID("_Color2"),
                            engine::Shader::PropertyToID("_Color3"), engine::Shader::PropertyToID("_Color4")};
  const std::size_t count = std::min(colorSet.size(), std::size(ids));
  for (engine::Material* material : renderer->materials()) {
    if (material == nullptr) continue;
    for (std::size_t i = 0; i < count; ++i) material->SetColor(ids[i], colorSet[i]);
  }
}

bool Utils::Raycast(const engine::Collider* collider, const engine::Ray& r) {
  return ColliderExtensions::Raycast(collider, r);
}

engine::Component* Utils::CopyComponentOfType(const engine::Component& source, engine::GameObject& destination) {
  const engine::TypeInfo& type = source.GetType();
  const engine::ComponentType* entry = engine::ComponentRegistry::Find(type);
  // Checked before the destination is touched, so an unregistered type leaves it unchanged.
  if (entry == nullptr) {
    engine::Debug::LogError(std::string("CopyComponent: ") + type.name() + " is not a registered component type");
    return nullptr;
  }
  engine::Component* target = nullptr;
  for (const auto& c : destination.components()) {
    // Comparing type addresses demands the exact type, so a component of a derived class does not
    // count as a match.
    if (&c->GetType() == &type && !c->IsDestroyed()) {
      target = c.get();
      break;
    }
  }
  if (target == nullptr) target = entry->add(destination);
  // The search finds the source itself when the destination is its own object; there is nothing to
  // copy then.
  if (target == nullptr || target == &source) return target;
  entry->copy(source, *target);
  // A behaviour's switch is the one writable property a copy carries beside the scene fields;
  // the name stays the destination's.
  const auto* from = dynamic_cast<const engine::Behaviour*>(&source);
  auto* to = dynamic_cast<engine::Behaviour*>(target);
  // Components that are not behaviours have no switch, so both casts must succeed.
  if (from != nullptr && to != nullptr) to->SetEnabled(from->enabled());
  return target;
}

}  // namespace zanthe
