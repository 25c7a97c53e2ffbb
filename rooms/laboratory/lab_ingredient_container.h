/*
 * Describes the containers, their slots and the pullers that connect a press to a slot. A
 * container owns its pool, its pullers and its hit burst, while slots and pullers refer to
 * ingredients only through handles. Subclasses can change how touches are handled, how slots are
 * filled and which animation a pull plays, and the rest of the sequence stays in the base class.
 */
#pragma once
// The ingredient containers on the laboratory table. A press on an ingredient, or on the
// container's body, pulls one out of its slot and hands it to the room's dragger; the slot is
// refilled at once.
#include <memory>
#include <string>
#include <vector>

#include "effects/strength_based_particle_system.h"
#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "engine/physics3d/collider.h"
#include "engine/scene/template_asset.h"
#include "framework/behaviour/master_behaviour.h"
#include "framework/pool/reuse_pool.h"
#include "kits/audio/sa_effect.h"
#include "kits/touch/simply_touch.h"
#include "kits/touch/touch_registration.h"
#include "rooms/laboratory/lab_ingredient.h"

namespace zanthe {

// The part that PlayIntro needs, kept apart from the ingredient handling.
class LabBaseIngredientContainer : public MasterBehaviour {
  ENGINE_OBJECT(LabBaseIngredientContainer, MasterBehaviour)

 public:
  engine::Handle<engine::Animation> animation;
  engine::Handle<engine::AnimationClip> introductionClip;
  engine::Handle<SAEffect> introEffect;

  template <class V>
  void Visit(V& v) {
    v("animation", animation);
    v("introductionClip", introductionClip);
    v("introEffect", introEffect);
  }

  // The room's introduction, one container after the other.
  void PlayIntro();
};

// One place where an ingredient waits. The occupant and the id are set at run time and so aren't
// part of Visit.
struct IngredientStartingPosition {
  // Possible parents for a spawned ingredient, one being picked at random. If empty, the
  // ingredient isn't placed by the spawn.
  std::vector<engine::Handle<engine::Transform>> transforms;
  // Only the first entry is read, and only when copyTransform is set.
  std::vector<engine::Handle<engine::Transform>> transformsToCopy;
  // -1 keeps the random variant chosen when the ingredient was retained.
  int meshVariantIndex = -1;
  float throwExtraPushFactor = 1.0f;
  bool copyTransform = false;
  engine::Handle<LabIngredient> currentIngredient;
  int id = 0;

  template <class V>
  void Visit(V& v) {
    v("transforms", transforms);
    v("transformsToCopy", transformsToCopy);
    v("meshVariantIndex", meshVariantIndex);
    v("throwExtraPushFactor", throwExtraPushFactor);
    v("copyTransform", copyTransform);
  }
};

class LabIngredientContainer;

// Carries one press from the container to the drag. The container reuses pullers, so the fields
// mean something only while isUsed is set; the virtual methods leave room for a pull that lasts
// longer than the press.
class LabContainerIngredientPuller {
 public:
  virtual ~LabContainerIngredientPuller() = default;
  virtual void OnTouchStart(STTouch& touch);
  virtual void OnTouchUpdate(STTouch& /*touch*/) {}
  virtual void OnTouchEnd(STTouch& /*touch*/) {}

  bool isUsed = false;
  LabIngredientContainer* container = nullptr;  // the owner
  engine::Handle<LabIngredient> ingredient;
  STTouch* touch = nullptr;
  // The touch's generation at the press; a mismatch means the pointer above now stands for a
  // different touch.
  unsigned touchGeneration = 0;
  // Points into the container's startingPositions.
  IngredientStartingPosition* startingPosition = nullptr;
};

class LabIngredientContainer : public LabBaseIngredientContainer {
  ENGINE_OBJECT(LabIngredientContainer, LabBaseIngredientContainer)

 public:
  engine::Handle<engine::Template> ingredientPrefab;
  // The container's body. It is optional: without it, only direct hits on an ingredient start a
  // pull.
  engine::Handle<engine::Collider> interactionCollider;
  std::vector<IngredientStartingPosition> startingPositions;
  bool animateAppear = false;
  // Scale factor over time for a newly spawned ingredient, read by the ingredient's own Tick.
  engine::AnimationCurve appearScaleCurve;
  // An ingredient grabbed earlier than this in its animation skips forward to here.
  float appearStartAnimationTime = 0.2f;
  // Worked out from the curve in Setup when animateAppear is set, so it isn't part of Visit.
  float appearAnimationDuration = 0.0f;

  template <class V>
  void Visit(V& v) {
    LabBaseIngredientContainer::Visit(v);
    v("ingredientPrefab", ingredientPrefab);
    v("interactionCollider", interactionCollider);
    v("startingPositions", startingPositions);
    v("animateAppear", animateAppear);
    v("appearScaleCurve", appearScaleCurve);
    v("appearStartAnimationTime", appearStartAnimationTime);
  }

  // Created in Setup; SpawnNew and RecylceIngredient do nothing before that.
  std::unique_ptr<ReusePool<LabIngredient>> ingredientPool;

  void Setup() override;
  void Tick() override;
  void LateTick() override;
  void OnDestroy() override;

  virtual void OnTouch(SimplyTouch::TouchList& touches);
  virtual std::string GetPullAnimation(int startingPositionIndex) const;
  virtual void SpawnNew(int startingPositionIndex);
  void RecylceIngredient(LabIngredient* ingredient);
  // Called by a puller to end its pull; false leaves the ingredient in its slot.
  void FinishPull(LabContainerIngredientPuller& puller, bool startDragging);

  const std::vector<std::unique_ptr<LabContainerIngredientPuller>>& pullers() const { return _pullers; }
  // This container's own copy of the burst its ingredients break into.
  StrengthBasedParticleSystem& hitParticles() { return _hitParticles; }

 private:
  LabIngredient* CreateIngredient();
  IngredientStartingPosition* FindSlot(const STTouch& touch);
  LabContainerIngredientPuller& FreePuller();

  std::vector<std::unique_ptr<LabContainerIngredientPuller>> _pullers;
  StrengthBasedParticleSystem _hitParticles;
  // Valid only once _hasPrototypeType is set; Pink is just the starting value.
  LabFluidComponentType _prototypeType = LabFluidComponentType::Pink;
  bool _hasPrototypeType = false;
  TouchRegistration registration_;
};

class SkullContainer : public LabIngredientContainer {
  ENGINE_OBJECT(SkullContainer, LabIngredientContainer)
};

class JarContainer : public LabIngredientContainer {
  ENGINE_OBJECT(JarContainer, LabIngredientContainer)
};

// Differs from the other containers in playing a separate touch clip for each slot.
class PlantContainer : public LabIngredientContainer {
  ENGINE_OBJECT(PlantContainer, LabIngredientContainer)

 public:
  // Indexed by slot id, so the order must match startingPositions.
  std::vector<engine::Handle<engine::AnimationClip>> startingPositionTouchClips;

  template <class V>
  void Visit(V& v) {
    LabIngredientContainer::Visit(v);
    v("startingPositionTouchClips", startingPositionTouchClips);
  }

  std::string GetPullAnimation(int startingPositionIndex) const override;
};

}  // namespace zanthe
