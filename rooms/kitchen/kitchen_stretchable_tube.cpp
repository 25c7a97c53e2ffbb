/*
 * Moves a flattened bone chain after its parent each frame. LateSetup records the rest pose of
 * every link, a bone paired with the one before it, and Tick eases each bone towards its target,
 * with weights read from curves by the bone's place in the chain. Plain mode sets position and
 * rotation in one pass; with doMagic a second pass turns the bones along the chain and changes
 * their width.
 */
#include "rooms/kitchen/kitchen_stretchable_tube.h"

#include <algorithm>

#include "engine/base/time.h"
#include "engine/math/mathf.h"

namespace zanthe {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

// A nested parent > a > b > c becomes parent > a, b, c, with world poses kept. Only first children
// are followed, so other children stay under their bone.
void StretchableTube::Unparent(engine::Transform* transform, engine::Transform* parent) {
  // Walk the first-child chain; each one becomes a direct child of `parent`.
  engine::Transform* t = transform;
  while (t != nullptr) {
    engine::Transform* next = t->childCount() > 0 ? t->GetChild(0) : nullptr;
    t->SetParent(parent, true);
    t = next;
  }
}

bool StretchableTube::IsFollowParent(const engine::Transform* trans) const {
  return trans != nullptr && std::any_of(followParent.begin(), followParent.end(),
                                         [&](const auto& f) { return f.Get() == trans; });
}

float StretchableTube::WidthFactor(float distance, float rest) {
  // A bone at its rest distance keeps its width: with rest 2 and distance 2 the weight is 2/3,
  // giving 1.2 - 0.3 * 2/3 = 1.0. Distance 0 gives 1.2 and distance 3 gives 0.9. A rest of zero
  // returns 1 instead of dividing by it.
  return rest > 0.0f ? Mathf::Lerp(1.2f, 0.9f, distance / (1.5f * rest)) : 1.0f;
}

void StretchableTube::LateSetup() {
  engine::Transform* parent = parentBoneTransform.Get();
  if (parent == nullptr || startTransform.Get() == nullptr) return;
  if (parent->childCount() > 0) Unparent(parent->GetChild(0), parent);
  if (minYPlane) _minY = minYPlane->position().y;
  _chain.clear();
  for (int k = 0; k < parent->childCount(); ++k) {
    StretchableTransform link;
    link.start = k == 0 ? startTransform.Get() : parent->GetChild(k - 1);
    link.end = parent->GetChild(k);
    const engine::Transform* s = link.start.Get();
    const engine::Transform* e = link.end.Get();
    // Stored in the start's local space, so TransformPoint later gives the place the end would
    // have if it were rigidly attached.
    link.localToParentPosition = s->InverseTransformPoint(e->position());
    link.originalPos = e->position();
    link.relativeRotation = Quaternion::Inverse(s->rotation()) * e->rotation();
    link.originalRotation = e->rotation();
    link.originalScale = e->localScale();
    link.originalDistance = Vector3::Distance(s->position(), e->position());
    link.followParentPosition = IsFollowParent(s);
    _chain.push_back(link);
  }
}

Vector3 StretchableTube::Target(const StretchableTransform& link, float t) const {
  const Vector3 q = link.start->TransformPoint(link.localToParentPosition);
  Vector3 target = link.followParentPosition ? q : Vector3::Slerp(link.originalPos, q, translationWeightLerp.Evaluate(t));
  // Without a minYPlane the limit is minus infinity and this changes nothing.
  target.y = std::max(target.y, _minY);
  return target;
}

void StretchableTube::Tick() {
  const float dt = engine::Time::deltaTime();
  const int count = static_cast<int>(_chain.size());
  const auto place = [count](int k) { return count > 1 ? static_cast<float>(k) / (count - 1) : 0.0f; };
  // Goes from the root outwards, since each link's start is the previous link's end and must have
  // moved already this frame.
  for (int k = 0; k < count; ++k) {
    StretchableTransform& link = _chain[static_cast<std::size_t>(k)];
    engine::Transform* end = link.end.Get();
    if (end == nullptr || !link.start) continue;
    const float t = place(k);
    const Vector3 target = Target(link, t);
    if (doMagic) {
      // A rate of 1 puts a followParent link straight on its target, with no lag.
      const float rate = link.followParentPosition ? 1.0f : dt * 20.0f * translationSpeedLerp.Evaluate(t);
      end->SetPosition(Vector3::Lerp(end->position(), target, Mathf::Clamp01(rate)));
    } else {
      end->SetPosition(Vector3::Lerp(end->position(), target, Mathf::Clamp01(dt * 100.0f)));
      const Quaternion wanted = Quaternion::Lerp(link.originalRotation, link.start->rotation() * link.relativeRotation,
                                                 rotationWeightLerp.Evaluate(t));
      end->SetRotation(Quaternion::Lerp(end->rotation(), wanted, dt * 20.0f));
    }
  }
  if (!doMagic || !startTransform) return;
  for (int k = count - 1; k >= 0; --k) {
    StretchableTransform& link = _chain[static_cast<std::size_t>(k)];
    engine::Transform* end = link.end.Get();
    if (end == nullptr || !link.start) continue;
    const float t = place(k);
    const Vector3 up = link.start->position() - end->position();
    const Quaternion look = Quaternion::LookRotation(Vector3::Back(), up);
    const Quaternion wanted = Quaternion::Lerp(startTransform->rotation(), look, rotationWeightLerp.Evaluate(t));
    end->SetRotation(Quaternion::Lerp(end->rotation(), wanted, dt * 10.0f * rotationSpeedLerp.Evaluate(t)));
    const float s = WidthFactor(Vector3::Distance(end->position(), link.start->position()), link.originalDistance);
    // Only x and z vary with the stretch; y keeps its set-up value.
    end->SetLocalScale({link.originalScale.x * s, link.originalScale.y, link.originalScale.z * s});
  }
}

}  // namespace zanthe
