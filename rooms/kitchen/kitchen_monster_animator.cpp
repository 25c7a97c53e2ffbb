/*
 * Runs a monster's face as a state machine made of coroutines. The suction, pull and grab slots
 * set flags and request a state, while Tick bobs the face, samples spin, squeeze and singing into
 * flags and requests the matching states. Requests pass through Switch or go straight to
 * StartState, which stops the running routine and starts the next. The routines poll the flags
 * frame by frame and end by starting another state, usually Idle. Setup must come first with a
 * monster set, because it looks up the node's helpers, creates the face and records the rest pose.
 */
#include "rooms/kitchen/kitchen_monster_animator.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/base/regex.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/mesh_filter.h"
#include "engine/scene/instantiate.h"
#include "framework/util/transform_extensions.h"
#include "kits/audio/audio_hub.h"
#include "kits/audio/audio_manager.h"
#include "rooms/kitchen/kitchen_audio_hubs.h"
#include "rooms/kitchen/kitchen_monster_drag.h"
#include "rooms/kitchen/kitchen_monster_look_at.h"
#include "rooms/kitchen/kitchen_monster_renderer.h"
#include "rooms/kitchen/kitchen_monster_voice.h"
#include "rooms/kitchen/kitchen_all.h"
#include "rooms/kitchen/kitchen_node_monster.h"
#include "rooms/kitchen/kitchen_node_monster_manager.h"
#include "rooms/kitchen/kitchen_rooms.h"

namespace zanthe {

namespace {

constexpr float kFade = 0.12f;
// A spin starts above 40 but lasts until the speed is down to 5, so a speed hovering near one
// limit does not flip the face back and forth. kDetectTime is in seconds and serves squeezes as
// well.
constexpr float kSpinStart = 40.0f, kSpinKeep = 5.0f, kDetectTime = 0.2f;
constexpr float kSqueezeReach = 0.35f;
constexpr float kCullDepth = -0.004f;

// One row of clip names per personality. SetPersonalityClips uses the personality's numeric value
// as the row index, so the rows must keep the enum's order.
struct PersonalityClips {
  const char* idle;
  const char* alt1;
  const char* alt2;
  const char* bigMonster;
};

// By NodePersonality: Normal, Sad, SuperHappy, Thoughtful, Sleepy.
constexpr std::array<PersonalityClips, 5> kPersonalities{{
    {"idle_awake_loop", "reaction_poke", "reaction_hit_ground", "idle_asleep_loop"},
    {"idle_sad_loop", "reaction_scared", "reaction_sad", "idle_asleep_loop"},
    {"idle_happy_loop", "reaction_happy_open", "reaction_happy_grin", "idle_sleepy_loop"},
    {"idle_thoughtful_loop", "reaction_scared", "reaction_sad", "idle_asleep_loop"},
    {"idle_sob_loop", "reaction_poke", "reaction_hit_ground", "idle_asleep_loop"},
}};

// A pattern that does not compile gives null, the same as a search without a match, so callers
// have a single case to check.
engine::Transform* FindMatching(engine::Transform& root, std::string_view pattern) {
  const std::optional<engine::Regex> expression = engine::CompileRegex(pattern);
  return expression ? TransformExtensions::FindMatchingRecursively(root, &*expression, true) : nullptr;
}

// Indexed by the enum's value without a range check: a new state needs its name at the same
// position here.
const char* StateName(BlobFaceState s) {
  static constexpr std::array<const char*, 10> kNames{"None",     "Idle",     "Hit",      "Drag",    "Suction",
                                                      "Pulling",  "Spinning", "Squeezed", "Grabbed", "Singing"};
  return kNames[static_cast<std::size_t>(s)];
}

}  // namespace

void KitchenMonsterAnimator::Setup() {
  state = BlobFaceState::None;
  KitchenNodeMonster* node = monster.Get();
  // Without a monster the state stays None, and Tick and StartState also return early.
  if (node == nullptr) return;
  _nodeManager = node->nodeManager();
  _dragger = node->dragger;
  _voice = node->voice;
  KitchenAudioHub* bank = AudioHub::kitchen.Get();
  // Stays null when there is no sound bank or no voice; HitAnimation then picks its clip without
  // playing a sound.
  _voiceType = bank != nullptr && _voice != nullptr ? bank->GetVoiceOfType(_voice->voiceType) : nullptr;
  ApplyNewFace(faceTemplate.Get());
  if (engine::Transform* pivot = facePivot.Get()) {
    // This is the rest pose: SetBobbing adds its offsets to it, and OnSuctionEnd puts the pivot
    // back at this position.
    _originalLocalPosition = pivot->localPosition();
    _originalLocalRotation = pivot->localRotation();
  }
  ++_nodeIndex;
  SetPersonalityClips();
  _contactFilter = engine::ContactFilter2D{};
  // The filter serves only the upward cast in DetectSqueeze. The layer mask is added when a touch
  // controller exists; otherwise just the depth range is set.
  _contactFilter.SetDepth(-2.0f, 0.5f);
  if (Kitchen* kitchen = Kitchen::Current(); kitchen != nullptr && kitchen->touchController) {
    _contactFilter.SetLayerMask(kitchen->touchController->draggableLayerMask.value);
  }
}

void KitchenMonsterAnimator::SetPersonalityClips() {
  const KitchenNodeMonster* node = monster.Get();
  const auto index = static_cast<std::size_t>(node->nodePersonality);
  // A personality outside the table falls back to the first row instead of reading past the end.
  const PersonalityClips& p = kPersonalities[index < kPersonalities.size() ? index : 0];
  _idleAnimation = _dragAnimation = p.idle;
  _idle1Animation = p.alt1;
  _idle2Animation = p.alt2;
  _idleSleepAnimation = p.bigMonster;
  // Comes after the table values because it replaces two of them. The alternates and the sleeping
  // clip still come from the personality row.
  if (node->hasLineEyes) _idleAnimation = _dragAnimation = _hasLineEyesLoop;
}

// Creates the face under the pivot, prepares its parts and enters Idle. It changes nothing when
// the template or pivot is missing. The monster must be set, since the mouth check and SetUpEyes
// read from it.
void KitchenMonsterAnimator::ApplyNewFace(engine::Template* face) {
  engine::Transform* pivot = facePivot.Get();
  if (face == nullptr || pivot == nullptr) return;
  engine::GameObject* instance = engine::Instantiate(face, pivot);
  if (instance == nullptr) return;
  _blobFace = instance;
  engine::Transform& root = *instance->transform();
  root.SetLocalPosition(engine::Vector3::Zero());
  _blobFaceAnimation = instance->GetComponentInChildren<engine::Animation>();
  if (engine::AnimationState* s = _blobFaceAnimation ? _blobFaceAnimation->GetState(_suckedInAnimation) : nullptr) {
    // At four times the speed the clip takes a quarter of its length, which suits the last stretch
    // of a suction, where SuctionState starts it.
    s->SetSpeed(4.0f);
  }
  // Goes before SetUpEyes, which can swap the pupils' materials; the exclusion by material is thus
  // judged on the materials the template came with.
  FindCulledRenderers(root);
  SetUpEyes(root);
  const KitchenNodeMonster* node = monster.Get();
  if (node->isMouthless) {
    if (engine::Transform* mouth = FindMatching(root, "mouth_GRP")) mouth->gameObject()->SetActive(false);
  }
  StartState(BlobFaceState::Idle);
}

// Lists the pieces that CullPieces may switch off. Eye whites and pieces with the always-render
// material are left out, so culling does not touch them. Records start as enabled, so the first
// pass acts only on pieces that are already behind the body.
void KitchenMonsterAnimator::FindCulledRenderers(engine::Transform& face) {
  _culledRenderers.clear();
  for (engine::Renderer* r : face.gameObject()->GetComponentsInChildren<engine::Renderer>(true)) {
    if (alwaysRenderMaterial && r->sharedMaterial() == alwaysRenderMaterial.Get()) continue;
    if (r->gameObject()->name().find("eye_white") != std::string::npos) continue;
    _culledRenderers.push_back({r, r->transform(), true});
  }
}

void KitchenMonsterAnimator::SetUpEyes(engine::Transform& face) {
  KitchenNodeMonster* node = monster.Get();
  engine::Transform* lWhite = TransformExtensions::FindRecursively(face, "l_eye_white_GEO", true);
  engine::Transform* lPupil = TransformExtensions::FindRecursively(face, "l_eye_pupilOpen_GEO", true);
  engine::Transform* rWhite = TransformExtensions::FindRecursively(face, "r_eye_white_GEO", true);
  engine::Transform* rPupil = TransformExtensions::FindRecursively(face, "r_eye_pupilOpen_GEO", true);
  if (node->lookAt != nullptr) {
    node->lookAt->RegisterEye(lWhite, lPupil);
    node->lookAt->RegisterEye(rWhite, rPupil);
  }
  // A one-eyed face hides the right eye's group and shifts the left one by 0.5 and 0.1. LateTick
  // writes the shifted position again each frame, so the offset holds even if something else moves
  // the group in between.
  if (node->isOneEyed && rPupil != nullptr && lPupil != nullptr) {
    if (engine::Transform* rGroup = rPupil->parent()) rGroup->gameObject()->SetActive(false);
    if (engine::Transform* lGroup = lPupil->parent()) {
      _eyeTransformToOffset = lGroup;
      _eyeOriginalLocalPosition = lGroup->localPosition() + engine::Vector3(0.5f, 0.1f, 0.0f);
      lGroup->SetLocalPosition(_eyeOriginalLocalPosition);
    }
  }
  if (!node->hasLineEyes) return;
  const std::pair<engine::Transform*, const char*> closed[] = {{lPupil, "l_eye_pupilClosed_GEO"},
                                                                {rPupil, "r_eye_pupilClosed_GEO"}};
  // Line eyes keep the open pupils' objects, which the look-at code was given above, and only
  // dress them in the closed pupils' mesh and material. If either object of a pair is missing,
  // that eye stays as it was.
  for (const auto& [open, pattern] : closed) {
    engine::Transform* shut = FindMatching(face, pattern);
    if (open == nullptr || shut == nullptr) continue;
    auto* toFilter = open->gameObject()->GetComponent<engine::MeshFilter>();
    auto* fromFilter = shut->gameObject()->GetComponent<engine::MeshFilter>();
    if (toFilter != nullptr && fromFilter != nullptr) toFilter->SetSharedMesh(fromFilter->sharedMesh());
    auto* toRenderer = open->gameObject()->GetComponent<engine::Renderer>();
    auto* fromRenderer = shut->gameObject()->GetComponent<engine::Renderer>();
    if (toRenderer != nullptr && fromRenderer != nullptr) toRenderer->SetSharedMaterial(fromRenderer->sharedMaterial());
  }
}

void KitchenMonsterAnimator::OnShapeChange() {
  // Takes the pivot's present position as the new rest position, so the pivot must already have
  // been moved to fit the new shape. The rest rotation is kept.
  if (const engine::Transform* pivot = facePivot.Get()) _originalLocalPosition = pivot->localPosition();
}

// Null until ApplyNewFace has made an instance, and again once that instance is gone.
engine::Transform* KitchenMonsterAnimator::GetFaceTransform() const {
  const engine::GameObject* face = _blobFace.Get();
  return face != nullptr ? face->transform() : nullptr;
}

void KitchenMonsterAnimator::Tick() {
  KitchenNodeMonster* node = monster.Get();
  if (node == nullptr) return;
  // Comes before the big-monster exit, so pieces are still culled there while bobbing, detection
  // and the state requests below stop.
  if (node->nodeRenderer != nullptr && node->nodeRenderer->IsVisible()) CullPieces();
  if (_isInBigMonster) return;
  // During suction OnSuctionUpdate moves the pivot; bobbing would put it back near the rest
  // position every frame.
  if (!_isSuctioned) SetBobbing(1.0f);
  if (node->gameObject()->activeInHierarchy() && state != BlobFaceState::Drag) {
    if (_isSpinning) {
      // Spin outranks squeeze, and squeeze outranks singing. A squeeze starts only from Idle, and
      // a dragged face takes none of the three, so DragState is not interrupted from here.
      Spin();
    } else if (state == BlobFaceState::Idle && _isSqueezed) {
      Squeeze();
    } else if (_isSinging) {
      Sing();
    }
  }
  // Detection follows the requests above, so a flag raised now leads to a state on the next Tick.
  DetectSpin();
  DetectSqueeze();
  const KitchenNodeMonsterManager* manager = _nodeManager.Get();
  const float singing = manager != nullptr ? manager->GetNormalizedSingingTime() : -1.0f;
  // A time outside 0 to 1, such as the -1 used without a manager, means no singing. Mouthless
  // faces do not join in.
  _isSinging = !node->isMouthless && singing >= 0.0f && singing <= 1.0f;
}

// Pieces a clip moves behind the body are hidden; the state is left alone while the node is
// not seen at all.
void KitchenMonsterAnimator::CullPieces() {
  for (CulledRenderer& record : _culledRenderers) {
    engine::Renderer* r = record.renderer.Get();
    const engine::Transform* t = record.transform.Get();
    if (r == nullptr || t == nullptr) continue;
    // A piece at depth 0 is shown and one at -0.01 is hidden. The renderer is touched only when
    // this result changes.
    const bool visible = t->localPosition().z > kCullDepth;
    if (visible == record.enabled) continue;
    r->SetEnabled(visible);
    record.enabled = visible;
  }
}

void KitchenMonsterAnimator::DetectSpin() {
  // A missing body counts as speed 0, which ends a spin.
  const engine::Rigidbody2D* body = monster->rigidbody();
  const float w = body != nullptr ? std::fabs(body->angularVelocity()) : 0.0f;
  // Read before the flag can change below. A speed of 30 cannot start a spin, but it keeps a
  // running one alive.
  const float threshold = _isSpinning ? kSpinKeep : kSpinStart;
  if (!_isSpinning) {
    _spinningTime += engine::Time::deltaTime();
    if (_spinningTime > kDetectTime) _isSpinning = true;
  }
  // One frame at or below the limit clears the timer, so the speed has to stay above 40 without a
  // break for more than 0.2 s to start a spin.
  if (w <= threshold) {
    _spinningTime = 0.0f;
    _isSpinning = false;
  }
}

void KitchenMonsterAnimator::DetectSqueeze() {
  engine::Collider2D* collider = monster->collider();
  // Casts the collider a short way straight up in world space. One result slot is enough, as only
  // the presence of a hit matters.
  const int hits = collider != nullptr ? collider->Raycast({0.0f, 1.0f}, _contactFilter, _results, kSqueezeReach) : 0;
  // Losing contact ends the squeeze at once, while starting one takes time. Suction also clears
  // it, so contact during suction does not count towards a squeeze.
  if (hits == 0 || state == BlobFaceState::Suction) {
    _squeezedTime = 0.0f;
    _isSqueezed = false;
    return;
  }
  // With frames of 0.06 s, the timer reaches 0.18 on the third frame and 0.24 on the fourth, which
  // is when the squeeze begins.
  _squeezedTime += engine::Time::deltaTime();
  _isSqueezed = _squeezedTime > kDetectTime;
}

void KitchenMonsterAnimator::LateTick() {
  if (engine::Transform* eyes = _eyeTransformToOffset.Get()) eyes->SetLocalPosition(_eyeOriginalLocalPosition);
}

// Every face reads the same shared counter, so all faces bob with one offset at a time.
void KitchenMonsterAnimator::SetBobbing(float factor) {
  // Places the pivot at its rest pose plus the two curve values, scaled by the factor. A factor of
  // 0 restores the rest pose exactly, which Reset uses for the big monster because Tick no longer
  // bobs there.
  engine::Transform* pivot = facePivot.Get();
  const KitchenNodeMonsterManager* manager = _nodeManager.Get();
  if (pivot == nullptr || manager == nullptr) return;
  const float now = engine::Time::time();
  const float a = manager->faceRotationBobbingCurve.Evaluate(now);
  pivot->SetLocalRotation(_originalLocalRotation * engine::Quaternion::Euler(0.0f, 0.0f, a * factor));
  // The counter only shifts the time: a count of 6 gives 6 % 4 = 2, so the curve is read 0.05 s
  // ahead.
  const float b = manager->faceOffsetBobbingCurve.Evaluate(now + static_cast<float>(_nodeIndex % 4) * 0.25f * 0.1f) * factor;
  const engine::Transform* parent = pivot->parent();
  // World up is converted to the parent's space, so the face bobs vertically on screen even when
  // the node has rolled over.
  const engine::Vector3 upInParent = parent != nullptr ? parent->InverseTransformDirection(engine::Vector3::Up())
                                                       : engine::Vector3::Up();
  pivot->SetLocalPosition(_originalLocalPosition + upInParent * b);
}

// Picks one of two hit clips at even odds and, on the first hit, plays the voice. The flag is set
// even if no sound could be played, and stays set until AllowTalking, a suction start or Reset
// clears it.
std::string KitchenMonsterAnimator::HitAnimation() {
  if (!_thisOneTalkedEnough) {
    if (_voiceType != nullptr && AudioManager::PlayEffect(_voiceType->SlimeVoiceRandom.Get(), 0.0f, 1.0f)) {
      engine::Debug::Log("kitchen: " + monster->gameObject()->name() + " cries out in its voice");
    }
    _thisOneTalkedEnough = true;
  }
  return engine::Random::value() < 0.5f ? _hit2Animation : _hitAnimation;
}

// Freezes the face on one pose of a clip: speed 0 holds it at the given time. The running face
// state is not stopped, so its next crossfade can still replace the pose.
void KitchenMonsterAnimator::ForcePlayAnimationAtTime(const std::string& animation, float time) {
  engine::Animation* a = _blobFaceAnimation.Get();
  if (a == nullptr) return;
  a->Stop();
  a->Play(animation);
  if (engine::AnimationState* s = a->GetState(animation)) {
    s->SetTime(time);
    s->SetSpeed(0.0f);
  }
}

// ---- state switches ----

bool KitchenMonsterAnimator::Switch(BlobFaceState to, std::initializer_list<BlobFaceState> blockedBy) {
  // The wrappers below list their own state as blocking, so calling one every frame, as Tick does
  // with Spin, does not restart its clip. False means the request was refused and nothing changed.
  for (BlobFaceState b : blockedBy) {
    if (state == b) return false;
  }
  StartState(to);
  return true;
}

void KitchenMonsterAnimator::Hit() { Switch(BlobFaceState::Hit, {BlobFaceState::Hit}); }
void KitchenMonsterAnimator::Suck() { Switch(BlobFaceState::Suction, {BlobFaceState::Suction}); }
void KitchenMonsterAnimator::Pull() { Switch(BlobFaceState::Pulling, {BlobFaceState::Pulling}); }
void KitchenMonsterAnimator::Grab() { Switch(BlobFaceState::Grabbed, {BlobFaceState::Grabbed}); }
// Suction blocks spins and squeezes, so a monster that tumbles on its way into the nozzle keeps
// its suction face.
void KitchenMonsterAnimator::Spin() { Switch(BlobFaceState::Spinning, {BlobFaceState::Suction, BlobFaceState::Spinning}); }
void KitchenMonsterAnimator::Squeeze() { Switch(BlobFaceState::Squeezed, {BlobFaceState::Suction, BlobFaceState::Squeezed}); }
void KitchenMonsterAnimator::Sing() { Switch(BlobFaceState::Singing, {BlobFaceState::Singing}); }

// The only place that replaces the running routine. It ignores the blocking rules of Switch and
// can restart the current state. The state field is written by the new routine's first statement,
// not here.
void KitchenMonsterAnimator::StartState(BlobFaceState s) {
  KitchenNodeMonster* node = monster.Get();
  if (node == nullptr) return;
  if (_stateRoutine) node->StopRoutine(_stateRoutine);
  _stateRoutine = {};
  if (s != BlobFaceState::Idle) {
    engine::Debug::Log("kitchen: " + node->gameObject()->name() + " face " + StateName(s));
  }
  _stateRoutine = node->StartRoutine(StateRoutine(s), "BlobFaceState");
}

engine::Routine KitchenMonsterAnimator::StateRoutine(BlobFaceState s) {
  switch (s) {
    case BlobFaceState::Hit: return HitState();
    case BlobFaceState::Drag: return DragState();
    case BlobFaceState::Suction: return SuctionState();
    case BlobFaceState::Pulling: return PullingState();
    case BlobFaceState::Spinning: return SpinningState();
    case BlobFaceState::Squeezed: return SqueezedState();
    case BlobFaceState::Grabbed: return GrabbedState();
    case BlobFaceState::Singing: return SingingState();
    // None has no routine of its own and is treated as Idle.
    default: return IdleState();
  }
}

// ---- clip helpers ----

void KitchenMonsterAnimator::CrossFade(const std::string& clip, float fade) {
  if (engine::Animation* a = _blobFaceAnimation.Get()) a->CrossFade(clip, fade);
}

bool KitchenMonsterAnimator::IsPlaying(const std::string& clip) const {
  const engine::Animation* a = _blobFaceAnimation.Get();
  return a != nullptr && a->IsPlaying(clip);
}

// A missing animation or clip reads as 0, so waits for a clip to pass 0.9 or 0.99 are not met by a
// clip that does not exist.
float KitchenMonsterAnimator::NormalizedTime(const std::string& clip) const {
  engine::Animation* a = _blobFaceAnimation.Get();
  const engine::AnimationState* s = a != nullptr ? a->GetState(clip) : nullptr;
  return s != nullptr ? s->normalizedTime() : 0.0f;
}

// Every reaction holds as long as the falling clip, whichever clip it started.
engine::Routine KitchenMonsterAnimator::PlayAndWait(std::string animationName, float crossFade) {
  engine::Animation* a = _blobFaceAnimation.Get();
  float wait = 0.0f;
  if (a != nullptr) {
    // Rewinding makes a repeated reaction start from its first frame instead of where the clip
    // last stood.
    a->Rewind(animationName);
    if (crossFade == 0.0f) {
      a->Play(animationName);
    } else {
      a->CrossFade(animationName, crossFade);
    }
    // Without an animation or a falling clip the wait stays 0, so the calling state moves on
    // without a hold.
    if (const engine::AnimationState* lift = a->GetState(_liftAnimation)) wait = lift->length();
  }
  co_await engine::WaitForSeconds(wait);
}

// ---- state routines ----

engine::Routine KitchenMonsterAnimator::IdleState() {
  state = BlobFaceState::Idle;
  std::string idle = IdleAnimation();
  // Remembers which idle clip was chosen, so the loop can notice when Reset moves the node into or
  // out of the big monster.
  bool inBigMonster = _isInBigMonster;
  if (engine::Animation* a = _blobFaceAnimation.Get()) a->Rewind(idle);
  CrossFade(idle, kFade);
  float t = 0.0f, limit = 0.0f;
  for (;;) {
    co_await engine::WaitForEndOfFrame();
    if (_dragger != nullptr && _dragger->IsDragging()) {
      // This is where a drag enters the state machine. The routine must return right away, because
      // the new state already owns the face.
      StartState(BlobFaceState::Drag);
      co_return;
    }
    if (_isInBigMonster != inBigMonster) {
      inBigMonster = _isInBigMonster;
      idle = IdleAnimation();
    }
    t += engine::Time::deltaTime();
    // The limit starts at 0, so the first alternate comes as soon as time has passed; later ones
    // follow after 2 to 10 s. No alternates play in the big monster.
    if (!_isInBigMonster && t > limit) {
      limit = engine::Random::Range(2.0f, 10.0f);
      t = 0.0f;
      _currentIdleAlt = engine::Random::Range(0, 2) == 0 ? _idle1Animation : _idle2Animation;
      CrossFade(_currentIdleAlt, kFade);
    } else if (!IsPlaying(idle) && (_isInBigMonster || NormalizedTime(_currentIdleAlt) > 0.99f)) {
      if (engine::Animation* a = _blobFaceAnimation.Get(); a != nullptr && a->GetState(idle) != nullptr) {
        // Returning to the loop at a random point keeps faces with the same idle clip from moving
        // in step.
        a->GetState(idle)->SetNormalizedTime(engine::Random::value());
      }
      CrossFade(idle, kFade);
    }
  }
}

engine::Routine KitchenMonsterAnimator::HitState() {
  state = BlobFaceState::Hit;
  co_await PlayAndWait(HitAnimation(), kFade);
  StartState(BlobFaceState::Idle);
}

engine::Routine KitchenMonsterAnimator::DragState() {
  state = BlobFaceState::Drag;
  if (_voice != nullptr) _voice->PickedUp();
  co_await PlayAndWait(_liftAnimation, kFade);
  // The monster may have been let go during the lift clip, in which case the dragging loop is
  // skipped.
  if (_dragger == nullptr || !_dragger->IsDragging()) {
    StartState(BlobFaceState::Idle);
    co_return;
  }
  CrossFade(_dragAnimation, 0.2f);
  while (_dragger->IsDragging()) {
    co_await engine::WaitForEndOfFrame();
    const engine::Rigidbody2D* body = monster->rigidbody();
    const float speed = body != nullptr ? body->velocity().Magnitude() : 0.0f;
    // A fast move, say at speed 12, brings the poke clip. It plays to 90% before the drag clip
    // returns, so brief speed changes do not make the face flicker.
    if (IsPlaying(_dragAnimation) && speed > 10.0f) {
      CrossFade(_pokeAnimation, 0.1f);
    } else if (!IsPlaying(_dragAnimation) && NormalizedTime(_pokeAnimation) > 0.9f) {
      CrossFade(_dragAnimation, 0.1f);
    }
  }
  StartState(BlobFaceState::Idle);
}

engine::Routine KitchenMonsterAnimator::SuctionState() {
  state = BlobFaceState::Suction;
  CrossFade(_suckedLoopAnimation, 0.2f);
  float last = _suctionNormalizedTime;
  while (_isSuctioned) {
    co_await engine::WaitForEndOfFrame();
    // Fires only on the frame that crosses 0.7, for example from 0.65 to 0.75. Checking the value
    // alone would restart the fade every frame.
    if (_suctionNormalizedTime > 0.7f && last <= 0.7f) CrossFade(_suckedInAnimation, 0.01f);
    last = _suctionNormalizedTime;
  }
  StartState(BlobFaceState::Idle);
}

engine::Routine KitchenMonsterAnimator::PullingState() {
  state = BlobFaceState::Pulling;
  CrossFade(_pulledLoopAnimation, 0.1f);
  float last = _pulledNormalizedTime;
  // OnPullUpdate feeds the progress read here. OnPullEnd clears the flag and starts Idle itself,
  // so a pull normally ends there.
  while (_isPulled) {
    co_await engine::WaitForEndOfFrame();
    if (_pulledNormalizedTime > 0.7f && last <= 0.7f) CrossFade(_pulledEndAnimation, 0.01f);
    last = _pulledNormalizedTime;
  }
  StartState(BlobFaceState::Idle);
}

engine::Routine KitchenMonsterAnimator::SpinningState() {
  state = BlobFaceState::Spinning;
  CrossFade(_spinningLoopAnimation, 0.2f);
  while (_isSpinning) co_await engine::WaitForEndOfFrame();
  // The stop clip plays once DetectSpin has cleared the flag, so the face settles before it
  // returns to Idle.
  co_await PlayAndWait(_spinningEndAnimation, 0.2f);
  StartState(BlobFaceState::Idle);
}

engine::Routine KitchenMonsterAnimator::SqueezedState() {
  state = BlobFaceState::Squeezed;
  CrossFade(_squeezedLoop, 0.2f);
  while (_isSqueezed) co_await engine::WaitForEndOfFrame();
  StartState(BlobFaceState::Idle);
}

engine::Routine KitchenMonsterAnimator::GrabbedState() {
  state = BlobFaceState::Grabbed;
  CrossFade(_idleHappyLoopAnimation, 0.2f);
  while (_isGrabbed) co_await engine::WaitForEndOfFrame();
  // Reached after OnGrabEnd clears the flag. If another state took over during the grab, this
  // reaction is not played.
  co_await PlayAndWait(_connectedAnimation, 0.2f);
  StartState(BlobFaceState::Idle);
}

engine::Routine KitchenMonsterAnimator::SingingState() {
  state = BlobFaceState::Singing;
  KitchenNodeMonsterManager* manager = _nodeManager.Get();
  // Ties the clip's position to the group's song time instead of letting it run freely, so faces
  // that join late still sing in step.
  const auto follow = [this, manager] {
    engine::Animation* a = _blobFaceAnimation.Get();
    engine::AnimationState* s = a != nullptr ? a->GetState(_singingLoop) : nullptr;
    if (s != nullptr && manager != nullptr) s->SetNormalizedTime(manager->GetNormalizedSingingTime());
  };
  // Sets the position before the fade, so the clip does not blend in from its beginning.
  follow();
  CrossFade(_singingLoop, 0.1f);
  while (_nodeManager && _nodeManager->IsSinging()) {
    co_await engine::WaitForNextFrame();
    follow();
  }
  StartState(BlobFaceState::Idle);
}

// ---- slots ----

void KitchenMonsterAnimator::OnSuctionStart(const SuctionInfo& info) {
  // Set before Suck, because SuctionState loops on this flag and would end at once if it were
  // still false.
  _isSuctioned = true;
  _thisOneTalkedEnough = false;
  _suctionNormalizedTime = info.normalizedSuctionTime;
  Suck();
}

void KitchenMonsterAnimator::OnSuctionUpdate(const SuctionInfo& info) {
  if (engine::Transform* pivot = facePivot.Get()) {
    // Draws the face 0.5 above its rest position: a frame of 0.02 s covers 20% of the remaining
    // way, and the clamp prevents overshoot on frames longer than 0.1 s.
    const engine::Vector3 target = _originalLocalPosition + engine::Vector3(0.0f, 0.5f, 0.0f);
    pivot->SetLocalPosition(engine::Vector3::Lerp(pivot->localPosition(), target,
                                                  engine::Mathf::Clamp01(engine::Time::deltaTime() * 10.0f)));
  }
  if (KitchenAudioHub* bank = AudioHub::kitchen.Get()) {
    // The returned handle is passed back in on the next update and kept so that OnSuctionEnd can
    // stop the loop.
    _suctionSource = AudioManager::PlayLoop(bank->SlimeVoiceVacuumed.Get(), _suctionSource, 0.0f);
  }
  _suctionNormalizedTime = info.normalizedSuctionTime;
}

void KitchenMonsterAnimator::OnSuctionEnd(const SuctionInfo&) {
  if (engine::Transform* pivot = facePivot.Get()) pivot->SetLocalPosition(_originalLocalPosition);
  _isSuctioned = false;
  _suctionNormalizedTime = 0.0f;
  if (_suctionSource) _suctionSource.Stop();
  _suctionSource = {};
  // Starts Hit directly rather than through Hit(), so the landing reaction plays even if the face
  // is already in that state.
  StartState(BlobFaceState::Hit);
}

void KitchenMonsterAnimator::OnPullStart(const PulledInfo& info) {
  _isPulled = true;
  _pulledNormalizedTime = info.normalizedPulledTime;
  Pull();
}

void KitchenMonsterAnimator::OnPullEnd(const PulledInfo&) {
  _isPulled = false;
  _pulledNormalizedTime = 0.0f;
  StartState(BlobFaceState::Idle);
}

void KitchenMonsterAnimator::Reset(bool atBigMonster) {
  _isInBigMonster = atBigMonster;
  _thisOneTalkedEnough = false;
  SetBobbing(atBigMonster ? 0.0f : 1.0f);
  // Entering the big monster cuts off whatever the face was doing. On leaving, the running routine
  // goes on, and IdleState notices the change by itself.
  if (atBigMonster) StartState(BlobFaceState::Idle);
}

void KitchenMonsterAnimator::OnGrabStart(KitchenToy*) {
  _isGrabbed = true;
  Grab();
}

// Only clears the flag; GrabbedState sees it on its next frame and plays the closing reaction.
void KitchenMonsterAnimator::OnGrabEnd(KitchenToy*) { _isGrabbed = false; }

}  // namespace zanthe
