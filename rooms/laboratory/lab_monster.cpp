/*
 * Runs the monster's looks and keeps it turned to the camera. LabMonster wires its parts together
 * in Init, after which a potion reaches them through separate calls. The renderer works on cached
 * copies of the materials and hands bones that belong to a head or arm shape to the transformer.
 * The transformer keeps one list of changed bones and one clock, and moves the whole list along
 * its curves until the clock runs out. Fur coverings take their shape index from the renderer and
 * their size and piece from the attachments.
 */
#include "rooms/laboratory/lab_monster.h"

#include <algorithm>
#include <cmath>
#include <regex>

#include "core/camera/camera_controller.h"
#include "core/game/game.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/seeded_random.h"
#include "engine/object/game_object.h"
#include "engine/render/camera.h"
#include "framework/util/animation_curve_extensions.h"
#include "rooms/laboratory/laboratory.h"

namespace zanthe {

using engine::Quaternion;
using engine::Vector3;

namespace {

// Depth first, children in order, the root itself left out.
void CollectMatching(engine::Transform* from, const std::regex& pattern, std::vector<engine::Transform*>& out) {
  for (int i = 0; i < from->childCount(); ++i) {
    engine::Transform* child = from->GetChild(i);
    // The search accepts a match anywhere in the name, so "Arm" also finds "LeftArmUpper"; a
    // pattern for one exact name needs anchors.
    if (std::regex_search(child->gameObject()->name(), pattern)) out.push_back(child);
    // The walk goes on below a match, so a bone and its own child can both be collected.
    CollectMatching(child, pattern, out);
  }
}

// With the default rounding mode 0.5 gives 0 and 1.5 gives 2.
int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

// ---- references

engine::Transform* LabMonsterReferences::MonsterPartToTransform(MonsterPartEnum part) const {
  // While headReference is empty, Head also falls back to the monster's own transform.
  if (part == MonsterPartEnum::Head && headReference) return headReference.Get();
  return trans.Get();
}

// ---- transformer

void LabMonsterTransformer::Setup() {
  // Measured once, so a curve replaced later keeps the old duration until Setup runs again.
  _transformationAnimationDuration = AnimationCurveExtensions::Duration(transformationCurve);
}

void LabMonsterTransformer::Tick() { Step(engine::Time::deltaTime()); }

void LabMonsterTransformer::Step(float dt) {
  // A negative time means that no animation is running.
  if (_transformationAnimationTime < 0.0f) return;
  _transformationAnimationTime += dt;
  // This curve is read at the elapsed time itself, while the scale curves below take a fraction of
  // the duration: 0.5 into a duration of 2 reads them at 0.25.
  const float p = transformationCurve.Evaluate(_transformationAnimationTime);
  const float normalised =
      _transformationAnimationDuration > 0.0f ? _transformationAnimationTime / _transformationAnimationDuration : 1.0f;
  const float sx = scaleNormalizedCurveX.length() > 0 ? scaleNormalizedCurveX.Evaluate(normalised) : 1.0f;
  const float sy = scaleNormalizedCurveY.length() > 0 ? scaleNormalizedCurveY.Evaluate(normalised) : 1.0f;
  for (AffectedTransform& affected : _affectedTransforms) affected.Animate(p, Vector3(sx, sy, sx));
  // Checked after the bones have moved, so the step that passes the end is still applied before
  // the clock stops.
  if (_transformationAnimationTime > _transformationAnimationDuration) _transformationAnimationTime = -1.0f;
}

// The clock is not reset; with the list empty, Step has nothing to move until new bones are added.
void LabMonsterTransformer::UndoModifications() {
  for (AffectedTransform& affected : _affectedTransforms) affected.Undo();
  _affectedTransforms.clear();
}

// Keeps one entry per bone, so a bone hit by several patterns gathers their changes in one place.
// The reference points into the vector and is good only until another entry is added.
AffectedTransform& LabMonsterTransformer::Affected(engine::Transform* bone) {
  for (AffectedTransform& affected : _affectedTransforms) {
    if (affected.transform.Get() == bone) return affected;
  }
  _affectedTransforms.emplace_back();
  _affectedTransforms.back().SetTransform(bone);
  return _affectedTransforms.back();
}

void LabMonsterTransformer::ApplyModification(const LabMixTransformModification& modification,
                                              engine::SeededRandom* /*rand*/) {
  engine::Transform* root = trans.Get();
  if (root == nullptr) return;
  for (const TransformModification& m : modification.transformModifications) {
    std::regex pattern;
    try {
      // A pattern that does not compile is logged and skipped; the remaining modifications still
      // apply.
      pattern = std::regex(m.transformRegExp);
    } catch (const std::regex_error&) {
      engine::Debug::LogError("LabMonsterTransformer: bad bone pattern \"" + m.transformRegExp + "\"");
      continue;
    }
    std::vector<engine::Transform*> bones;
    CollectMatching(root, pattern, bones);
    const Quaternion rotation = Quaternion::Euler(m.rotationModifier);
    // A scale of zero on all axes is read as "not set" and becomes one, as the bones would
    // otherwise shrink to nothing.
    const Vector3 scale = m.scaleModifier == Vector3() ? Vector3::One() : m.scaleModifier;
    for (engine::Transform* bone : bones) Affected(bone).ApplyTransformation(m.translationModifier, rotation, scale);
  }
  // The clock is shared, so this restarts the bones of the head and arm shapes too. Within one
  // potion they were added just before, and everything starts together.
  _transformationAnimationTime = 0.0f;
}

void LabMonsterTransformer::AnimateTransform(engine::Transform* transform, Vector3 translation, Quaternion rotation,
                                             Vector3 scale) {
  if (transform == nullptr) return;
  AffectedTransform& affected = Affected(transform);
  affected.ApplyTransformation(translation, rotation, scale);
  affected.combineScaleAddhitively = true;
  // Written at once rather than at the next Step. Affected comes first, so a new entry is bound to
  // the bone before its scale changes.
  transform->SetLocalScale(scale);
  _transformationAnimationTime = 0.0f;
}

// ---- renderer

LabMonsterRenderer& LabMonsterRenderer::operator=(const LabMonsterRenderer& other) {
  rendererGroupTransform = other.rendererGroupTransform;
  materialFilters = other.materialFilters;
  // The pointers to the current shapes are not copied, since they refer into the source's own
  // vectors. Assign before a shape is chosen on this object, because its own pointers refer into
  // the vectors replaced here.
  blendShapesInfo = other.blendShapesInfo;
  colorSetsInfo = other.colorSetsInfo;
  shadowColor = other.shadowColor;
  return *this;
}

void LabMonsterRenderer::Init() {
  MonsterRenderer<LabMonster>::Init();
}

void LabMonsterRenderer::Setup() {
  for (BlendShapeInfo& shape : blendShapesInfo.blendShapes) {
    for (BlendShapeInfo::RepositionableTransform& r : shape.reposisionableTransforms) {
      engine::Transform* source = r.repositionableTransform.Get();
      engine::Transform* target = r.targetTransform.Get();
      if (source == nullptr || target == nullptr) continue;
      engine::Transform* parent = target->parent();
      // Turns the source's world position into the space of the target's parent, ready to be used
      // as a local position. With an unturned, unscaled parent at (1,0,0), a source at (3,2,0)
      // gives (2,2,0). It is taken once, so later moves of the source have no effect.
      r.localPosition = parent != nullptr ? parent->InverseTransformPoint(source->position()) : source->position();
    }
  }
  colorSetsInfo.Setup(9, 16, 1);
  for (engine::Handle<engine::Renderer>& handle : _renderers) {
    engine::Renderer* r = handle.Get();
    // Renderers under this filter keep their shared material, so this step gives them no copy for
    // the colour and texture setters to change.
    if (r == nullptr || PassesFilter(r->sharedMaterial(), MonsterMaterilFilterEnum::IgnoreParameterSetting)) continue;
    // Working on a copy keeps the setters from changing the shared material for its other users.
    if (engine::Material* copy = _materialCache.Get(r->sharedMaterial())) r->SetSharedMaterial(copy);
  }
  RequestShadow();
}

void LabMonsterRenderer::RequestShadow() {
  const engine::Transform* own = trans.Get();
  _shadow = own != nullptr ? ShadowManager::DoShadowFor(own->gameObject(), Vector3::One(), 0.01f, ShadowShapeEnum::None)
                           : nullptr;
  // The handle goes with the raw shadow pointer: shadow() gives the pointer out only while the
  // manager exists.
  _shadowOwner = _shadow != nullptr ? ShadowManager::Instance() : nullptr;
  if (_shadow == nullptr) return;
  const Laboratory* lab = Laboratory::Current();
  if (const engine::Transform* floor = lab != nullptr ? lab->floorLevelPivotTransform.Get() : nullptr) {
    // Ties the shadow to the height of the laboratory floor; without a laboratory or a floor pivot
    // this step is left out.
    _shadow->LockShadowPlane(floor->position().y, false);
  }
  _shadow->SetMaterial(shadowColor.Get());
  std::vector<engine::Renderer*> followed;
  for (const engine::Handle<engine::Renderer>& r : _renderers) {
    if (r) followed.push_back(r.Get());
  }
  _shadow->FollowRendererBounds(followed);
}

void LabMonsterRenderer::Tick() {
  const float time = engine::Time::time();
  _materialCache.ForEachMaterial([time](engine::Material* m) {
    if (!m->HasProperty("_PanTime")) return;
    const float speed = m->HasProperty("_pannerSpeed") ? m->GetFloat(engine::Shader::PropertyToID("_pannerSpeed")) : 0.0f;
    // The value wraps at 1. At time 50 with speed 0.5, 50 / 20 * 0.5 = 1.25 becomes 0.25; a
    // material without a speed stays at 0.
    m->SetFloat("_PanTime", std::fmod(time / 20.0f * speed, 1.0f));
  });
}

void LabMonsterRenderer::LateTick() {
  // Repeated each late tick, so a target moved since the last placement goes back to its spot.
  if (_currentBlendShapeInfo != nullptr) PlaceRepositionables();
}

void LabMonsterRenderer::Unsetup() { _materialCache.Destroy(); }

bool LabMonsterRenderer::PassesFilter(const engine::Material* material, MonsterMaterilFilterEnum filter) const {
  if (material == nullptr) return false;
  for (const MonsterMaterialFilter& f : materialFilters) {
    if (f.filter != filter) continue;
    for (const engine::Handle<engine::Material>& listed : f.sharedMaterials) {
      // Shaders are compared, not materials, so the copies made in Setup still pass. Another
      // material with the same shader passes too.
      if (listed.Get() != nullptr && listed->shader() == material->shader()) return true;
    }
  }
  return false;
}

// The filter looks at the material a renderer has now. For a later call to replace it again, the
// new material's shader must also be listed under that filter.
void LabMonsterRenderer::SetMaterial(engine::Material* material, MonsterMaterilFilterEnum filter) {
  if (material == nullptr) return;
  for (engine::Handle<engine::Renderer>& handle : _renderers) {
    engine::Renderer* r = handle.Get();
    if (r == nullptr || !PassesFilter(r->sharedMaterial(), filter)) continue;
    r->SetSharedMaterial(_materialCache.Get(material));
  }
}

void LabMonsterRenderer::SetColorSet(int value) {
  // Kept at most 15 (the renderer's own table has 16); the materials get the value given.
  colorSet = std::min(value, 15);
  _materialCache.ForEachMaterial([value](engine::Material* m) { m->SetInt("_colorSet", value); });
}

void LabMonsterRenderer::SetMainTex(engine::Texture* texture) {
  mainTexture = texture;
  _materialCache.ForEachMaterial([texture](engine::Material* m) { m->SetTexture("_MainTex", texture); });
}

void LabMonsterRenderer::SetRimColor(const engine::Color& color) {
  rimColor = color;
  _materialCache.ForEachMaterial([color](engine::Material* m) { m->SetColor("_rimColor", color); });
}

const std::vector<engine::Color>* LabMonsterRenderer::GetColorSet() const {
  // SetColorSet has no lower limit, so a negative set ends here as null, as does one beyond the
  // table.
  if (colorSet < 0 || colorSet >= static_cast<int>(colorSetsInfo.colorSets.size())) return nullptr;
  return &colorSetsInfo.colorSets[static_cast<std::size_t>(colorSet)].colors;
}

void LabMonsterRenderer::AnimateShapeTransform(engine::Transform* transform) {
  if (transform == nullptr) return;
  LabMonster* owner = monster.Get();
  if (owner == nullptr || owner->monsterTransformer == nullptr) return;
  // No shift, no turn and a scale of one: choosing a shape brings its bone to full scale.
  owner->monsterTransformer->AnimateTransform(transform, Vector3(), Quaternion::Identity(), Vector3::One());
}

// Needs a current head shape; both callers check for one first.
void LabMonsterRenderer::PlaceRepositionables() const {
  for (const BlendShapeInfo::RepositionableTransform& r : _currentBlendShapeInfo->reposisionableTransforms) {
    if (engine::Transform* target = r.targetTransform.Get()) target->SetLocalPosition(r.localPosition);
  }
}

// Takes the first entry of the given kind. It also empties the arm list, so arm shapes have to be
// set afterwards. If no entry fits, the furs keep their index and LateTick stops placing targets.
void LabMonsterRenderer::SetBlendShape(LabMonsterBlendShapeEnum kind) {
  blendShape = kind;
  _currentArmBlendShapesInfo.clear();
  _currentBlendShapeInfo = nullptr;
  for (const BlendShapeInfo& shape : blendShapesInfo.blendShapes) {
    if (shape.blendShapeEnum == kind) {
      _currentBlendShapeInfo = &shape;
      break;
    }
  }
  if (_currentBlendShapeInfo == nullptr) return;
  LabMonster* owner = monster.Get();
  if (owner != nullptr && owner->monsterAttachments != nullptr) {
    owner->monsterAttachments->SetFurBlendShape(_currentBlendShapeInfo->blendShapeIndex);
  }
  AnimateShapeTransform(_currentBlendShapeInfo->blendShapeTransform.Get());
  // Placed now as well, so the targets are right before the next LateTick.
  PlaceRepositionables();
}

void LabMonsterRenderer::SetArmBlendShapes(std::int32_t mask) {
  armShapes = mask;
  _currentArmBlendShapesInfo.clear();
  // Each flag in the mask adds at most one arm, the first entry that carries it; a mask of 0
  // leaves the list empty.
  for (LabMonsterArmBlendShapeEnum flag : {LabMonsterArmBlendShapeEnum::LeftArmBig, LabMonsterArmBlendShapeEnum::RightArmBig}) {
    if ((mask & static_cast<std::int32_t>(flag)) == 0) continue;
    for (const ArmBlendShapeInfo& arm : blendShapesInfo.armBlendShapes) {
      if (arm.blendShapeEnum != flag) continue;
      _currentArmBlendShapesInfo.push_back(&arm);
      AnimateShapeTransform(arm.blendShapeTransform.Get());
      break;
    }
  }
}

// ---- attachments

void LabMonsterAttachments::Setup() {
  // Emptied first, so that a second Setup does not list a covering twice.
  _furs.clear();
  if (engine::Transform* own = trans.Get()) {
    for (MonsterFurCovering* fur : own->gameObject()->GetComponentsInChildren<MonsterFurCovering>(false)) {
      _furs.emplace_back(fur);
    }
  }
}

void LabMonsterAttachments::SetFurModification(const LabMixAttachmentsModification& modification,
                                               engine::SeededRandom* rand) {
  const float strength = modification.furModificationStrength;
  // Without a fur change both values become 0 and the coverings are still rebuilt, so the previous
  // potion's settings do not stay.
  const float scale = modification.applyFurModification ? modification.furScale.value(rand, strength) : 0.0f;
  const int index = modification.applyFurModification ? RoundHalfEven(modification.furMeshIndex.value(rand, strength)) : 0;
  for (engine::Handle<MonsterFurCovering>& handle : _furs) {
    MonsterFurCovering* fur = handle.Get();
    if (fur == nullptr) continue;
    fur->accessoryScale = scale;
    // The upper limit is the number of accessories itself: with three of them, 7 becomes 3 and -2
    // becomes 0.
    fur->currentAccessory = std::clamp(index, 0, static_cast<int>(fur->accessories.size()));
    fur->Furify();
  }
}

// Only stores the index; the Furify call in SetFurModification comes later.
void LabMonsterAttachments::SetFurBlendShape(int blendShapeIndex) {
  for (engine::Handle<MonsterFurCovering>& handle : _furs) {
    if (MonsterFurCovering* fur = handle.Get()) fur->blendShapeIndex = blendShapeIndex;
  }
}

// ---- the monster

void LabMonster::Init() {
  // The public pointers refer to members of this object, so nobody else may delete them. They are
  // null until Init has run.
  monsterReferences = &references_;
  AddSubComponent(monsterReferences);
  monsterRenderer = &renderer_;
  AddSubComponent(monsterRenderer);
  monsterTransformer = &transformer_;
  AddSubComponent(monsterTransformer);
  monsterAnimator = &animator_;
  AddSubComponent(monsterAnimator);
  monsterAttachments = &attachments_;
  AddSubComponent(monsterAttachments);
  monsterMover = &mover_;
  AddSubComponent(monsterMover);
  monsterLookAt = &lookAt_;
  AddSubComponent(monsterLookAt);
  InitSubComponent(monsterToucher);
}

void LabMonster::Setup() {
  Game* game = Game::Instance();
  Room* room = game != nullptr ? game->laboratoryRoom<Room>() : nullptr;
  CameraController* cameras = room != nullptr ? room->cameraController.Get() : nullptr;
  // The main camera stands in only when the room has no camera controller. A controller without a
  // camera leaves the handle empty, and Tick then does not turn the monster.
  _camera = cameras != nullptr ? cameras->mainCamera.Get() : engine::Camera::main();
}

void LabMonster::Tick() {
  engine::Camera* camera = _camera.Get();
  if (camera == nullptr) return;
  engine::Transform* own = trans.Get();
  Vector3 toCamera = camera->transform()->position() - own->position();
  // Without the height the monster turns about the vertical axis only: a camera offset of (3,5,4)
  // becomes (3,0,4).
  toCamera.y = 0.0f;
  // A camera straight above leaves no direction to look in, so the last rotation stays.
  if (toCamera.SqrMagnitude() > 0.0f) own->SetRotation(Quaternion::LookRotation(toCamera, Vector3::Up()));
}

}  // namespace zanthe
