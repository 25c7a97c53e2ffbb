/*
 * Runs one ingredient through its life as a small state machine. SetState applies the physics
 * settings of a state and Tick advances the states that need time. The drag callbacks lead from
 * Dragging to Falling, and OnCollisionEnter then decides between entering the flask, bouncing off
 * it and breaking. These endings lead to RecycleToContainer, which hands the object back for
 * reuse, so per-throw state has to be reset there or when the next throw starts.
 */
#include "rooms/laboratory/lab_ingredient.h"

#include <algorithm>
#include <cmath>

#include "effects/strength_based_particle_system.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "framework/util/utils.h"
#include "kits/audio/audio_manager.h"
#include "kits/drag/object_dragger.h"
#include "kits/touch/st_touch.h"
#include "rooms/laboratory/flask.h"
#include "rooms/laboratory/lab_ingredient_container.h"
#include "rooms/laboratory/lab_sounds.h"
#include "rooms/laboratory/laboratory.h"

namespace zanthe {

namespace {

using engine::Vector3;
// A bounced-off ingredient falls through everything: it goes back to its pool after this long.
constexpr float kBounceRecycleTime = 5.0f;

}  // namespace

// Caches the components and records the drag and scale the object starts with. Dragging overwrites
// the drag and the appear animation overwrites the scale, so both need these originals to return
// to.
void LabIngredient::Init() {
  _rigidbody = gameObject()->GetComponent<engine::Rigidbody>();
  _collider = gameObject()->GetComponent<engine::Collider>();
  _meshFilter = gameObject()->GetComponentInChildren<engine::MeshFilter>();
  if (engine::Rigidbody* body = _rigidbody.Get()) {
    _originalDrag = body->drag();
    _originalAngularDrag = body->angularDrag();
  }
  _originalScale = transform()->localScale();
}

// Builds the liquid once from the mix item and colour; the same value is poured each time this
// ingredient sinks into the flask.
void LabIngredient::Setup() {
  if (Laboratory* lab = Laboratory::Current()) _mainFlask = lab->mainFlask;
  _liquid = Liquid();
  _liquid.componentType = mixItem.componentType;
  _liquid.flaskEffectReaction = mixItem.flaskEffectReaction;
  _liquid.color = liquidColor;
}

void LabIngredient::Tick() {
  const float dt = engine::Time::deltaTime();
  if (_state == StateEnum::GoingInsideFlask) GoingInsideFlaskTick();
  if (_state == StateEnum::BounceOffFlask) {
    _bounceTime += dt;
    Laboratory* lab = Laboratory::Current();
    const engine::Transform* floor = lab != nullptr ? lab->floorTransform.Get() : nullptr;
    // Time is the fallback for the floor test: with no laboratory or no floor transform, only the
    // timeout ends the bounce.
    if (_bounceTime > kBounceRecycleTime || (floor != nullptr && transform()->position().y < floor->position().y)) {
      RecycleToContainer();
      return;
    }
  }
  if (_dragedFromContainer) _dragedFromContainerTime += dt;
  // A negative time means no appear animation is running. The scale is the original scale times
  // the curve's value, and without a container the factor is 1 and the animation ends on this
  // tick.
  if (_appearAnimationTime >= 0.0f) {
    _appearAnimationTime += dt;
    const LabIngredientContainer* owner = container.Get();
    const float factor = owner != nullptr ? owner->appearScaleCurve.Evaluate(_appearAnimationTime) : 1.0f;
    Vector3 scale = _originalScale * factor;
    // A curve that dips below zero would turn the mesh inside out, so each axis stops at zero.
    scale = Vector3(std::max(scale.x, 0.0f), std::max(scale.y, 0.0f), std::max(scale.z, 0.0f));
    transform()->SetLocalScale(scale);
    if (owner == nullptr || _appearAnimationTime > owner->appearAnimationDuration) _appearAnimationTime = -1.0f;
  }
}

// Applies the physics side of a state first and records the state last, so the start helpers
// called from here still see the previous _state. States without a case, such as Pulling, change
// nothing but _state.
void LabIngredient::SetState(StateEnum state) {
  engine::Rigidbody* body = _rigidbody.Get();
  engine::Collider* collider = _collider.Get();
  switch (state) {
    case StateEnum::Idle:
      if (body != nullptr) {
        // In its slot the ingredient is held by its parent: kinematic, so gravity leaves it alone,
        // and without collisions, so nothing can knock it.
        body->SetDetectCollisions(false);
        body->SetIsKinematic(true);
        body->SetDrag(_originalDrag);
        body->SetAngularDrag(_originalAngularDrag);
      }
      break;
    case StateEnum::Dragging:
      if (body != nullptr) {
        body->SetDetectCollisions(true);
        body->SetIsKinematic(false);
        // Stronger damping than the original keeps the body from swinging while it is dragged;
        // Falling and Idle put the original values back.
        body->SetDrag(5.0f);
        body->SetAngularDrag(8.0f);
      }
      if (_appearAnimationTime >= 0.0f && container) {
        // An ingredient grabbed while still growing skips ahead so that it isn't dragged at almost
        // no size. With a start time of 0.2, an animation at 0.05 jumps to 0.2, while one at 0.3
        // carries on from 0.3.
        _appearAnimationTime = std::max(_appearAnimationTime, container->appearStartAnimationTime);
      }
      break;
    case StateEnum::Falling:
      if (body != nullptr) {
        body->SetDrag(_originalDrag);
        body->SetAngularDrag(_originalAngularDrag);
      }
      break;
    case StateEnum::GoingInsideFlask:
      // As a trigger the collider no longer pushes against the flask's walls, so the scripted path
      // can pass through them. PrepareForRecycle makes it solid again.
      if (collider != nullptr) collider->SetIsTrigger(true);
      GoingInsideFlaskStart();
      break;
    case StateEnum::BounceOffFlask:
      if (collider != nullptr) collider->SetIsTrigger(true);
      BounceOffFlaskStart();
      break;
    default:
      break;
  }
  _state = state;
}

void LabIngredient::SetMeshVariantIndex(int index) {
  if (meshVariants.empty() || !_meshFilter) return;
  const int count = static_cast<int>(meshVariants.size());
  // Wraps any index into range, negative ones included. With 3 variants, 4 gives 1, and -1 gives
  // (-1 + 3) % 3 = 2, the last one.
  _meshFilter->SetSharedMesh(meshVariants[static_cast<std::size_t>(((index % count) + count) % count)].Get());
}

// An ingredient that is already held refuses further touches, so a second finger can't take it
// over.
bool LabIngredient::IsInterestedInTouch(const STTouch& touch) const {
  if (_hasTouch || !_collider) return false;
  engine::RaycastHit hit;
  return _collider->Raycast(touch.ToRay(), hit, 100.0f);
}

// While held, the dragger decides; after the release, the time since the drag began is compared
// with the tap limit instead.
bool LabIngredient::IsTapped() const {
  if (_objectDragger != nullptr) return _objectDragger->IsTapped();
  return engine::Time::time() - _dragStartTime < STTouch::timeForTap;
}

// Measures from the opening to the nearest point of the collider's bounds, not to its centre, so a
// large ingredient counts as over the flask as soon as its edge is within the opening's radius.
bool LabIngredient::IsOverFlask() const {
  const Flask* flask = mainFlask();
  if (flask == nullptr || !_collider) return false;
  const Vector3 opening = flask->opening.position();
  return (_collider->bounds().ClosestPoint(opening) - opening).Magnitude() < flask->opening.openingRadius;
}

void LabIngredient::OnDragStart(Vector3 /*dragPosition*/, ObjectDragger* objectDragger) {
  _hasTouch = true;
  _objectDragger = objectDragger;
  SetState(StateEnum::Dragging);
  _dragStartTime = engine::Time::time();
  switch (mixItem.componentType) {
    case LabFluidComponentType::Salt: PlayLabEffect(&LabAudioHub::ingredientSkullSaltShot, "ingredientSkullSaltShot"); break;
    case LabFluidComponentType::Flower: PlayLabEffect(&LabAudioHub::ingredientFlowerShot, "ingredientFlowerShot"); break;
    case LabFluidComponentType::Eye: PlayLabEffect(&LabAudioHub::ingredientJarEyesShot, "ingredientJarEyesShot"); break;
    default:
      // Each pitch step multiplies the frequency by about one semitone, the twelfth root of two.
      // Step 0 plays at 1.0 and step 4 at about 1.26.
      PlayLabEffect(&LabAudioHub::ingredientBounce, "ingredientBounce", AudioManager::kDefaultVolume,
           std::pow(1.05946f, static_cast<float>(_pressPitch)));
      break;
  }
}

void LabIngredient::OnDragUpdate(Vector3 /*dragPosition*/, ObjectDragger* objectDragger) {
  // A touch still short enough to be a tap doesn't count as pulled out yet; a tap throw sets the
  // flag itself in OnDragEnd.
  if (objectDragger != nullptr && !objectDragger->IsTapped()) _dragedFromContainer = true;
}

// Ends the hold in three steps: an optional throw sound, the switch to Falling, and, for a tap, a
// launch towards the flask. The launch must come after SetState, which restores the original drag
// the throw relies on.
void LabIngredient::OnDragEnd(Vector3 /*dragPosition*/, ObjectDragger* /*objectDragger*/) {
  engine::Rigidbody* body = _rigidbody.Get();
  if (SAEffect* throwSound = LabEffect(&LabAudioHub::ingredientSkullSaltThrow); throwSound != nullptr && body != nullptr) {
    // Only sideways speed counts. The curve turns it into a factor on the effect's own pitch, and
    // results of 0.4 or less are too slow to be heard as a throw.
    const float s = velocityToSound.Evaluate(std::fabs(body->velocity().x)) * throwSound->GetPitch();
    if (s > 0.4f) {
      if (mixItem.componentType == LabFluidComponentType::Salt) {
        PlayLabEffect(&LabAudioHub::ingredientSkullSaltThrow, "ingredientSkullSaltThrow", AudioManager::kDefaultVolume, s);
      } else if (mixItem.componentType == LabFluidComponentType::Flower || mixItem.componentType == LabFluidComponentType::Eye) {
        PlayLabEffect(&LabAudioHub::ingredientFlowerThrow, "ingredientFlowerThrow", AudioManager::kDefaultVolume, s);
      }
    }
  }
  _hasTouch = false;
  _objectDragger = nullptr;
  SetState(StateEnum::Falling);
  const Flask* flask = mainFlask();
  // A longer hold ends here and the ingredient falls with whatever velocity the drag gave it.
  if (engine::Time::time() - _dragStartTime >= STTouch::timeForTap || flask == nullptr || body == nullptr) return;
  // A tap throws it at the flask's opening.
  Vector3 d = flask->opening.position() - body->position();
  // Caps the height used for the launch, as it is multiplied by 8 below. An opening 2.0 above
  // counts as 0.8, giving an upward speed of 6.4 before the random factor and the slot's push.
  d.y = std::min(d.y, 0.8f);
  // The cross product with up is a horizontal axis at right angles to the throw, so the ingredient
  // tumbles forwards or backwards along its path.
  const Vector3 axis = Vector3::Cross(d, Vector3::Up());
  body->SetAngularVelocity(axis * (Utils::RandomSign() * engine::Random::Range(10.0f, 20.0f)));
  const float r1 = engine::Random::Range(0.95f, 1.05f);
  const float r2 = engine::Random::Range(0.98f, 1.01f);
  const float r3 = engine::Random::Range(0.98f, 1.01f);
  // Sideways the offset itself is used as the velocity, which would cover the distance in about
  // one second. The random factors vary each throw by a few percent.
  body->SetVelocity(Vector3(d.x * r2, d.y * r1 * 8.0f * throwExtraPushFactor, d.z * r3));
  // Shared by all ingredients: successive taps step through 0 to 4 and then start again at 0.
  _pressPitch = (_pressPitch + 1) % 5;
  _dragedFromContainer = true;
}

// Sorts a contact into three outcomes. Over the opening, the ingredient enters a flask that can be
// filled and bounces off one that can't. Anything else breaks it, but only while Falling and only
// if it isn't an ingredient of the same type. Touching the flask away from its opening therefore
// breaks a falling ingredient too.
void LabIngredient::OnCollisionEnter(const engine::Collision& collision) {
  Flask* flask = mainFlask();
  engine::GameObject* other = collision.gameObject();
  // The flask may be hit through a child collider, whose object differs from the flask's own, so
  // the body that collider belongs to is compared as well.
  const bool otherIsFlask = flask != nullptr && other != nullptr &&
                            (other == flask->gameObject() ||
                             (collision.rigidbody != nullptr && collision.rigidbody->gameObject() == flask->gameObject()));
  if (otherIsFlask && IsOverFlask()) {
    if (flask->CanBeFilled()) {
      _forceSmoothGoIntoFlask = false;
      if (_objectDragger != nullptr) {
        // Ending the drag sets Falling through OnDragEnd, so the new state has to be set after it.
        // The flag outlives that call and tells GoingInsideFlaskStart to glide, not jump.
        _forceSmoothGoIntoFlask = true;
        _objectDragger->End();  // runs the drag end first
      }
      SetState(StateEnum::GoingInsideFlask);
    } else {
      if (_objectDragger != nullptr) _objectDragger->End();
      _objectDragger = nullptr;
      SetState(StateEnum::BounceOffFlask);
    }
  } else if (_state == StateEnum::Falling) {
    const LabIngredient* sibling = other != nullptr ? other->GetComponent<LabIngredient>() : nullptr;
    if (sibling == nullptr || sibling->mixItem.componentType != mixItem.componentType) Break();
  }
  PlayContactSound(collision.relativeVelocity.Magnitude());
}

// Reads the velocity before recycling and fires the container's burst along it, with the speed as
// its strength. Without a container there is no burst, but the ingredient is still recycled.
void LabIngredient::Break() {
  LabIngredientContainer* owner = container.Get();
  if (owner != nullptr && _rigidbody) {
    const Vector3 velocity = _rigidbody->velocity();
    owner->hitParticles().Emit(transform()->position(), engine::Quaternion::LookRotation(velocity.Normalized()), velocity.Magnitude());
  }
  RecycleToContainer();
}

void LabIngredient::PlayContactSound(float speed) {
  if (_dragedFromContainerTime < 0.2f) return;
  LabEffectSlot slot = nullptr;
  const char* name = "";
  switch (mixItem.componentType) {
    case LabFluidComponentType::Salt: slot = &LabAudioHub::ingredientSkullSaltCollide; name = "ingredientSkullSaltCollide"; break;
    case LabFluidComponentType::Flower: slot = &LabAudioHub::ingredientFlowerCollide; name = "ingredientFlowerCollide"; break;
    case LabFluidComponentType::Eye: slot = &LabAudioHub::ingredientJarEyesCollide; name = "ingredientJarEyesCollide"; break;
    // The remaining component types have no contact sound.
    default: return;
  }
  if (SAEffect* effect = LabEffect(slot)) PlayLabEffect(slot, name, velocityToSound.Evaluate(speed) * effect->GetVolume());
}

// Chooses how the ingredient enters: a small hop when it landed near the rim, or a straight glide
// when it is near the middle or was still being dragged.
void LabIngredient::GoingInsideFlaskStart() {
  _goingInsideFlaskTime = 0.0f;
  engine::Rigidbody* body = _rigidbody.Get();
  // Taken before the body turns kinematic, because the glide continues from the speed of the fall.
  _fallingVelocity = body != nullptr ? body->velocity() : Vector3();
  if (body != nullptr) body->SetIsKinematic(true);
  const Flask* flask = mainFlask();
  const Vector3 opening = flask != nullptr ? flask->opening.position() : transform()->position();
  Vector3 flat = opening - transform()->position();
  flat.y = 0.0f;
  _jumpAxisRotation = Vector3::Cross(flat, Vector3::Up());
  // Keeps the entry speed between 2 and 10: a fall at 1 starts the glide at 2, one at 15 starts it
  // at 10.
  _goingIntoFlaskSpeed = std::clamp(_fallingVelocity.Magnitude(), 2.0f, 10.0f);
  _doingJumpInsideFlask = false;
  // Near the rim means more than a fifth of the opening's radius from its centre: with a radius of
  // 0.5, an offset of 0.15 hops and one of 0.05 glides.
  if (!_forceSmoothGoIntoFlask && flask != nullptr && flat.Magnitude() > 0.2f * flask->opening.openingRadius) {
    _doingJumpInsideFlask = true;
    _jumpVelocity = Vector3::Up() * engine::Random::Range(2.0f, 3.0f);
  }
  _forceSmoothGoIntoFlask = false;
}

// Moves the ingredient by hand towards the flask's own position until it is below the liquid's
// surface, where it is recycled and mixed in. Both modes first work out a step and then share the
// move at the end.
void LabIngredient::GoingInsideFlaskTick() {
  Flask* flask = mainFlask();
  if (flask == nullptr) return;
  const float dt = engine::Time::deltaTime();
  _goingInsideFlaskTime += dt;
  Vector3 p = transform()->position();
  const Vector3 c = flask->transform()->position();
  float step = 0.0f;
  if (_doingJumpInsideFlask) {
    p = p + _jumpVelocity * dt;
    const float pull = engine::Mathf::Clamp01(1.5f * dt);
    p.x += (c.x - p.x) * pull;
    p.z += (c.z - p.z) * pull;
    _jumpVelocity.y -= 10.0f * dt;
    // Negative while the hop still rises, which pushes away from the flask's centre, and positive
    // once it falls. Starting at 2.5 and losing 10 per second, it turns after about 0.25 seconds.
    step = -(_jumpVelocity.y * dt);
  } else {
    // The acceleration itself grows: 5 at the start, 17.5 after a quarter of a second and 30 after
    // half a second.
    _goingIntoFlaskSpeed += dt * engine::Mathf::Lerp(5.0f, 30.0f, 2.0f * _goingInsideFlaskTime);
    step = _goingIntoFlaskSpeed * dt;
  }
  const Vector3 towards = c - p;
  const float distance = towards.Magnitude();
  // A step longer than the remaining distance lands exactly on the target instead of overshooting
  // it.
  const Vector3 next = step >= distance ? c : p + towards.Normalized() * step;
  if (engine::Rigidbody* body = _rigidbody.Get()) {
    body->MoveRotation(engine::Quaternion::AngleAxis(dt * 1000.0f, _jumpAxisRotation) * body->rotation());
    body->MovePosition(next);
  }
  // The next tick reads its start position from the transform, so the result is written there as
  // well as to the body.
  transform()->SetPosition(next);
  if (flask->GetLiquidLevelPosition().y > next.y) {
    RecycleToContainer();
    flask->MixItem(mixItem);
    // Each ingredient raises the liquid by a fifth of the flask's capacity.
    flask->AnimatedFill(0.2f * flask->liquidCapacity, _liquid);
  }
}

// Throws the ingredient up at 6 to 8 with a random kick to one side. The cross product is
// horizontal and at right angles to the flight: a velocity of (2, -3, 0) gives (0, 0, 2), scaled
// by 0.5 to 1 in either direction.
void LabIngredient::BounceOffFlaskStart() {
  _bounceTime = 0.0f;
  engine::Rigidbody* body = _rigidbody.Get();
  if (body == nullptr) return;
  const Vector3 c = Vector3::Cross(body->velocity(), Vector3::Up());
  const float k = Utils::RandomSign() * engine::Random::Range(0.5f, 1.0f);
  body->SetAngularVelocity(body->angularVelocity() + c * k * 100.0f);
  body->SetVelocity(body->velocity() + c * k + Vector3(0, engine::Random::Range(6.0f, 8.0f), 0));
}

void LabIngredient::RecycleToContainer() {
  if (LabIngredientContainer* owner = container.Get()) {
    owner->RecylceIngredient(this);
  } else {
    // An ingredient without a container has no pool to return to, so it resets and hides itself.
    PrepareForRecycle();
  }
}

// Undoes what a throw changed and deactivates the object. Being inactive is also what marks it as
// free, since GetRetainCount reads that flag. Drag and the kinematic setting are restored later,
// when SpawnNew sets Idle.
void LabIngredient::PrepareForRecycle() {
  if (_collider) _collider->SetIsTrigger(false);
  _dragedFromContainer = false;
  _objectDragger = nullptr;
  _hasTouch = false;
  _state = StateEnum::Idle;
  gameObject()->SetActive(false);
}

// Brings the object back into use with a random mesh variant; a slot with a fixed variant replaces
// it afterwards in SpawnNew. Setting the time to 0 starts the appear animation in Tick.
void LabIngredient::Retain() {
  if (!gameObject()->activeSelf()) {
    if (!meshVariants.empty()) SetMeshVariantIndex(engine::Random::Range(0, static_cast<int>(meshVariants.size())));
    gameObject()->SetActive(true);
  }
  if (container && container->animateAppear) _appearAnimationTime = 0.0f;
}

// The active flag doubles as the count, so it is either 0 or 1.
int LabIngredient::GetRetainCount() const { return gameObject()->activeSelf() ? 1 : 0; }

}  // namespace zanthe
