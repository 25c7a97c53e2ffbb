/*
 * Passes the hoses back and forth between physics and an idle animation. LateTick counts each
 * hose's quiet time, picks the weight to aim for and blends the joints towards their animated
 * twins. FixedTick reads that weight and makes the body kinematic or dynamic to match, while Tick
 * plays a breaker clip from time to time when all hoses are animating. Setup has to bind the
 * vacuums first, because an unbound hose does not count as resting. The lower part itself refits
 * its scale when the screen size changes.
 */
#include "rooms/kitchen/kitchen_big_monster_lower_part.h"

#include "core/device/aspect_manager.h"
#include "engine/base/regex.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/platform/screen.h"
#include "framework/util/transform_extensions.h"
#include "kits/drag/touch_controller.h"
#include "rooms/kitchen/kitchen_all.h"

namespace zanthe {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

// ---- one hose ----

void AnimatedVacuum::SetVacuum(KitchenVacuum* v) {
  vacuum = v;
  toyComponent = v != nullptr ? v->toy() : nullptr;
  if (v != nullptr) {
    // The place at the moment of binding becomes the idle position against which AtRest later
    // measures.
    const Vector3 p = v->transform()->position();
    vacuumIdlePosition = {p.x, p.y};
  }
  animatedTransforms.clear();
  engine::Transform* pivot = animatedPivot.Get();
  engine::Transform* previous = nullptr;
  for (const auto& handle : proceduralTransforms) {
    engine::Transform* procedural = handle.Get();
    if (procedural == nullptr) continue;
    AnimatedTransform a;
    // The joint's own name serves as the search pattern for its twin. If it does not compile or
    // matches nothing, the joint stays in the list without a twin and Blend passes over it.
    const std::optional<engine::Regex> pattern = engine::CompileRegex(procedural->gameObject()->name());
    if (pivot != nullptr && pattern) {
      a.animatedTransform = TransformExtensions::FindMatchingRecursively(*pivot, &*pattern, false);
    }
    a.proceduralTransform = procedural;
    // The parent is the preceding live entry of the list, not the parent in the scene, so the
    // order of proceduralTransforms matters. The first joint has none.
    a.proceduralParentTransform = previous;
    animatedTransforms.push_back(a);
    previous = procedural;
  }
}

// Keeps the current pose as the end of the blend that belongs to weight 0. It is taken at both
// switches, so the joints glide out of where they are and, on the way back, settle where they were
// when the hose was taken into use.
void AnimatedVacuum::RecordStartPoses() {
  for (AnimatedTransform& a : animatedTransforms) {
    if (!a.proceduralTransform) continue;
    a.startAnimationPos = a.proceduralTransform->position();
    a.startAnimationRotation = a.proceduralTransform->rotation();
  }
}

// ---- animator ----

AnimatedVacuum* KitchenBigMonsterLowerPartAnimator::GetAnimatedVaccum(KitchenVacuum::VacuumStates type) {
  for (AnimatedVacuum& a : vacuums) {
    if (a.vaccumType == type) return &a;
  }
  return nullptr;
}

bool KitchenBigMonsterLowerPartAnimator::isAllVacuumsAnimating() const {
  for (const AnimatedVacuum& a : vacuums) {
    if (!a.isAnimating) return false;
  }
  return true;
}

void KitchenBigMonsterLowerPartAnimator::Bind(KitchenVacuum* v) {
  if (v == nullptr) return;
  if (AnimatedVacuum* a = GetAnimatedVaccum(v->vacuumDirection)) a->SetVacuum(v);
}

void KitchenBigMonsterLowerPartAnimator::EnsureClip(engine::AnimationClip* clip) {
  if (clip == nullptr || !animation) return;
  if (animation->GetClip(clip->name()) == nullptr) animation->AddClip(clip, std::string(clip->name()));
}

void KitchenBigMonsterLowerPartAnimator::Setup() {
  // Without a current kitchen the hoses stay unbound, but the clips are still added below.
  if (Kitchen* kitchen = Kitchen::Current()) {
    Bind(kitchen->suctioningVacuum.Get());
    Bind(kitchen->blowingVacuum.Get());
    _touchController = kitchen->touchController;
  }
  EnsureClip(idleClip.Get());
  for (const auto& clip : breakerClips) EnsureClip(clip.Get());
}

bool KitchenBigMonsterLowerPartAnimator::AtRest(const AnimatedVacuum& a) const {
  const KitchenVacuum* v = a.vacuum.Get();
  const engine::Rigidbody2D* body = v != nullptr ? v->rigidbody() : nullptr;
  if (body == nullptr) return false;
  const float lastTouch = _touchController ? _touchController->lastTouchTime() : 0.0f;
  // The hose must lie within one unit of its idle position, be slower than one unit per second,
  // and the last touch must be over ten seconds ago. Without a touch controller the last touch
  // counts as time 0.
  return (body->position() - a.vacuumIdlePosition).SqrMagnitude() < 1.0f &&
         engine::Time::time() - lastTouch > 10.0f && body->velocity().Magnitude() < 1.0f;
}

float KitchenBigMonsterLowerPartAnimator::TargetWeight(AnimatedVacuum& a) {
  if (!a.isAnimating) {
    // The quiet time comes on top of the ten seconds in AtRest: after a last touch at 40 s, an
    // undisturbed hose starts to animate shortly after 50.25 s.
    if (a.vacuumIdleTime <= 0.25f) return 0.0f;
    a.isAnimating = true;
    a.RecordStartPoses();
    return 1.0f;
  }
  const KitchenVacuum* v = a.vacuum.Get();
  const KitchenToy* toy = a.toyComponent.Get();
  // Once animating, only use, a grab or a hit within the last second ends it. AtRest has no say
  // here, so the animation may carry the hose away from its idle position.
  const bool used = (v != nullptr && v->IsVacuumOn()) || (toy != nullptr && toy->IsGrabbed()) ||
                    (v != nullptr && engine::Time::time() - v->GetLastHitTime() < 1.0f);
  if (!used) return 1.0f;
  a.isAnimating = false;
  // Restarting the count keeps breaker clips away for a full IDLE_BREAK_TIME after a hose was
  // used.
  _idleBreakerCheckTime = 0.0f;
  a.RecordStartPoses();
  return 0.0f;
}

void KitchenBigMonsterLowerPartAnimator::Blend(AnimatedVacuum& a) const {
  const float b = Mathf::Clamp01(intoAnimation.Evaluate(a.animationWeight));
  for (const AnimatedVacuum::AnimatedTransform& t : a.animatedTransforms) {
    engine::Transform* procedural = t.proceduralTransform.Get();
    const engine::Transform* twin = t.animatedTransform.Get();
    if (procedural == nullptr || twin == nullptr) continue;
    // At b = 0.25, a joint that started at x = 2 with its twin at x = 6 is placed at x = 3. The
    // twin is read each frame, so the blend follows a moving target.
    procedural->SetPositionAndRotation(t.startAnimationPos + (twin->position() - t.startAnimationPos) * b,
                                       Quaternion::Lerp(t.startAnimationRotation, twin->rotation(), b));
  }
}

void KitchenBigMonsterLowerPartAnimator::LateTick() {
  const float dt = engine::Time::deltaTime();
  for (AnimatedVacuum& a : vacuums) {
    // A single restless frame throws the whole count away.
    a.vacuumIdleTime = AtRest(a) ? a.vacuumIdleTime + dt : 0.0f;
    const float target = TargetWeight(a);
    // Fading in at 0.5 per second takes two seconds, while fading out at 10 per second takes a
    // tenth of one, so a hose in use answers almost at once.
    a.animationWeight = Mathf::MoveTowards(a.animationWeight, target, dt * (target == 1.0f ? 0.5f : 10.0f));
    if (a.animationWeight > 0.0f) Blend(a);
  }
}

void KitchenBigMonsterLowerPartAnimator::FixedTick() {
  for (AnimatedVacuum& a : vacuums) {
    KitchenVacuum* v = a.vacuum.Get();
    engine::Rigidbody2D* body = v != nullptr ? v->rigidbody() : nullptr;
    if (body == nullptr) continue;
    // The body is left alone until it has been seen non-kinematic once. Otherwise the branch for
    // weight 0 would turn it dynamic while it is still being held kinematic from elsewhere.
    if (!a.isPhysicsInitialized) {
      a.isPhysicsInitialized = !body->isKinematic();
      continue;
    }
    StretchableTube* tube = v->hose.Get();
    if (a.animationWeight > 0.0f) {
      body->SetBodyType(engine::RigidbodyType2D::Kinematic);
      // Cleared on each step under animation, so that no old motion is left in the body when it
      // becomes dynamic again.
      body->SetVelocity({0.0f, 0.0f});
      body->SetAngularVelocity(0.0f);
      if (!a.animatedTransforms.empty() && a.animatedTransforms.back().proceduralTransform) {
        // The body rides on the last joint of the list, so physics resumes where the animation has
        // brought the hose.
        const Vector3 p = a.animatedTransforms.back().proceduralTransform->position();
        body->SetPosition({p.x, p.y});
      }
      if (tube != nullptr) tube->SetEnabled(false);
    } else {
      body->SetBodyType(engine::RigidbodyType2D::Dynamic);
      if (tube != nullptr) tube->SetEnabled(true);
    }
  }
}

void KitchenBigMonsterLowerPartAnimator::Tick() {
  _idleBreakerCheckTime += engine::Time::deltaTime();
  if (_idleBreakerCheckTime <= IDLE_BREAK_TIME) return;
  // Reset before the checks: if a hose is not animating at this moment, the next chance comes a
  // full interval later.
  _idleBreakerCheckTime = 0.0f;
  if (!isAllVacuumsAnimating() || !animation || breakerClips.empty()) return;
  const int i = engine::Random::Range(0, static_cast<int>(breakerClips.size()));
  engine::AnimationClip* clip = breakerClips[static_cast<std::size_t>(i)].Get();
  if (clip == nullptr) return;
  animation->CrossFade(clip->name(), 0.5f);
  // Queued behind the breaker clip, so the idle clip returns by itself when the breaker has
  // played.
  if (idleClip) animation->CrossFadeQueued(idleClip->name(), 0.5f);
}

// ---- lower part ----

void KitchenBigMonsterLowerPart::Init() {
  AttachSubComponent(animator);
}

void KitchenBigMonsterLowerPart::ApplyPositionerScale() {
  const AspectRatioPositioner* p = positioner.Get();
  if (p != nullptr && p->gameObject()->activeInHierarchy()) transform()->SetLocalScale(p->transform()->localScale());
}

void KitchenBigMonsterLowerPart::Setup() {
  // Must be saved before the positioner's scale overwrites it, since Tick goes back to it at each
  // change of size.
  _startScale = transform()->localScale();
  ApplyPositionerScale();
}

void KitchenBigMonsterLowerPart::Tick() {
  const int w = engine::Screen::width();
  const int h = engine::Screen::height();
  // The remembered size starts at 0 by 0, so the first Tick with a real screen size refits the
  // scale.
  if (w == _previousScreenWidth && h == _previousScreenHeight) return;
  // Going back to the start scale first means that an absent or inactive positioner leaves the
  // original scale, not the one fitted to the former screen.
  transform()->SetLocalScale(_startScale);
  ApplyPositionerScale();
  _previousScreenWidth = w;
  _previousScreenHeight = h;
}

}  // namespace zanthe
