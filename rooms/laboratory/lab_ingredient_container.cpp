/*
 * Keeps each slot of a container stocked and turns presses into drags. OnTouch finds the slot,
 * takes a free puller and starts it; the puller calls FinishPull, which hands the ingredient to
 * the room's dragger and refills the slot through SpawnNew. Ingredients come from a pool and
 * return to it through RecylceIngredient. Setup has to number the slots before any pull, because a
 * refill finds its slot by id.
 */
#include "rooms/laboratory/lab_ingredient_container.h"

#include "core/level/level_manager.h"
#include "engine/math/random.h"
#include "engine/physics3d/physics_world3d.h"
#include "engine/render/camera.h"
#include "engine/scene/instantiate.h"
#include "framework/util/animation_curve_extensions.h"
#include "kits/audio/audio_manager.h"
#include "kits/drag/touch_controller.h"
#include "rooms/laboratory/laboratory.h"

namespace zanthe {

namespace {

constexpr float kTouchReach = 100.0f;

bool HitsWithin(const engine::Collider& collider, const STTouch& touch) {
  engine::RaycastHit hit;
  return collider.Raycast(touch.ToRay(), hit, kTouchReach);
}

}  // namespace

// Without an animation component there is no introduction at all, not even the sound.
void LabBaseIngredientContainer::PlayIntro() {
  engine::Animation* anim = animation.Get();
  if (anim == nullptr) return;
  LevelManager* levels = LevelManager::Instance();
  // Stays silent while a scene is loading or a transition is running.
  if (levels != nullptr && (levels->IsLoadingScene() || levels->IsTransitioning())) return;
  if (SAEffect* effect = introEffect.Get()) {
    AudioManager::PlayEffect(effect, AudioManager::GetPan(transform()->position(), engine::Camera::main()));
  }
  if (engine::AnimationClip* clip = introductionClip.Get()) anim->Play(clip->name());
}

void LabContainerIngredientPuller::OnTouchStart(STTouch& /*touch*/) {
  // The pull completes on the press itself, so the ingredient is being dragged before OnTouch
  // returns and the puller is free again.
  if (container != nullptr) container->FinishPull(*this, true);
}

// Creates the pool first, since the prototype type is learnt from an ingredient it creates, and
// the hit burst is looked up by that type. Filling the slots comes last, when the burst and the
// animation's duration are ready.
void LabIngredientContainer::Setup() {
  ingredientPool = std::make_unique<ReusePool<LabIngredient>>(1, 20, [this] { return CreateIngredient(); });
  registration_.Join(engine::Bind<&LabIngredientContainer::OnTouch>(this), STTouchPriority::LAB_CONTAINERS);
  // The id equals the slot's index, which is what SpawnNew and GetPullAnimation expect.
  for (std::size_t i = 0; i < startingPositions.size(); ++i) startingPositions[i].id = static_cast<int>(i);
  Laboratory* lab = Laboratory::Current();
  // The pool's first ingredient tells the template's component type.
  if (lab != nullptr && lab->labParticlesHub && _hasPrototypeType) {
    if (StrengthBasedParticleSystem* burst = lab->labParticlesHub->GetHitParticlesForComponent(_prototypeType)) {
      if (!burst->particleConfigurations.empty()) _hitParticles = burst->CreateInstance("", false);
    }
  }
  if (animateAppear) appearAnimationDuration = AnimationCurveExtensions::Duration(appearScaleCurve);
  // -1 fills every slot.
  SpawnNew(-1);
}

void LabIngredientContainer::OnDestroy() {
  // Touches must stop arriving before the container goes away, as the registration is bound to
  // this object.
  registration_.Leave();
  LabBaseIngredientContainer::OnDestroy();
}

// Factory for the pool. It returns null when there is no prefab or the prefab has no
// LabIngredient, and the first success fixes the container's component type.
LabIngredient* LabIngredientContainer::CreateIngredient() {
  engine::Template* prefab = ingredientPrefab.Get();
  if (prefab == nullptr) return nullptr;
  engine::GameObject* object = engine::Instantiate(prefab, engine::Vector3(0, -666, 0), engine::Quaternion::Identity());
  LabIngredient* ingredient = object != nullptr ? object->GetComponent<LabIngredient>() : nullptr;
  if (ingredient == nullptr) return nullptr;
  // Needed before the ingredient is used: Retain reads animateAppear through it, and recycling
  // finds the pool through it.
  ingredient->container = this;
  if (!_hasPrototypeType) {
    _prototypeType = ingredient->mixItem.componentType;
    _hasPrototypeType = true;
  }
  return ingredient;
}

// Fills one slot, or all of them for -1: with three slots, 1 refills only the middle one. A slot
// for which the pool has no ingredient is skipped.
void LabIngredientContainer::SpawnNew(int startingPositionIndex) {
  if (!ingredientPool) return;
  for (std::size_t i = 0; i < startingPositions.size(); ++i) {
    if (startingPositionIndex != -1 && static_cast<int>(i) != startingPositionIndex) continue;
    IngredientStartingPosition& slot = startingPositions[i];
    LabIngredient* ingredient = ingredientPool->GetRetainedReusable();
    if (ingredient == nullptr) continue;
    // Comes before the placing, so the body is kinematic and can't fall or collide on its way into
    // the slot.
    ingredient->SetState(LabIngredient::StateEnum::Idle);
    if (slot.meshVariantIndex != -1) ingredient->SetMeshVariantIndex(slot.meshVariantIndex);
    if (!slot.transforms.empty()) {
      // With several transforms, one is picked at random for each spawn.
      const int pick = engine::Random::Range(0, static_cast<int>(slot.transforms.size()));
      engine::Transform* place = slot.transforms[static_cast<std::size_t>(pick)].Get();
      engine::Transform* t = ingredient->transform();
      t->SetParent(place, false);
      t->SetLocalPosition(engine::Vector3());
      t->SetLocalRotation(engine::Quaternion::Identity());
      t->SetLocalScale(engine::Vector3::One());
      // Starts at zero size so that the ingredient isn't seen at full size before its first appear
      // step.
      if (animateAppear) t->SetLocalScale(engine::Vector3());
      if (engine::Rigidbody* body = ingredient->GetRigidbody()) {
        // Moves the physics body along with the transform; otherwise it would still be at its old
        // place.
        body->SetPosition(t->position());
        body->SetRotation(t->rotation());
      }
    }
    slot.currentIngredient = ingredient;
    ingredient->throwExtraPushFactor = slot.throwExtraPushFactor;
    // A container without a body collider has nothing to keep its ingredients off.
    if (engine::Collider* body = interactionCollider.Get(); body != nullptr && ingredient->GetCollider() != nullptr) {
      // The ingredient sits inside or against the container, so without this the two would push
      // each other apart once it is dragged.
      engine::PhysicsWorld3D::IgnoreCollision(ingredient->GetCollider(), body);
    }
  }
}

// A direct hit on an ingredient wins, in slot order. A hit on the container's body alone picks a
// random slot, and a miss returns null. The result points into startingPositions, so that vector
// must not be resized while a puller holds it.
IngredientStartingPosition* LabIngredientContainer::FindSlot(const STTouch& touch) {
  for (IngredientStartingPosition& slot : startingPositions) {
    LabIngredient* ingredient = slot.currentIngredient.Get();
    if (ingredient != nullptr && ingredient->IsInterestedInTouch(touch)) return &slot;
  }
  engine::Collider* body = interactionCollider.Get();
  if (body != nullptr && !startingPositions.empty() && HitsWithin(*body, touch)) {
    return &startingPositions[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(startingPositions.size())))];
  }
  return nullptr;
}

// Reuses an idle puller before adding one. Each is allocated on its own, so a returned reference
// survives growth of the list.
LabContainerIngredientPuller& LabIngredientContainer::FreePuller() {
  for (auto& puller : _pullers) {
    if (!puller->isUsed) return *puller;
  }
  _pullers.push_back(std::make_unique<LabContainerIngredientPuller>());
  return *_pullers.back();
}

void LabIngredientContainer::OnTouch(SimplyTouch::TouchList& touches) {
  for (STTouch* touch : touches) {
    if (touch == nullptr || touch->Used || touch->State != STTouchState::Press) continue;
    IngredientStartingPosition* slot = FindSlot(*touch);
    if (slot == nullptr) continue;
    LabIngredient* ingredient = slot->currentIngredient.Get();
    if (ingredient == nullptr) continue;
    // Claims the touch, so a later pass that checks Used leaves it alone.
    touch->Used = true;
    LabContainerIngredientPuller& puller = FreePuller();
    puller.isUsed = true;
    puller.container = this;
    puller.touch = touch;
    // Remembered so that Tick can tell when the touch object has moved on from this press.
    puller.touchGeneration = touch->Generation;
    puller.startingPosition = slot;
    puller.ingredient = ingredient;
    // Must come before OnTouchStart, which may already switch the ingredient to Dragging.
    ingredient->SetState(LabIngredient::StateEnum::Pulling);
    puller.OnTouchStart(*touch);
  }
}

void LabIngredientContainer::Tick() {
  for (auto& puller : _pullers) {
    if (!puller->isUsed || puller->touch == nullptr) continue;
    STTouch& touch = *puller->touch;
    // A changed generation ends the pull like a release, since the stored touch no longer belongs
    // to this press.
    if (touch.Generation != puller->touchGeneration || touch.State == STTouchState::Release) {
      puller->OnTouchEnd(touch);
    } else {
      puller->OnTouchUpdate(touch);
    }
  }
}

// Makes the ingredient in a copying slot follow the first source transform. A pulled ingredient
// stops following once the refill has replaced it in the slot.
void LabIngredientContainer::LateTick() {
  for (IngredientStartingPosition& slot : startingPositions) {
    if (!slot.copyTransform || slot.transformsToCopy.empty()) continue;
    LabIngredient* ingredient = slot.currentIngredient.Get();
    const engine::Transform* source = slot.transformsToCopy.front().Get();
    if (ingredient == nullptr || source == nullptr) continue;
    ingredient->transform()->SetPositionAndRotation(source->position(), source->rotation());
  }
}

// Frees the puller and either starts the drag or puts the ingredient back to Idle in its slot. The
// fields are copied to locals first, because the puller is cleared before they are used.
void LabIngredientContainer::FinishPull(LabContainerIngredientPuller& puller, bool startDragging) {
  puller.isUsed = false;
  LabIngredient* ingredient = puller.ingredient.Get();
  STTouch* touch = puller.touch;
  IngredientStartingPosition* slot = puller.startingPosition;
  puller.ingredient.Reset();
  puller.touch = nullptr;
  if (ingredient == nullptr) return;
  if (!startDragging) {
    ingredient->SetState(LabIngredient::StateEnum::Idle);
    return;
  }
  Laboratory* lab = Laboratory::Current();
  TouchController* dragger = lab != nullptr ? lab->touchController.Get() : nullptr;
  // Detaches it while keeping its place in the world, so it no longer moves with the container.
  ingredient->transform()->SetParent(nullptr, true);
  if (dragger != nullptr && touch != nullptr) dragger->StartDraggingObject(ingredient->gameObject(), touch);
  if (slot != nullptr) SpawnNew(slot->id);
  if (engine::Animation* anim = animation.Get()) {
    // Stopping first lets a quick second pull restart the animation from its beginning.
    anim->Stop();
    anim->Play(GetPullAnimation(slot != nullptr ? slot->id : 0));
  }
}

void LabIngredientContainer::RecylceIngredient(LabIngredient* ingredient) {
  if (ingredientPool) ingredientPool->ForceRecycle(ingredient);
}

std::string LabIngredientContainer::GetPullAnimation(int /*startingPositionIndex*/) const { return "isTouched"; }

// Each slot has its own clip. With three clips, 0 to 2 are valid; another index or an unset clip
// gives an empty name.
std::string PlantContainer::GetPullAnimation(int startingPositionIndex) const {
  if (startingPositionIndex < 0 || startingPositionIndex >= static_cast<int>(startingPositionTouchClips.size())) return {};
  const engine::AnimationClip* clip = startingPositionTouchClips[static_cast<std::size_t>(startingPositionIndex)].Get();
  return clip != nullptr ? clip->name() : std::string();
}

}  // namespace zanthe
