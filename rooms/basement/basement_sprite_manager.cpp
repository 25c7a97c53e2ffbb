/*
 * Init attaches the touch and music parts, then builds the singers, ghosts and dancers through
 * Create, which enters each in touchSprites, and initializes them together at the end. Tick walks
 * the same list, while AppearCaveSingers walks a second one that holds just the singers. Curves
 * and voice notes are dealt out from lists with a running index each, so successive callers get
 * successive entries. A missing template, place or path leaves out the creatures that depend on it
 * and the rest carry on.
 */
#include "rooms/basement/basement_sprite_manager.h"

#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/platform/application.h"
#include "engine/scene/instantiate.h"
#include "framework/util/utils.h"
#include "rooms/basement/touch_sprite.h"
#include "rooms/basement/touch_sprite_cave.h"
#include "rooms/basement/touch_sprite_path.h"

namespace zanthe {
namespace {

// The list's entry at the index, which then moves on round the list; none for an empty list.
template <class T>
const T* NextOf(const std::vector<T>& list, int& index) {
  if (list.empty()) return nullptr;
  // The index is kept apart from its list, so one that no longer fits starts again at the front
  // instead of reading outside.
  if (index < 0 || index >= static_cast<int>(list.size())) index = 0;
  // This points into the list itself, so it holds only as long as the list is not resized.
  const T* entry = &list[static_cast<std::size_t>(index)];
  // With three entries the index runs 0, 1, 2 and back to 0.
  index = (index + 1) % static_cast<int>(list.size());
  return entry;
}

// The body and the face draw with the kind's one copy.
void ShareMaterial(TouchSprite& sprite, engine::Material* material) {
  // Without a shared material the creature keeps the one its template gave it.
  if (material == nullptr) return;
  for (const auto* r : {&sprite.spriteBodyRef, &sprite.spriteFaceRef}) {
    if (engine::Renderer* renderer = r->Get()) renderer->SetSharedMaterial(material);
  }
}

}  // namespace

void BasementSpriteManager::Init() {
  AttachSubComponent(spriteTouchController);
  AttachSubComponent(spriteMusicController);
  // Outside play the two parts are attached but no creature is built.
  if (!engine::Application::isPlaying()) return;
  for (const auto* list : {&caveSingerAppearAnimationCurve, &caveSingerDisappearAnimationCurves,
                           &caveSingerAppearScaleAnimationCurves, &caveSingerAppearRotationAnimationCurves}) {
    if (list->empty()) engine::Debug::LogWarning("basement: a cave-singer curve list is empty; that motion is left out");
  }
  CreateCaveSingers();
  CreateGhosts();
  CreateDancers();
  // This comes after all three builders, so each creature has its parent, offsets and starting
  // values before Initialize runs.
  for (const auto& sprite : touchSprites) {
    if (TouchSprite* s = sprite.Get()) s->Initialize();
  }
  // From here on the notes come in a random order, but still each entry once per round of the
  // list.
  Utils::ShuffleArray(voiceNotes);
}

TouchSprite* BasementSpriteManager::Create(const engine::Template* from, const engine::Vector3& at,
                                           engine::Material* material) {
  if (from == nullptr) return nullptr;
  engine::GameObject* object = engine::Instantiate(from, at, engine::Quaternion::Identity());
  if (object == nullptr) return nullptr;
  TouchSprite* sprite = object->GetComponent<TouchSprite>();
  if (sprite == nullptr) {
    engine::Debug::LogWarning("basement: a creature template has no touch sprite");
    // The instance already exists at this point, so it has to be destroyed or it would stay in the
    // scene with nothing ticking it.
    engine::Object::Destroy(object);
    return nullptr;
  }
  ShareMaterial(*sprite, material);
  // The creature is listed before the caller casts it to its kind, so one of another kind is still
  // initialized and ticked, only without its builder's placement.
  touchSprites.emplace_back(sprite);
  return sprite;
}

void BasementSpriteManager::CreateCaveSingers() {
  for (const auto& handle : caveHoles) {
    CaveHole* hole = handle.Get();
    if (hole == nullptr) continue;
    engine::Transform* at = hole->Where();
    // The cast gives null both when Create made nothing and when the template holds another kind
    // of creature.
    auto* singer = dynamic_cast<TouchSpriteCave*>(
        Create(caveSingerTemplate.Get(), at->position(), spriteMusicController.caveElfMatInstance()));
    if (singer == nullptr) continue;
    // Parenting comes first so that the visible offset below is added in the hole's space and
    // follows the hole's own rotation.
    singer->transform()->SetParent(at, true);
    singer->transform()->SetLocalPosition(singer->transform()->localPosition() + hole->visibleTargetPosition);
    singer->hiddenPosition = hole->hiddenTargetPosition;
    singer->currentBodyVariationIndex = hole->startVariationIndex;
    caveHoleTouchSprites.emplace_back(singer);
  }
}

void BasementSpriteManager::CreateGhosts() {
  for (std::size_t k = 0; k < ghostSpawns.size(); ++k) {
    GhostSpawnPosition* spawn = ghostSpawns[k].Get();
    if (spawn == nullptr) continue;
    auto* ghost = dynamic_cast<TouchSpriteGhost*>(
        Create(ghostTemplate.Get(), spawn->Where()->position(), spriteMusicController.ghostMatInstance()));
    if (ghost == nullptr) continue;
    ghost->transform()->SetParent(transform(), true);
    ghost->flyStartTime = spawn->startingFlyTime;
    // With a step of 0.2 the third spawn gets 0.4. Skipped spawns count in k too, so a gap in the
    // list leaves a gap in the spacing.
    ghost->splineOffsetTime = ghostSplineTimeOffset * static_cast<float>(k);
    ghostTouchSprites.emplace_back(ghost);
  }
}

// Even dancers take the first kind at the path's depth, odd ones the second a little behind.
void BasementSpriteManager::CreateDancers() {
  FerrowSpline* path = foregroundSquaresSpawnSpline.Get();
  if (path == nullptr || foregroundSquareCount <= 0) return;
  for (int i = 0; i < foregroundSquareCount; ++i) {
    // Dividing by the count, not by one less, keeps the path's end free: eight dancers stand at 0,
    // 0.125 and so on up to 0.875, so on a closed path the last does not land on the first.
    const float t = static_cast<float>(i) / static_cast<float>(foregroundSquareCount);
    const bool even = i % 2 == 0;
    auto* dancer = dynamic_cast<TouchSpriteForegroundSquare*>(
        Create(even ? foregroundDancerTemplate.Get() : foregroundDancerTemplate02.Get(), path->GetPoint(t),
               even ? spriteMusicController.foregroundDancerMatInstance()
                    : spriteMusicController.foregroundDancerMatInstance02()));
    if (dancer == nullptr) continue;
    dancer->transform()->SetParent(transform(), true);
    dancer->splineOffsetTime = t;
    dancer->zOffset = even ? 0.0f : 0.1f;
  }
}

void BasementSpriteManager::Tick() {
  for (const auto& sprite : touchSprites) {
    // The handle is resolved each frame, so an entry that no longer leads to a creature is passed
    // over.
    if (TouchSprite* s = sprite.Get()) s->FrameUpdate();
  }
}

void BasementSpriteManager::AppearCaveSingers(bool appear) {
  // Logged only on the change from hidden to called; the singers themselves are told on each call.
  if (appear && !_caveSingersCalled) engine::Debug::Log("basement: the cave singers come out");
  _caveSingersCalled = appear;
  for (const auto& handle : caveHoleTouchSprites) {
    TouchSpriteCave* singer = handle.Get();
    if (singer == nullptr) continue;
    if (appear) singer->Appear();
    else singer->Disappear();
  }
}

// Each call to one of these getters moves its list on, so a caller that needs the same curve again
// must keep the pointer.
const engine::AnimationCurve* BasementSpriteManager::GetGhostFlyCurve() {
  return NextOf(ghostFlyAnimationCurves, _ghostFlyCurveIndex);
}
const engine::AnimationCurve* BasementSpriteManager::GetCaveSingerAppearCurve() {
  return NextOf(caveSingerAppearAnimationCurve, _caveSingerAppearCurveIndex);
}
const engine::AnimationCurve* BasementSpriteManager::GetCaveSingerDisappearCurve() {
  return NextOf(caveSingerDisappearAnimationCurves, _disappearAnimCurveIndex);
}
const engine::AnimationCurve* BasementSpriteManager::GetCaveSingerAppearScaleCurve() {
  return NextOf(caveSingerAppearScaleAnimationCurves, _caveSingerAppearScaleAnimCurveIndex);
}
const engine::AnimationCurve* BasementSpriteManager::GetCaveSingerAppearRotationCurve() {
  return NextOf(caveSingerAppearRotationAnimationCurves, _caveSingerAppearRotationAnimCurveIndex);
}
int BasementSpriteManager::GetCaveSingerVoiceNote() {
  const int* note = NextOf(voiceNotes, _caveSingerVoiceNoteIndex);
  // The default notes contain 0 as well, so the result does not tell an empty list from that note.
  return note != nullptr ? *note : 0;
}

const SpriteBodyVariation* BasementSpriteManager::GetCaveSingerBodyVariation(int i) const {
  if (caveSingerBodyVariations.empty()) return nullptr;
  const int n = static_cast<int>(caveSingerBodyVariations.size());
  // The remainder of a negative number is negative or zero, so n is added before the second
  // remainder: with three variations, -1 gives 2 and 4 gives 1.
  return &caveSingerBodyVariations[static_cast<std::size_t>(((i % n) + n) % n)];
}

}  // namespace zanthe
