/*
 * Plays the room's opening and ending animations and carries their motion over to the real
 * objects. Setup pairs animated transforms with plates and the selector and stores the double's
 * original look. Starting a ritual sets the state and plays a clip; LateTick then copies poses
 * each frame and calls DoEnd once the animation has stopped, which cleans up according to the
 * state. The morph has its own timer, started by a clip event, and does not depend on the state.
 * The clip events reach the plates and the ritual through the room.
 */
#include "rooms/topfloor/topfloor_enter_room_ritual.h"

#include "core/game/game.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/object/game_object.h"
#include "engine/render/material.h"
#include "rooms/topfloor/topfloor_end_of_sequence_manager.h"
#include "rooms/topfloor/topfloor_magic_object_selector.h"
#include "rooms/topfloor/topfloor_monster.h"
#include "rooms/topfloor/topfloor_plate.h"
#include "rooms/topfloor/topfloor_rooms.h"
#include "rooms/topfloor/topfloor_sounds.h"

namespace zanthe {

namespace {
// Both names refer to states of openingSequenceIntroAnimation. The opening is also queued behind
// the ending, so its events can fire in either ritual.
constexpr const char* kOpening = "opening_sequence";
constexpr const char* kEnding = "ending_sequence";
constexpr float kMorphSpeed = 2.0f;  // the morph lasts half a second

TopFloor* TheRoom() {
  Game* game = Game::Instance();
  return game != nullptr ? game->topFloor() : nullptr;
}

TopFloorMonsterManager* Travellers() {
  TopFloor* room = TheRoom();
  return room != nullptr ? dynamic_cast<TopFloorMonsterManager*>(room->travellersManager.Get()) : nullptr;
}


void SetColor(engine::Renderer* renderer, const engine::Color& color) {
  engine::Material* material = renderer != nullptr ? renderer->material() : nullptr;
  if (material != nullptr) material->SetColor("_Color", color);
}

engine::Color ColorOf(const engine::Renderer* renderer) {
  const engine::Material* material = renderer != nullptr ? renderer->sharedMaterial() : nullptr;
  return material != nullptr ? material->GetColor(engine::Shader::PropertyToID("_Color")) : engine::Color{1, 1, 1, 1};
}

// Shapes 0 and 1 of the mesh, where it has them.
void SetShapes(engine::SkinnedMeshRenderer* mesh, const float (&weights)[2]) {
  const engine::Mesh* shared = mesh != nullptr ? mesh->sharedMesh() : nullptr;
  if (shared == nullptr) return;
  // The count check leaves out shape 1 on a mesh with a single shape, and both on a mesh with
  // none.
  for (int i = 0; i < 2 && i < shared->blendShapeCount(); ++i) mesh->SetBlendShapeWeight(i, weights[i]);
}

void SetAppear(engine::Renderer* ring, float value) {
  engine::Material* material = ring != nullptr ? ring->material() : nullptr;
  if (material != nullptr) material->SetFloat("_Appear", value);
}

// Position and rotation are copied as they are in the world, but the scale is the local one, so
// differently scaled parents still give different sizes.
void CopyPose(const engine::Transform& from, engine::Transform& to) {
  to.SetPosition(from.position());
  to.SetRotation(from.rotation());
  to.SetLocalScale(from.localScale());
}
}  // namespace

void TopFloorEnterRoomRitual::Setup() {
  TopFloor* room = TheRoom();
  _selector = room != nullptr ? dynamic_cast<TopFloorMagicObjectSelector*>(room->magicObjectSelector.Get()) : nullptr;
  // Moving the parent instead of the selector leaves the selector's own local transform free for
  // its own use.
  if (TopFloorMagicObjectSelector* selector = Selector()) _selectorPivot = selector->transform()->parent();
  // These originals are the morph's starting point and what ResetBlendShapesOfMainObject restores,
  // so they must be read before a morph changes the renderer.
  if (engine::SkinnedMeshRenderer* main = mainObjectRenderer.Get()) {
    _originalObjectBlendShapes[0] = main->GetBlendShapeWeight(0);
    _originalObjectBlendShapes[1] = main->GetBlendShapeWeight(1);
    _originalMainObjectScale = main->transform()->localScale();
    _originalMainObjectColor = ColorOf(main);
  }
  engine::Animation* animation = openingSequenceIntroAnimation.Get();
  const engine::AnimationState* ending = animation != nullptr ? animation->GetState(kEnding) : nullptr;
  endingAnimationDuration = ending != nullptr ? ending->length() : 0.0f;
  TopFloorPlateManager* plates = RoomPlateManager();
  for (std::size_t i = 0; i < objectInfos.size(); ++i) {
    EnterRoomObjectInfo& info = objectInfos[i];
    engine::Transform* animated = info.animatedTransform.Get();
    if (animated == nullptr) continue;
    if (info.magicObjectType != TopFloorMagicObjectType::None) {
      const auto* option = Selector() != nullptr ? Selector()->GetOption(info.magicObjectType) : nullptr;
      const auto renderers = animated->gameObject()->GetComponentsInChildren<engine::Renderer>(true);
      if (option != nullptr && !renderers.empty()) SetColor(renderers.front(), option->color);
      // This entry's animated transform stands for the selector whatever object is selected: it
      // drives the selector's pivot and is the object the shadow is made for.
      if (info.magicObjectType == TopFloorMagicObjectType::TeaMachine) _selectorAnimatedPivot = animated;
    }
    if (info.plateType == TopFloorPlateTarget::None) continue;
    TopFloorPlate* plate = plates != nullptr ? plates->GetPlate(info.plateType) : nullptr;
    if (plate != nullptr) info.targetTransform = plate->hoveringRingPivot;
    animated->gameObject()->SetActive(false);
    // UpdateAnimatedObjects makes the mask follow this entry. The index stays at -1 when there is
    // no such entry, and then the mask is never moved.
    if (info.plateType == TopFloorPlateTarget::LeftTraveller) _endRitualMaskTargetIndex = static_cast<int>(i);
  }
}

void TopFloorEnterRoomRitual::LateSetup() {
  // The shader shapes of the main object wait for the morph.
  SetAppear(ringObjectRenderer.Get(), 0.0f);
}

engine::Transform* TopFloorEnterRoomRitual::mainObject() const {
  const engine::SkinnedMeshRenderer* main = mainObjectRenderer.Get();
  return main != nullptr ? main->transform() : nullptr;
}

void TopFloorEnterRoomRitual::SetAnimationObjectActive(bool active) {
  if (engine::Animation* animation = openingSequenceIntroAnimation.Get()) animation->gameObject()->SetActive(active);
}

// The animation object is switched on before Play because the end of an earlier ritual leaves it
// inactive. With no animation set, the next LateTick finds nothing playing and ends the ritual at
// once.
void TopFloorEnterRoomRitual::StartIntroRitual() {
  _state = State::Opening;
  engine::Debug::Log("topfloor: the enter-room ritual opens");
  if (TopFloorEndOfSequenceFadingQuad* overlay = RoomOverlayLightingQuad()) {
    engine::Color clear = startingColor;
    clear.a = 0.0f;
    overlay->FadeFromAndToColor(startingColor, clear, introDuration);
  }
  SetAnimationObjectActive(true);
  if (engine::Animation* animation = openingSequenceIntroAnimation.Get()) animation->Play(kOpening);
  if (TopFloorMonsterManager* travellers = Travellers()) travellers->OpeningSequence();
  if (TopFloorPlateManager* plates = RoomPlateManager()) plates->PlatesLifting(true);
  // The ring fades in with the morph only when the selected puzzle is already completed; MorphStep
  // reads this flag, so it is set before the clip's event can start the morph.
  _isFadingInRing = Selector() != nullptr && Selector()->IsSelectedOptionCompleted();
}

// Jumps to the opening's last pose without waiting. The order matters: the time is moved to the
// clip's end, Sample writes that pose to the animated transforms, UpdateAnimatedObjects copies it
// to the real ones, and only then is the clip stopped. The state is not set here, so from None
// DoEnd takes the intro path.
void TopFloorEnterRoomRitual::SkipIntroRitual() {
  if (engine::Animation* animation = openingSequenceIntroAnimation.Get()) {
    SetAnimationObjectActive(true);
    animation->Play(kOpening);
    if (engine::AnimationState* opening = animation->GetState(kOpening)) opening->SetTime(opening->length());
    animation->Sample();
    UpdateAnimatedObjects();
    animation->Stop();
  }
  DoEnd(false);
}

void TopFloorEnterRoomRitual::StartEndRitual() {
  _state = State::Ending;
  engine::Debug::Log("topfloor: the enter-room ritual plays its ending");
  ResetBlendShapesOfMainObject();
  if (engine::Transform* main = mainObject(); main != nullptr && main->parent() != nullptr) {
    // The parent is shrunk, not the main object, because the reset above and the morph both write
    // the main object's own scale and would undo a zero there.
    main->parent()->SetLocalScale({0, 0, 0});
  }
  SetAnimationObjectActive(true);
  if (engine::Animation* animation = openingSequenceIntroAnimation.Get()) {
    animation->Play(kEnding);
    // The state stays Ending while the queued opening plays, so the finish goes through
    // EndEndRitual and the selector gets no FinishIntroRitual call from here.
    animation->PlayQueued(kOpening);
  }
  _isFadingInRing = Selector() != nullptr && Selector()->IsSelectedOptionCompleted();
}

const TopFloorEnterRoomRitual::MaskInfo* TopFloorEnterRoomRitual::GetMaskInfo(TopFloorMagicObjectType type) const {
  for (const MaskInfo& info : maskInfos) {
    if (info.magicObjectType == type) return &info;
  }
  return maskInfos.empty() ? nullptr : &maskInfos.front();
}

void TopFloorEnterRoomRitual::ShowMagicObjectMask() {
  engine::Transform* mask = endRitualMagicObjectMaskTransform.Get();
  if (mask == nullptr) return;
  const TopFloorMagicObject* selected = Selector() != nullptr ? Selector()->selectedMagicObject() : nullptr;
  // With nothing selected the lookup asks for None, which gives the first entry unless one is
  // listed under None.
  const MaskInfo* info = GetMaskInfo(selected != nullptr ? selected->magicObjectType : TopFloorMagicObjectType::None);
  const engine::Transform* pose = info != nullptr ? info->maskConfiguration.Get() : nullptr;
  if (pose != nullptr && mask->childCount() > 0) {
    // The pose goes to the child because UpdateAnimatedObjects overwrites the mask's own pose each
    // frame; the child's local offset then rides along with it.
    engine::Transform* child = mask->GetChild(0);
    child->SetLocalPosition(pose->localPosition());
    child->SetLocalRotation(pose->localRotation());
    child->SetLocalScale(pose->localScale());
  }
  mask->gameObject()->SetActive(true);
}

void TopFloorEnterRoomRitual::HideMagicObjectMask() {
  if (engine::Transform* mask = endRitualMagicObjectMaskTransform.Get()) mask->gameObject()->SetActive(false);
}

void TopFloorEnterRoomRitual::ResetBlendShapesOfMainObject() {
  engine::SkinnedMeshRenderer* main = mainObjectRenderer.Get();
  SetShapes(main, _originalObjectBlendShapes);
  SetShapes(ringObjectRenderer.Get(), _originalObjectBlendShapes);
  if (main != nullptr) {
    main->transform()->SetLocalScale(_originalMainObjectScale);
    SetColor(main, _originalMainObjectColor);
  }
  SetAppear(ringObjectRenderer.Get(), 0.0f);
}

void TopFloorEnterRoomRitual::TransitionToSelectedMagicObject() {
  TopFloorMagicObjectSelector* selector = Selector();
  if (selector == nullptr || selector->options.empty()) return;
  // The type comes from the selector's option list by index, whereas passing None to the next
  // method would read the selected object instead.
  const auto index = static_cast<std::size_t>(selector->GetSelectedIndex());
  TransitionMainObjectToSelectedObject(selector->options[index].type());
}

void TopFloorEnterRoomRitual::TransitionMainObjectToSelectedObject(TopFloorMagicObjectType type) {
  TopFloorMagicObjectSelector* selector = Selector();
  if (selector == nullptr) return;
  if (type == TopFloorMagicObjectType::None) {
    const TopFloorMagicObject* selected = selector->selectedMagicObject();
    type = selected != nullptr ? selected->magicObjectType : TopFloorMagicObjectType::None;
  }
  const auto* option = selector->GetOption(type);
  if (option == nullptr) return;
  // Shape index 1 gives the targets 0 and 100; an index that is neither 0 nor 1 gives 0 and 0, the
  // plain mesh.
  for (int i = 0; i < 2; ++i) _targetObjectBlendShapes[i] = option->blendShapeIndex == i ? 100.0f : 0.0f;
  _targetMainObjectColor = option->color;
  const auto* reference = selector->GetOption(TopFloorMagicObjectType::TeaMachine);
  // The double's original size counts as tea machine size, so sizes are relative to it: a factor
  // of 1.5 against a reference of 1.2 gives 1.25 times the original scale. A missing or zero
  // reference counts as 1 to avoid dividing by zero.
  const float referenceScale = reference != nullptr && reference->scaleFactor != 0.0f ? reference->scaleFactor : 1.0f;
  _targetScale = _originalMainObjectScale * (option->scaleFactor / referenceScale);
  // Zero starts the morph, and a call during a running morph starts it over from the original
  // shape.
  _transitionMainShapeAnimationTime = 0.0f;
}

void TopFloorEnterRoomRitual::LateTick() {
  if (_state != State::None) {
    ShadowStep();
    UpdateAnimatedObjects();
    const engine::Animation* animation = openingSequenceIntroAnimation.Get();
    // This check comes after the copying, so the pose of the final frame still reaches the plates
    // and the pivot before DoEnd cleans up.
    if (animation == nullptr || !animation->isPlaying()) DoEnd(true);
  }
  // Kept outside the state check so that a morph begun late in a clip can finish after the ritual
  // has ended.
  MorphStep();
}

void TopFloorEnterRoomRitual::ShadowStep() {
  const TopFloorMagicObjectSelector* selector = Selector();
  engine::Transform* animated = _selectorAnimatedPivot.Get();
  if (selector == nullptr || animated == nullptr) return;
  _shadow.DropUnless(animated->gameObject());
  // A new shadow is requested only while the slot is empty, so one shadow is kept from frame to
  // frame until DoEnd releases it.
  if (_shadow.Get() == nullptr) _shadow.Hold(selector->DoShadowFor(animated->gameObject()));
}

void TopFloorEnterRoomRitual::MorphStep() {
  if (_transitionMainShapeAnimationTime < 0.0f) return;
  _transitionMainShapeAnimationTime += engine::Time::deltaTime();
  const float u = kMorphSpeed * _transitionMainShapeAnimationTime;
  float weights[2];
  // At 0.25 seconds u is 0.5, so a shape going from 0 to 100 stands at 50. Shapes and scale start
  // from the stored originals, while the colour below starts from whatever the renderer shows at
  // that moment.
  for (int i = 0; i < 2; ++i) weights[i] = engine::Mathf::Lerp(_originalObjectBlendShapes[i], _targetObjectBlendShapes[i], u);
  engine::SkinnedMeshRenderer* main = mainObjectRenderer.Get();
  SetShapes(main, weights);
  SetShapes(ringObjectRenderer.Get(), weights);
  if (_isFadingInRing) SetAppear(ringObjectRenderer.Get(), ringAppearCurve.Evaluate(u));
  if (main != nullptr) {
    SetColor(main, engine::Color::Lerp(ColorOf(main), _targetMainObjectColor, u));
    main->transform()->SetLocalScale(engine::Vector3::Lerp(_originalMainObjectScale, _targetScale, engine::Mathf::Clamp01(u)));
  }
  // The timer is cleared only after a frame with u above 1 has been applied, so the clamped scale
  // lands exactly on its target before the morph stops.
  if (u > 1.0f) _transitionMainShapeAnimationTime = -1.0f;
}

void TopFloorEnterRoomRitual::UpdateAnimatedObjects() {
  engine::Transform* pivot = _selectorPivot.Get();
  if (const engine::Transform* animated = _selectorAnimatedPivot.Get(); pivot != nullptr && animated != nullptr) {
    // Only the position is passed on; the pivot keeps its own rotation and scale, unlike the
    // targets below, which take the whole pose.
    pivot->SetPosition(animated->position());
  }
  for (std::size_t i = 0; i < objectInfos.size(); ++i) {
    const EnterRoomObjectInfo& info = objectInfos[i];
    const engine::Transform* animated = info.animatedTransform.Get();
    if (animated == nullptr) continue;
    if (engine::Transform* target = info.targetTransform.Get()) CopyPose(*animated, *target);
    engine::Transform* mask = endRitualMagicObjectMaskTransform.Get();
    if (static_cast<int>(i) == _endRitualMaskTargetIndex && mask != nullptr) CopyPose(*animated, *mask);
  }
}

void TopFloorEnterRoomRitual::EndIntroRitual(bool animate) {
  // The flag is true when the clip ran to its end and false after a skip.
  if (TopFloorMagicObjectSelector* selector = Selector()) selector->FinishIntroRitual(animate);
  SetAnimationObjectActive(false);
  HideMagicObjectMask();
}

void TopFloorEnterRoomRitual::EndEndRitual() {
  SetAnimationObjectActive(false);
  if (TopFloorMonsterManager* travellers = Travellers()) travellers->Reset();
}

// The state picks the cleanup and must be read before it is cleared. Anything but Ending counts as
// the intro, which is what SkipIntroRitual relies on. The shadow is released here because
// ShadowStep no longer runs once the state is None.
void TopFloorEnterRoomRitual::DoEnd(bool animate) {
  if (_state == State::Ending) {
    EndEndRitual();
  } else {
    EndIntroRitual(animate);
  }
  _state = State::None;
  _shadow.Release();
  engine::Debug::Log("topfloor: the enter-room ritual ends");
}

TopFloorPlateTarget TopFloorEnterRoomRitualAnimationEvents::PlateOf(int plateNumber) {
  switch (plateNumber) {
    case 0: return TopFloorPlateTarget::Player;
    case 1: return TopFloorPlateTarget::RightTraveller;
    case 2: return TopFloorPlateTarget::LeftTraveller;
    // None makes PlateLanding and PlateLifting ignore the event, so a clip with an unknown plate
    // number does no harm.
    default: return TopFloorPlateTarget::None;
  }
}

// The clip decides when the morph starts. The events are registered by name in DeclareMethods, so
// a renamed method must keep its registered string for existing clips to find it.
void TopFloorEnterRoomRitualAnimationEvents::MagicObjectShapeChange() {
  TopFloor* room = TheRoom();
  auto* ritual = room != nullptr ? dynamic_cast<TopFloorEnterRoomRitual*>(room->enterRoomRitual.Get()) : nullptr;
  if (ritual != nullptr) ritual->TransitionToSelectedMagicObject();
}

void TopFloorEnterRoomRitualAnimationEvents::TriggerAppearSound() {
  PlayTopFloorEffect(&TopFloorAudioHub::selectorAppearEffect, "selectorAppearEffect");
}

void TopFloorEnterRoomRitualAnimationEvents::PlateLanding(int plateNumber) {
  TopFloorPlateManager* plates = RoomPlateManager();
  const TopFloorPlateTarget plate = PlateOf(plateNumber);
  if (plates != nullptr && plate != TopFloorPlateTarget::None) plates->PlateLanded(plate);
}

void TopFloorEnterRoomRitualAnimationEvents::AllPlatesLifting() {
  // Passes false where StartIntroRitual passes true, so the plate manager can tell a lift called
  // by the clip from the one that opens the ritual.
  if (TopFloorPlateManager* plates = RoomPlateManager()) plates->PlatesLifting(false);
}

void TopFloorEnterRoomRitualAnimationEvents::PlateLifting(int plateNumber) {
  TopFloorPlateManager* plates = RoomPlateManager();
  const TopFloorPlateTarget plate = PlateOf(plateNumber);
  if (plates != nullptr && plate != TopFloorPlateTarget::None) plates->PlateLifting(plate, false);
}

}  // namespace zanthe
