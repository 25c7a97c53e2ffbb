/*
 * Simulates the chain of segments and answers pokes with a lean, sounds and reports. Setup stores
 * each segment's rest pose relative to its parent. Each Tick places the main pivot and then steps
 * the segments in list order, so a segment whose parent is moved by another one must come after
 * it, or it follows last frame's pose. Touches only set a target for the lean, and Tick eases
 * towards it. The eyes join in through the segments: they write extraOffset and read position and
 * prevPosition.
 */
#include "rooms/kitchen/kitchen_big_monster_brain.h"

#include <algorithm>
#include <cmath>

#include "core/save/achievements.h"
#include "engine/base/time.h"
#include "engine/math/geometry.h"
#include "engine/math/mathf.h"
#include "framework/util/transform_extensions.h"
#include "framework/util/utils.h"
#include "kits/audio/audio_manager.h"
#include "kits/touch/st_touch.h"
#include "platform/tracking.h"
#include "rooms/kitchen/kitchen_audio_hubs.h"
#include "rooms/kitchen/kitchen_big_monster.h"

namespace zanthe {

using engine::Quaternion;
using engine::Vector3;

namespace {
// The pointer to member picks the effect from the hub at play time; without a hub nothing plays.
void Play(engine::Handle<SAEffect> KitchenAudioHub::*effect) {
  if (KitchenAudioHub* bank = AudioHub::kitchen.Get()) AudioManager::PlayEffect((bank->*effect).Get(), 0.0f, -1.0f, -1.0f);
}
}  // namespace

// Uses the parent as it stands now, so moving the parent moves the place that the segment springs
// towards.
Vector3 KitchenBigMonsterBrain::Segment::RestPosition() const {
  return parent ? parent->TransformPoint(originalLocalPosition) : originalLocalPosition;
}

Quaternion KitchenBigMonsterBrain::Segment::RestRotation() const {
  return parent ? parent->rotation() * originalLocalRotation : originalLocalRotation;
}

void KitchenBigMonsterBrain::SetupSegment(Segment& s, engine::Transform* animatorRoot) {
  if (!s.pivot) return;
  s.position = s.prevPosition = s.originalPosition = s.pivot->position();
  s.rotation = s.originalRotation = s.pivot->rotation();
  // Without a parent the local values are world values, which matches the fallback in RestPosition
  // and RestRotation.
  s.originalLocalPosition = s.parent ? s.parent->InverseTransformPoint(s.position) : s.position;
  s.originalLocalRotation =
      s.parent ? Quaternion::Inverse(s.parent->rotation()) * s.rotation : s.rotation;
  // Despite its name this is a world point, in front of the pivot; StepSegment drags it along and
  // turns the segment to face it.
  s.originalLocalRotPosition = s.position + s.pivot->forward();
  engine::Transform* child = s.pivot->childCount() > 0 ? s.pivot->GetChild(0) : nullptr;
  // The counterpart is found by the name of the pivot's first child, so renaming that object on
  // one side loses the animated pose.
  engine::Transform* animated =
      child != nullptr && animatorRoot != nullptr
          ? TransformExtensions::FindRecursively(*animatorRoot, child->gameObject()->name(), false)
          : nullptr;
  s.hasAnimatedTransform = animated != nullptr;
  if (animated == nullptr) return;
  auto pair = [](engine::Transform* procedural, engine::Transform* anim) {
    return AnimatedTransform{procedural, anim, anim->position(), anim->rotation(), procedural->localPosition()};
  };
  s.animatedTransform = pair(child, animated);
  s.animatedChildrenTransforms.clear();
  // Pairs by index up to the shorter list: three animated children and two procedural ones give
  // two pairs. Both sides need the same child order.
  for (int i = 0; i < animated->childCount() && i < child->childCount(); ++i) {
    s.animatedChildrenTransforms.push_back(pair(child->GetChild(i), animated->GetChild(i)));
  }
}

void KitchenBigMonsterBrain::Setup() {
  KitchenBigMonster* m = monster.Get();
  engine::Animator* animator = m != nullptr ? m->animator.mainAnimation.Get() : nullptr;
  engine::Transform* animatorRoot = animator != nullptr ? animator->transform() : nullptr;
  for (Segment& s : segments) SetupSegment(s, animatorRoot);
  _mainPivot = segments.empty() ? nullptr : segments.front().parent;
  _originalPosition = _mainPivot ? _mainPivot->position() : Vector3{};
  _originalOffset = m != nullptr ? m->holdPoints.GetMiddlePoint() : Vector3{};
  _originalLocalPosition = _originalPosition - _originalOffset;
}

// The result points into segments and the eyes keep it, so the vector must not grow or be
// reordered after their Setup.
KitchenBigMonsterBrain::Segment* KitchenBigMonsterBrain::GetSegment(const engine::Transform* pivotTransform) {
  if (pivotTransform == nullptr) return nullptr;
  for (Segment& s : segments) {
    if (s.pivot.Get() == pivotTransform) return &s;
  }
  return nullptr;
}

void KitchenBigMonsterBrain::PlaceBody() {
  KitchenBigMonster* m = monster.Get();
  if (!_mainPivot || m == nullptr) return;
  // Measured from the setup pose, so the shift does not add up from frame to frame.
  const Vector3 d = m->holdPoints.GetMiddlePoint() - _originalOffset;
  const Vector3 v{Utils::SoftClampPositional(d.x, {-1.0f, 1.0f}, 0.5f),
                  Utils::SoftClampPositional(d.y, {-5.0f, 0.25f}, 0.5f), d.z};
  const Vector3 n = v.Magnitude() > 0.0f ? v.Normalized() : Vector3{};
  // The curve turns the length of the clamped shift into the distance to move. A v of (0.6, -0.8,
  // 0) has length 1; if the curve gives 0.5 there, the body moves by (0.3, -0.4).
  const float e = offsetDampingCurve.Evaluate(v.Magnitude());
  _mainPivot->SetPosition({_originalPosition.x + _touchOffset.x + n.x * e,
                           _originalPosition.y + _touchOffset.y + n.y * e, _originalPosition.z});
}

void KitchenBigMonsterBrain::Tick() {
  PlaceBody();
  const float dt = engine::Time::deltaTime();
  timer += dt;
  // A long frame moves the chain no farther than a frame of 1/15 s.
  const float h = std::min(1.0f / 15.0f, dt);
  // At 60 frames a second this covers a sixth of the remaining way per frame, and at the 1/15 s
  // cap two thirds.
  _touchOffset = _touchOffset + (_touchOffsetTarget - _touchOffset) * engine::Mathf::Clamp01(10.0f * h);
  for (Segment& s : segments) StepSegment(s, h);
}

void KitchenBigMonsterBrain::StepSegment(Segment& s, float h) {
  if (!s.pivot) return;
  const Quaternion q = s.RestRotation();
  const Vector3 p = s.RestPosition();
  Vector3& look = s.originalLocalRotPosition;
  look = look + ((p + q * Vector3::Forward()) - look) * engine::Mathf::Clamp01(h * s.lerpRotationSpeed);
  // A look point that lies on the segment gives no direction, so the old rotation is kept.
  const Vector3 toLook = look - s.position;
  const Quaternion r = toLook.Magnitude() > 0.0f ? Quaternion::LookRotation(toLook, Vector3::Up()) : s.rotation;
  Quaternion rotation = Quaternion::Lerp(s.rotation, r, 10.0f * h);
  Vector3 position = s.position + (p - s.position) * engine::Mathf::Clamp01(h * s.lerpSpeed);
  if (s.maxDistanceFromParent > 0.0f) position = p + Vector3::ClampMagnitude(position - p, s.maxDistanceFromParent);
  s.prevPosition = s.position;
  s.position = position;
  if (s.maxAngleFromParent > 0.0f) {
    // With a limit of 10 degrees and a lag of 40 the blend is 0.25, which brings the rotation back
    // to about 10 degrees from rest; a lag of 5 gives 1 and changes nothing.
    const float a = Quaternion::Angle(q, rotation);
    if (a > 0.0f) rotation = Quaternion::Lerp(q, rotation, std::min(1.0f, s.maxAngleFromParent / a));
  }
  s.rotation = rotation;
  Vector3 animatedOffset;
  if (s.hasAnimatedTransform && s.animatedTransform.animatedTransform) {
    const Vector3 now = s.animatedTransform.animatedTransform->position();
    animatedOffset = {now.x - s.animatedTransform.originalPosition.x, now.y - s.animatedTransform.originalPosition.y, 0.0f};
  }
  // The offsets are added only on output; kept in s.position they would feed the spring and build
  // up.
  s.pivot->SetPositionAndRotation(s.position + animatedOffset + s.extraOffset, s.rotation);
  if (!s.hasAnimatedTransform) return;
  const AnimatedTransform& at = s.animatedTransform;
  if (at.proceduralTransform && at.animatedTransform) at.proceduralTransform->SetLocalScale(at.animatedTransform->localScale());
  for (const AnimatedTransform& c : s.animatedChildrenTransforms) {
    if (!c.proceduralTransform || !c.animatedTransform) continue;
    const Vector3 lp = c.animatedTransform->localPosition();
    // Only x and y come from the animation; the depth from setup stays.
    c.proceduralTransform->SetLocalPosition({lp.x, lp.y, c.originalLocalPosition.z});
    c.proceduralTransform->SetLocalRotation(c.animatedTransform->localRotation());
    c.proceduralTransform->SetLocalScale(c.animatedTransform->localScale());
  }
}

void KitchenBigMonsterBrain::OnTouchStart(STTouch& touch) {
  KitchenBigMonster* m = monster.Get();
  if (m == nullptr) return;
  const Vector3 hit = touch.IntersectPlane(engine::Plane(Vector3::Forward(), m->transform()->position()));
  const Vector3 d = hit - _originalPosition;
  // The body leans towards the touched spot, and the curve limits how far by the distance of the
  // touch.
  _touchOffsetTarget = Vector3::ClampMagnitude(d, touchOffsetDampingCurve.Evaluate(d.Magnitude()));
  PlayPokeSounds(touch);
  ReportEyePokes();
}

void KitchenBigMonsterBrain::PlayPokeSounds(const STTouch& touch) {
  const KitchenBigMonsterEyes& eyes = monster->eyes;
  // Asks for interest as well as for pokes, so a touch on an eye counts even before the eyes have
  // claimed it. The monster handle is not tested here, as OnTouchStart has done so.
  if (timer > 0.3f && !eyes.IsAnyEyePoked() && !eyes.IsInterestedInTouch(touch)) {
    Play(&KitchenAudioHub::bigMonsterPoke);
    bodyPokeHasPlayed = true;
    timer = 0.0f;
  } else if (multiplEyesWerePoked || timer > 0.3f) {
    Play(&KitchenAudioHub::bigMonsterEyesPoke);
    eyesPokehasplayed = true;
    multiplEyesWerePoked = true;
    timer = 0.0f;
  }
}

void KitchenBigMonsterBrain::ReportEyePokes() {
  const KitchenBigMonsterEyes& eyes = monster->eyes;
  struct Eye {
    bool poked;
    Tracking::FeatureTouches feature;
    Achievements::BlobType blob;
  };
  const Eye order[] = {
      {eyes.IsLeftEyePoked(), Tracking::FeatureTouches::BlobLeftEye, Achievements::BlobType::L},
      {eyes.IsRightEyePoked(), Tracking::FeatureTouches::BlobRightEye, Achievements::BlobType::R},
      {eyes.IsMiddleEyePoked(), Tracking::FeatureTouches::BlobMiddleEye, Achievements::BlobType::M},
  };
  // Goes by which eyes are held now, not by which one the new touch hit; the mouth is not
  // reported.
  for (const Eye& e : order) {
    if (!e.poked) continue;
    Tracking::CatchTouches(e.feature);
    Achievements::CheckBlobUsage(e.blob, true, false);
  }
}

void KitchenBigMonsterBrain::OnTouchEnd(STTouch&) {
  // Only the target is cleared, so the lean eases back in Tick instead of snapping.
  _touchOffsetTarget = {};
  // The body's release goes first; the eyes' flags then wait for a later release.
  if (bodyPokeHasPlayed) {
    Play(&KitchenAudioHub::bigMonsterRelease);
    bodyPokeHasPlayed = false;
  } else if (eyesPokehasplayed) {
    Play(&KitchenAudioHub::bigMonsterEyesRelease);
    // After a poke on several parts the next release plays the eyes' release again.
    if (multiplEyesWerePoked) {
      multiplEyesWerePoked = false;
    } else {
      eyesPokehasplayed = false;
    }
  }
}

}  // namespace zanthe
