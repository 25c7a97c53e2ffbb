/*
 * Lets the player pick a puzzle by spinning one morphing shape, and carries that shape into the
 * puzzle and back. Tick runs one movement step according to _state: spinning, flying in or
 * returning; fade, click bounce and ring follow in the same tick. A tap or vertical slide starts
 * the fly-in, which shows the puzzle object and starts its steps; the ending ritual then calls
 * OnEndingRitualStarted, HideMagicObject and OnEndingRitualEnded to bring the selector back. The
 * animation timers share one convention: negative means off, and setting zero starts them.
 */
#include "rooms/topfloor/topfloor_magic_object_selector.h"

#include <cmath>

#include "core/game/game.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/object/game_object.h"
#include "engine/render/material.h"
#include "framework/util/animation_curve_extensions.h"
#include "rooms/frontend/lobby.h"
#include "rooms/topfloor/topfloor_enter_room_ritual.h"
#include "rooms/topfloor/topfloor_rooms.h"
#include "rooms/topfloor/topfloor_sounds.h"

namespace zanthe {

namespace {
using engine::Mathf;
using engine::Vector3;

constexpr float kShowObjectTime = 0.4f;  // seconds into the fly-in
constexpr float kReleaseHold = 0.5f;     // seconds the index holds after a release
constexpr const char* kAppear = "_Appear";

// Zero counts as positive, so a direction built from it cannot cancel the idle drift.
float Sign(float v) { return v < 0.0f ? -1.0f : 1.0f; }
// Covers the fraction t of the remaining way, not a fixed distance; the clamp makes a very long
// frame land on the target instead of passing it.
Vector3 MoveTowards(const Vector3& from, const Vector3& to, float t) { return from + (to - from) * Mathf::Clamp01(t); }

void SetColor(engine::Renderer* renderer, const engine::Color& color) {
  engine::Material* material = renderer != nullptr ? renderer->material() : nullptr;
  if (material != nullptr) material->SetColor("_Color", color);
}

TopFloorSaveDataController* Saves() {
  Game* game = Game::Instance();
  TopFloor* room = game != nullptr ? game->topFloor() : nullptr;
  return room != nullptr ? room->saveDataController.Get() : nullptr;
}
}  // namespace

// An option without an object reports None, so IndexOf(None) can match it; callers that treat None
// as no choice test for that first.
TopFloorMagicObjectType TopFloorMagicObjectSelector::MagicObjectOption::type() const {
  const TopFloorMagicObject* object = targetMagicObject.Get();
  return object != nullptr ? object->magicObjectType : TopFloorMagicObjectType::None;
}

void TopFloorMagicObjectSelector::Setup() {
  touchRegistration_.Join(engine::Bind<&TopFloorMagicObjectSelector::OnTouch>(this), STTouchPriority::PLAYER + 10);
  _state = State::Intro;
  // The drift until the first press: about 10.6 on both x and y. PressTouches replaces it with a
  // turn around the vertical axis.
  _roomStartDriftingVelocity = Vector3(500, 500, 0).Normalized() * 15.0f;
  // The rest pose that all later movement blends from or to. The scale and rotation are kept from
  // here on, while _originalPosition is replaced when the intro or an ending ritual finishes.
  if (engine::Transform* pivot = graphicsPivot.Get()) {
    _originalPosition = pivot->position();
    _originalScale = pivot->localScale();
    _originalRotation = pivot->rotation();
  }
  if (const engine::Transform* idle = IdlePivot()) _originalIdleRotation = idle->localRotation();
  // Kept so that the mesh can get its own material back after a fade has swapped it.
  if (engine::SkinnedMeshRenderer* mesh = targetRenderer.Get()) _material = mesh->material();
  // Without this shader there is no swap, and AlphaStep fades the selector's own material instead.
  if (engine::Shader* shader = colorAlphaShader.Get()) {
    _alphaMaterial = std::make_unique<engine::Material>(shader, "selector alpha");
    _alphaMaterial->SetRenderQueue(3000);
  }
  RefreshRingAlphas();
  TakeOptionEffects();
  // Needs _material from above, because it also applies the chosen option's colour.
  ChooseStartingShape();
  LogStart();
}

void TopFloorMagicObjectSelector::LogStart() const {
  if (Count() == 0) return;
  std::string finished;
  for (int i = 0; i < Count(); ++i) {
    if (IsFinished(i)) finished += (finished.empty() ? "" : ", ") + engine::EnumToString(options[static_cast<std::size_t>(i)].type());
  }
  engine::Debug::Log("topfloor: the selector starts as " + engine::EnumToString(_lastSelectedMagicObject) +
                     "; finished: " + (finished.empty() ? std::string("none") : finished));
}

// Only the first clip is measured. A missing loop or clip gives 0, which makes the timed players
// below stop before they start.
static float FirstClipLength(const SALoop* loop) {
  const engine::AudioClip* clip = loop != nullptr && !loop->Clips.empty() ? loop->Clips.front().Get() : nullptr;
  return clip != nullptr ? clip->length() : 0.0f;
}

void TopFloorMagicObjectSelector::TakeOptionEffects() {
  Game* game = Game::Instance();
  TopFloor* room = game != nullptr ? game->topFloor() : nullptr;
  for (MagicObjectOption& option : options) {
    option.shapeChangeDuration = FirstClipLength(option.shapeChangeLoop.Get());
    option.shapeChangeParticles = room != nullptr ? room->particlesHub.GetSelectorChangeShapeParticles(option.type()) : nullptr;
  }
  const TopFloorAudioHub* bank = SceneAudioHub::topFloorAudioHub.Get();
  _shapeRibbonAppearDuration = FirstClipLength(bank != nullptr ? bank->selectorShapeRibbonAppearLoop.Get() : nullptr);
}

// Called on each ring tick while the ring appears, passing the previous source back in, until the
// timer reaches the clip's length.
void TopFloorMagicObjectSelector::PlayRibbonAppearLoop(float time) {
  if (time >= _shapeRibbonAppearDuration) return;
  TopFloorAudioHub* bank = SceneAudioHub::topFloorAudioHub.Get();
  if (SALoop* loop = bank != nullptr ? bank->selectorShapeRibbonAppearLoop.Get() : nullptr) {
    _ribbonSource = AudioManager::PlayLoop(loop, _ribbonSource, 0.0f);
  }
}

void TopFloorMagicObjectSelector::PlayShapeChangeParticleAt(const Vector3& position, const engine::Quaternion& rotation) {
  if (Count() == 0) return;
  MagicObjectOption& option = options[static_cast<std::size_t>(_currentIndex)];
  if (engine::ParticleSystem* particles = option.shapeChangeParticles.Get()) {
    particles->transform()->SetPositionAndRotation(position, rotation);
    particles->gameObject()->SetActive(true);
    particles->Play();
  }
  // Only arms the sound; ShapeChangeSoundStep plays it tick by tick. A new change during an old
  // one restarts the time from zero.
  _playShapeChangeClip = true;
  _shapeChangeSoundTime = 0.0f;
  _shapeChangeSource = {};  // the loop starts again from its beginning
}

// Used when the effect plays without a change of option; SetIndex places it at the rest position
// instead.
void TopFloorMagicObjectSelector::PlayShapeChangeAtMesh() {
  const engine::SkinnedMeshRenderer* mesh = targetRenderer.Get();
  const engine::Transform* at = mesh != nullptr ? mesh->transform() : transform();
  PlayShapeChangeParticleAt(at->position(), at->rotation());
}

void TopFloorMagicObjectSelector::ShapeChangeSoundStep() {
  if (!_playShapeChangeClip || Count() == 0) return;
  const MagicObjectOption& option = options[static_cast<std::size_t>(_currentIndex)];
  // Checked before the time advances, so an option with no clip ends here on its first tick
  // without a sound.
  if (_shapeChangeSoundTime >= option.shapeChangeDuration) {
    _playShapeChangeClip = false;
    return;
  }
  _shapeChangeSoundTime += engine::Time::deltaTime();
  if (SALoop* loop = option.shapeChangeLoop.Get()) _shapeChangeSource = AudioManager::PlayLoop(loop, _shapeChangeSource, 0.0f);
}

void TopFloorMagicObjectSelector::Unsetup() {
  touchRegistration_.Leave();
  EndAlphaSwap();  // the fade's material goes with the selector
}

// Accepts any index, including the -1 that IndexOf returns for an unknown type. Without a save
// controller nothing counts as finished.
bool TopFloorMagicObjectSelector::IsFinished(int option) const {
  if (option < 0 || option >= Count()) return false;
  TopFloorSaveDataController* saves = Saves();
  return saves != nullptr && saves->IsObjectCompleted(options[static_cast<std::size_t>(option)].type());
}

// SetIndex compares these values to decide whether the ring must change, so they have to be
// refreshed whenever a puzzle may have been completed.
void TopFloorMagicObjectSelector::RefreshRingAlphas() {
  for (int i = 0; i < Count(); ++i) options[static_cast<std::size_t>(i)].ringAlpha = IsFinished(i) ? 1.0f : 0.0f;
}

void TopFloorMagicObjectSelector::ChooseStartingShape() {
  const int n = Count();
  if (n == 0) return;
  int chosen = IndexOf(_lastSelectedMagicObject);
  if (_lastSelectedMagicObject == TopFloorMagicObjectType::None || chosen < 0) {
    // Searches from a random option and wraps round: with four options and g = 2 it tries 2, 3, 0,
    // 1. When all are finished, the last one tried is kept.
    const int g = engine::Random::Range(0, n);
    for (int i = 0; i < n; ++i) {
      chosen = (g + i) % n;
      if (!IsFinished(chosen)) break;
    }
    _lastSelectedMagicObject = options[static_cast<std::size_t>(chosen)].type();
  }
  _currentIndex = _prevIndex = chosen;
  // Places the wheel in the middle of the option's slot, so a little drift does not change the
  // shape at once: option 1 of 4 gives 0.375, and 0.375 * 4 rounds down to 1.
  _index = (static_cast<float>(chosen) + 0.5f) / static_cast<float>(n);
  SetMainObjectBlendShapes();
  if (!IsFinished(chosen)) {
    _indexSensibilityFactor = 0.5f;
    // Makes the next SetIndex restore the full factor instead of the usual factor for spinning
    // without a drag.
    _bypassSensibilityFactor = true;
  }
}

void TopFloorMagicObjectSelector::LateSetup() {
  for (MagicObjectOption& option : options) {
    // The puzzle objects stay off until FlyInStep shows the chosen one.
    if (TopFloorMagicObject* object = option.targetMagicObject.Get()) object->gameObject()->SetActive(false);
  }
  if (_state != State::Intro) return;
  // The room's intro ritual hands over through FinishIntroRitual; without one the intro is skipped.
  TopFloorEnterRoomRitual* ritual = Ritual();
  if (DoIntroRitual() && ritual != nullptr) {
    ritual->StartIntroRitual();
    // Switched off for the length of the ritual; FinishIntroRitual switches it on again.
    gameObject()->SetActive(false);
    return;
  }
  if (ritual != nullptr) {
    ritual->SkipIntroRitual();
  } else {
    FinishIntroRitual(false);
  }
  SetRingAppear(IsSelectedOptionCompleted() ? 1.0f : 0.0f);
  // Holds the wheel position still for this many seconds, longer on an unfinished option. The
  // shape itself keeps turning meanwhile.
  _touchReleasedTimer = IsSelectedOptionCompleted() ? 1.0f : 2.0f;
}

TopFloorEnterRoomRitual* TopFloorMagicObjectSelector::Ritual() const {
  Game* game = Game::Instance();
  TopFloor* room = game != nullptr ? game->topFloor() : nullptr;
  return room != nullptr ? dynamic_cast<TopFloorEnterRoomRitual*>(room->enterRoomRitual.Get()) : nullptr;
}

// Has a side effect: it consumes the lobby visit, so asking twice can give two answers. A pending
// _showIntro answers first and leaves the visit flag alone.
bool TopFloorMagicObjectSelector::DoIntroRitual() const {
  if (_showIntro) return true;
  if (!Lobby::hasVisitedLobby) return false;
  Lobby::hasVisitedLobby = false;
  return true;
}

void TopFloorMagicObjectSelector::FinishIntroRitual(bool animate) {
  // A repeated call does nothing, because the first one has already left the Intro state.
  if (_state != State::Intro) return;
  _showIntro = false;
  _state = State::Selecting;
  // The rest position becomes the parent's place, and bobbing and flights are measured from it
  // from now on.
  if (const engine::Transform* parent = transform()->parent()) _originalPosition = parent->position();
  gameObject()->SetActive(true);
  if (engine::Transform* pivot = graphicsPivot.Get(); pivot != nullptr && Count() > 0) {
    pivot->SetLocalScale(_originalScale * options[static_cast<std::size_t>(_currentIndex)].scaleFactor);
  }
  if (animate) PlayShapeChangeAtMesh();
  if (IsSelectedOptionCompleted()) SetRingAppear(1.0f);
  // Runs a whole tick at once, so pose, scale and ring are right without waiting for the next
  // regular one.
  Tick();
}

void TopFloorMagicObjectSelector::Tick() {
  // Runs before the state check, so the graphics have a shadow during the intro too.
  ShadowStep();
  if (_state == State::Intro || _state == State::None) return;
  ShapeChangeSoundStep();
  // Rebuilt from the original size on each tick; the steps below scale this value, so nothing
  // accumulates between ticks.
  _scale = _originalScale;
  switch (_state) {
    case State::GoingUp: ReturnStep(); break;
    case State::GoingDown: FlyInStep(); break;
    case State::Selecting: SpinStep(); break;
    default: break;
  }
  AlphaStep();
  const float bounce = ClickBounce();
  // Added after the movement step, because those steps multiply or replace _scale and would
  // distort the bounce.
  _scale += Vector3(bounce, bounce, bounce);
  if (engine::Transform* pivot = graphicsPivot.Get()) pivot->SetLocalScale(_scale);
  RingStep();
}

void TopFloorMagicObjectSelector::ShadowStep() {
  engine::Transform* pivot = graphicsPivot.Get();
  engine::GameObject* graphics = pivot != nullptr ? pivot->gameObject() : nullptr;
  _shadow.DropUnless(graphics);
  if (_shadow.Get() == nullptr && graphics != nullptr && graphics->activeInHierarchy()) _shadow.Hold(DoShadowFor(graphics));
}

ShadowManager::Shadow* TopFloorMagicObjectSelector::DoShadowFor(engine::GameObject* object) const {
  ShadowManager::Shadow* shadow = ShadowManager::DoShadowFor(object, Vector3(2.5f, 0.01f, 2.5f), 0.01f, ShadowShapeEnum::None);
  if (shadow == nullptr) return nullptr;
  Game* game = Game::Instance();
  TopFloor* room = game != nullptr ? game->topFloor() : nullptr;
  if (const engine::Transform* table = room != nullptr ? room->tableTransform.Get() : nullptr) {
    // Ties the shadow to the table's height, so it stays on the table top while the shape bobs or
    // flies above it.
    shadow->LockShadowPlane(table->position().y, true);
  }
  shadow->AnimateShadowAppear();
  return shadow;
}

// The first child carries the idle wobble, apart from the pivot that spins, so the two rotations
// do not disturb each other. Null when the pivot has no child.
engine::Transform* TopFloorMagicObjectSelector::IdlePivot() const {
  engine::Transform* pivot = graphicsPivot.Get();
  return pivot != nullptr && pivot->childCount() > 0 ? pivot->GetChild(0) : nullptr;
}

// The material itself stores the ring's visibility, so this reads back whatever was last written.
// A missing ring reads as 0.
float TopFloorMagicObjectSelector::ringAppear() const {
  engine::SkinnedMeshRenderer* ring = ringRenderer.Get();
  const engine::Material* material = ring != nullptr ? ring->material() : nullptr;
  return material != nullptr ? material->GetFloat(engine::Shader::PropertyToID(kAppear)) : 0.0f;
}

void TopFloorMagicObjectSelector::SetRingAppear(float value) {
  engine::SkinnedMeshRenderer* ring = ringRenderer.Get();
  if (engine::Material* material = ring != nullptr ? ring->material() : nullptr) material->SetFloat(kAppear, value);
}

void TopFloorMagicObjectSelector::StopRingTimers() {
  _ringDisappearAnimationTime = _ringShapeChangeAppearAnimationTime = _ringShapeChangeDisappearAnimationTime = -1.0f;
}

void TopFloorMagicObjectSelector::RingStep() {
  if (_state == State::Intro || _state == State::None) return;
  const float dt = engine::Time::deltaTime();
  bool has = false;
  float value = 0.0f;
  // The two shape-change timers run on until the next change resets them.
  if (_ringShapeChangeAppearAnimationTime >= 0.0f) {
    _ringShapeChangeAppearAnimationTime += dt;
    PlayRibbonAppearLoop(_ringShapeChangeAppearAnimationTime);
    // The level is stored while the ring grows, so a later fade starts from what was really
    // reached.
    value = _ringShapeAppearValue = ringShapeChangeAppearCurve.Evaluate(_ringShapeChangeAppearAnimationTime);
    has = true;
  } else if (_ringShapeChangeDisappearAnimationTime >= 0.0f) {
    _ringShapeChangeDisappearAnimationTime += dt;
    // The curve scales the stored level: a ring caught at 0.6 with the curve at 0.5 shows 0.3.
    value = _ringShapeAppearValue * ringShapeChangeDisappearCurve.Evaluate(_ringShapeChangeDisappearAnimationTime);
    has = true;
  }
  if (_ringDisappearAnimationTime >= 0.0f) {
    _ringDisappearAnimationTime += dt;
    // Replaces the value computed above, so the fade caused by choosing a shape wins over a
    // running shape change.
    value = _ringShapeAppearValue * ringDisappearDueToSelection.Evaluate(_ringDisappearAnimationTime);
    has = true;
  }
  // With no timer running, the value set directly through SetRingAppear stays.
  if (has) SetRingAppear(value);
}

void TopFloorMagicObjectSelector::SetSelectorColor(const engine::Color& color) {
  if (engine::Material* material = _material.Get()) material->SetColor("_Color", color);
}

// Starts a fade towards shown (1) or hidden (0). The target picks the curve and the end action;
// the alpha of each later tick comes from the curve.
void TopFloorMagicObjectSelector::AnimateAlpha(float target) {
  _alphaTarget = target;
  _alphaTransitionTime = 0.0f;
  const engine::Material* own = _material.Get();
  _alphaColor = own != nullptr ? own->GetColor("_Color") : engine::Color(1, 1, 1, 1);
  // Starts at the opposite end, so the mesh does not flash at its final alpha before the first
  // fade tick.
  _alphaColor.a = 1.0f - target;
  engine::SkinnedMeshRenderer* mesh = targetRenderer.Get();
  if (_alphaMaterial != nullptr && mesh != nullptr) {
    _alphaMaterial->SetColor("_Color", _alphaColor);
    mesh->SetSharedMaterial(_alphaMaterial.get());
  }
  // An earlier fade-out may have switched the graphics off, and a fade needs them on.
  if (engine::Transform* pivot = graphicsPivot.Get()) pivot->gameObject()->SetActive(true);
}

// Does nothing unless both materials exist, which is the only case in which AnimateAlpha swaps
// them.
void TopFloorMagicObjectSelector::EndAlphaSwap() {
  engine::SkinnedMeshRenderer* mesh = targetRenderer.Get();
  if (mesh != nullptr && _material.Get() != nullptr && _alphaMaterial != nullptr) mesh->SetSharedMaterial(_material.Get());
}

void TopFloorMagicObjectSelector::AlphaStep() {
  if (_alphaTransitionTime < 0.0f) return;
  const engine::AnimationCurve& curve = _alphaTarget >= 1.0f ? colorAlphaFadeInCurve : colorAlphaFadeOutCurve;
  _alphaTransitionTime += engine::Time::deltaTime();
  _alphaColor.a = curve.Evaluate(_alphaTransitionTime);
  if (_alphaMaterial != nullptr) {
    _alphaMaterial->SetColor("_Color", _alphaColor);
  } else {
    SetSelectorColor(_alphaColor);
  }
  if (_alphaTransitionTime < AnimationCurveExtensions::Duration(curve)) return;
  _alphaTransitionTime = -1.0f;
  EndAlphaSwap();
  // Also restores the alpha, which the fade changed on this very material when there is no alpha
  // material.
  if (Count() > 0) SetSelectorColor(options[static_cast<std::size_t>(_currentIndex)].color);
  // Graphics on the selector's own object stay on: switching them off would stop the selector.
  engine::Transform* pivot = graphicsPivot.Get();
  if (pivot != nullptr && _alphaTarget < 1.0f && pivot->gameObject() != gameObject()) pivot->gameObject()->SetActive(false);
}

void TopFloorMagicObjectSelector::SpinStep() {
  const float dt = engine::Time::deltaTime();
  engine::Transform* pivot = graphicsPivot.Get();
  float speed = 0.0f;
  if (STTouch* touch = _touch.Get()) {
    const float z = pivot != nullptr ? pivot->position().z : 0.0f;
    const Vector3 p = touch->ScreenPositionAtZ(z);
    const Vector3 d = p - _prevTouchPos;
    const float s = rotationSensibility;
    // A sideways drag turns the shape around y and a vertical one around x, with the sign
    // reversed. Moving 0.2 sideways at a sensibility of 100 gives a y speed of 20.
    const Vector3 target(-d.y * s, d.x * s, d.z * s);
    _idleRotationDirectionSign = Sign(-d.y * s);
    // A smoothed copy of the drag; after release _currentVelocity eases towards it, so one last
    // jerky move does not decide the spin.
    _velocity = MoveTowards(_velocity, target, dt);
    _currentVelocity = target;
    _prevTouchPos = p;
    speed = d.x * s;
    // Once the touch no longer counts as a tap it is a real drag, and the wheel follows it at full
    // sensibility.
    if (!touch->Tapped()) {
      _indexSensibilityFactor = 1.0f;
      _isDraggingSelector = true;
    }
  } else {
    _currentVelocity = MoveTowards(_currentVelocity, _velocity, 2.0f * dt);
    // The smoothed velocity itself decays into the idle drift, so a flick slows down gradually
    // instead of stopping.
    _velocity = MoveTowards(_velocity, _roomStartDriftingVelocity * _idleRotationDirectionSign, 3.0f * dt);
    speed = _currentVelocity.y;
  }
  const int n = Count();
  if (n == 0) return;
  // The wheel position is frozen during a shape change, so one change ends before another can
  // begin.
  if (_transitionAnimationTime < 0.0f) {
    if (_touchReleasedTimer > 0.0f) {
      _touchReleasedTimer -= dt;
    } else {
      const float factor = _isDraggingSelector ? indexSensibility : indexSensibility * _indexSensibilityFactor;
      _index += dt * speed * factor;
      // Wraps into one turn in both directions: 1.2 becomes 0.2 and -0.1 becomes 0.9.
      _index -= std::floor(_index);
    }
  }
  // With four options, 0.6 gives option 2. The upper limit matters when wrapping a tiny negative
  // value rounds to exactly 1, which would give option 4.
  const int under = std::min(static_cast<int>(std::floor(_index * static_cast<float>(n))), n - 1);
  if (under != _currentIndex) SetIndex(under);
  // Tested again because SetIndex may have just started a transition, which then gets its first
  // step in this same tick.
  if (_transitionAnimationTime >= 0.0f) {
    TransitionStep();
  } else {
    _scale *= options[static_cast<std::size_t>(_currentIndex)].scaleFactor;
  }
  BobStep(_touch.Get() != nullptr);
  if (pivot != nullptr) pivot->Rotate(Vector3::Up(), speed * dt, engine::Space::World);
  ClickStep(speed);
  SpinLoopStep(speed);
  WobbleStep();
}

void TopFloorMagicObjectSelector::WobbleStep() {
  engine::Transform* idle = IdlePivot();
  if (idle == nullptr) return;
  const Vector3 angles = idleRotationCurve.Evaluate(_idleOffsetAnimationTime, 1.0f) * _idleOffsetWeight;
  // Built from the stored rotation each time, so the wobble does not add up; its weight falls to 0
  // while the shape is touched.
  idle->SetLocalRotation(_originalIdleRotation * engine::Quaternion::Euler(angles));
}

void TopFloorMagicObjectSelector::SpinLoopStep(float speed) {
  const float s = std::abs(speed);
  // Slow drift makes no loop sound.
  if (s <= 5.0f) return;
  TopFloorAudioHub* bank = SceneAudioHub::topFloorAudioHub.Get();
  SALoop* loop = bank != nullptr ? bank->selectorSpinLoop.Get() : nullptr;
  if (loop == nullptr) return;
  // At a speed of 100 the fraction is 0.5, giving 0.8 and 1.15 below; the upper ends are reached
  // at 200.
  const float f = s / 200.0f;
  _spinLoopSource = AudioManager::PlayLoop(loop, _spinLoopSource, 0.0f, Mathf::Lerp(0.5f, 1.1f, f), Mathf::Lerp(1.0f, 1.3f, f));
}

void TopFloorMagicObjectSelector::BobStep(bool touched) {
  // Without a bobbing curve the pivot is left where it is.
  if (engine::Transform* pivot = graphicsPivot.Get(); pivot != nullptr && idleOffsetCurve.length() > 0) {
    pivot->SetPosition(_originalPosition + Vector3(0, idleOffsetCurve.Evaluate(_idleOffsetAnimationTime) * _idleOffsetWeight, 0));
  }
  const float dt = engine::Time::deltaTime();
  _idleOffsetAnimationTime += dt;
  const float target = touched ? 0.0f : 1.0f;
  // Changes by at most 5 per second, so the bob fades fully in or out in 0.2 seconds. Limiting the
  // remaining difference also keeps it from passing the target.
  _idleOffsetWeight += Mathf::Clamp(target - _idleOffsetWeight, -5.0f * dt, 5.0f * dt);
}

void TopFloorMagicObjectSelector::ClickStep(float speed) {
  if (std::abs(speed) <= 0.1f) return;
  // Measures turning, not time: the 10 set below lasts for 100 units of the angle given to Rotate,
  // so a speed of 50 clicks every two seconds.
  _spinTimer -= std::abs(speed) * 0.1f * engine::Time::deltaTime();
  if (_spinTimer >= 0.0f) return;
  _notePitch += speed < 0.0f ? -1 : 1;
  // The remainder keeps the sign: a backwards spin clicks down the scale.
  PlayTopFloorEffect(&TopFloorAudioHub::selectorSpinClickEffect, "selectorSpinClickEffect", 0.0f, 1.0f, NotePitch(_notePitch % 8));
  _clickAnimationTime = 0.0f;
  _spinTimer = 10.0f;
}

float TopFloorMagicObjectSelector::ClickBounce() {
  if (_clickAnimationTime < 0.0f) return 0.0f;
  // Read before the time advances, so the first tick uses the very start of the curve.
  const float bounce = clickScaleCurve.Evaluate(_clickAnimationTime);
  _clickAnimationTime += engine::Time::deltaTime();
  if (_clickAnimationTime > AnimationCurveExtensions::Duration(clickScaleCurve)) _clickAnimationTime = -1.0f;
  return bounce;
}

void TopFloorMagicObjectSelector::SetIndex(int index) {
  _prevIndex = _currentIndex;
  _currentIndex = index;
  // Starts the morph from _prevIndex to _currentIndex, which TransitionStep carries out.
  _transitionAnimationTime = 0.0f;
  _lastSelectedMagicObject = options[static_cast<std::size_t>(index)].type();
  const bool finished = IsFinished(index);
  const float before = options[static_cast<std::size_t>(_prevIndex)].ringAlpha;
  // The ring moves when a finished option finds it not fully shown, or when the two options
  // differ. Passing between two finished options with a full ring leaves it alone.
  if ((finished && ringAppear() < 0.95f) || before != options[static_cast<std::size_t>(index)].ringAlpha) {
    _ringShapeAppearValue = ringAppear();
    // Exactly one of the two timers starts; the other is switched off, so RingStep cannot follow a
    // stale one.
    _ringShapeChangeAppearAnimationTime = finished ? 0.0f : -1.0f;
    _ringShapeChangeDisappearAnimationTime = finished ? -1.0f : 0.0f;
  }
  if (_playShapeChange) {
    const engine::SkinnedMeshRenderer* mesh = targetRenderer.Get();
    PlayShapeChangeParticleAt(_originalPosition, (mesh != nullptr ? mesh->transform() : transform())->rotation());
  }
  if (_bypassSensibilityFactor) {
    _indexSensibilityFactor = 1.0f;
    _bypassSensibilityFactor = false;
  } else {
    _indexSensibilityFactor = _notDraggingIndexSensibilityFactor;
  }
}

float TopFloorMagicObjectSelector::TransitionDuration() const {
  return AnimationCurveExtensions::Duration(fadeInCurve);
}

void TopFloorMagicObjectSelector::TransitionStep() {
  _transitionAnimationTime += engine::Time::deltaTime();
  const float t = _transitionAnimationTime;
  // Runs on the ending tick too, so the curves are read at or past their end before the morph
  // stops.
  SetBlendShape(_currentIndex, 100.0f * fadeInCurve.Evaluate(t));
  // Without this test a change to the same option would overwrite the weight just set.
  if (_prevIndex != _currentIndex) SetBlendShape(_prevIndex, 100.0f * fadeOutCurve.Evaluate(t));
  const MagicObjectOption& from = options[static_cast<std::size_t>(_prevIndex)];
  const MagicObjectOption& to = options[static_cast<std::size_t>(_currentIndex)];
  const float a = fadeInCurve.Evaluate(t);
  const float duration = TransitionDuration();
  const float bump = transitionScaleCurve.Evaluate(duration > 0.0f ? t / duration : 1.0f);
  // The bump is added to the blended factor: from 1.0 to 1.2 at a = 0.5 with a bump of 0.1 gives
  // 1.2. The unclamped blend lets the curve overshoot.
  _scale *= bump + Mathf::LerpUnclamped(from.scaleFactor, to.scaleFactor, a);
  SetSelectorColor(engine::Color::Lerp(from.color, to.color, a));
  SetColor(ringRenderer.Get(), engine::Color::Lerp(from.ringColor, to.ringColor, a));
  if (t >= TransitionDuration()) _transitionAnimationTime = -1.0f;
}

void TopFloorMagicObjectSelector::SetBlendShape(int option, float weight) {
  if (option < 0 || option >= Count()) return;
  const int shape = options[static_cast<std::size_t>(option)].blendShapeIndex;
  // A negative index means the option has no blend shape of its own.
  if (shape < 0) return;
  // Mesh and ring use the same blend shape index, so the ring follows the outline of the shape.
  for (engine::SkinnedMeshRenderer* mesh : {targetRenderer.Get(), ringRenderer.Get()}) {
    if (mesh != nullptr && mesh->sharedMesh() != nullptr) mesh->SetBlendShapeWeight(shape, weight);
  }
}

// Jumps straight to the current option without a morph: full weight for it, zero for the others,
// and its colours.
void TopFloorMagicObjectSelector::SetMainObjectBlendShapes() {
  for (int i = 0; i < Count(); ++i) SetBlendShape(i, i == _currentIndex ? 100.0f : 0.0f);
  if (Count() == 0) return;
  SetSelectorColor(options[static_cast<std::size_t>(_currentIndex)].color);
  SetColor(ringRenderer.Get(), options[static_cast<std::size_t>(_currentIndex)].ringColor);
}

bool TopFloorMagicObjectSelector::IsOfInterest(const STTouch& touch) const {
  const engine::Collider* collider = touchCollider.Get();
  if (collider == nullptr) return false;
  const engine::Bounds bounds = collider->bounds();
  // Projected to the depth of the collider's centre, so the distance is measured there and not at
  // the camera.
  const Vector3 p = touch.ScreenPositionAtZ(bounds.center.z);
  // Within 2 units of the box is enough; both sides are squared. Touches within 1 unit of the
  // table's position count as well.
  if (bounds.SqrDistance(p) < 2.0f * 2.0f) return true;
  Game* game = Game::Instance();
  TopFloor* room = game != nullptr ? game->topFloor() : nullptr;
  const engine::Transform* table = room != nullptr ? room->tableTransform.Get() : nullptr;
  return table != nullptr && (p - table->position()).Magnitude() < 1.0f;
}

void TopFloorMagicObjectSelector::PressTouches(SimplyTouch::TouchList& touches) {
  for (STTouch* t : touches) {
    if (t->State != STTouchState::Press || t->Used || !IsOfInterest(*t)) continue;
    // Claims the touch; the test above likewise leaves alone what another listener has already
    // claimed.
    t->Used = true;
    PlayTopFloorEffect(&TopFloorAudioHub::selectorTouchPressEffect, "selectorTouchPressEffect");
    _roomStartDriftingVelocity = Vector3::Up() * idleRotationSpeed;
    const engine::Transform* pivot = graphicsPivot.Get();
    // SpinStep measures movement from this point; an old position here would make the shape jump
    // on the first tick.
    _prevTouchPos = t->ScreenPositionAtZ(pivot != nullptr ? pivot->position().z : 0.0f);
    // Ends any hold, so the wheel follows the finger at once.
    _touchReleasedTimer = -1.0f;
    _touch.Hold(t);
  }
}

void TopFloorMagicObjectSelector::OnTouch(SimplyTouch::TouchList& touches) {
  // The selector ignores touches from the choice until OnEndingRitualEnded clears the flag.
  if (_hasSelectedSequence || _state == State::None || _state == State::Intro) return;
  STTouch* held = _touch.Get();
  if (held == nullptr) {
    // Clears a reference whose touch is gone, before a new one is looked for.
    _touch.Reset();
    PressTouches(touches);
    return;
  }
  if (held->State != STTouchState::Release) return;
  // A mostly vertical slide chooses just like a tap; a sideways one is only a spin.
  const bool chosen = held->Tapped() || (held->VerticallySlided() && !held->HorizontallySlided());
  _touch.Reset();
  _touchReleasedTimer = kReleaseHold;
  if (chosen) {
    SelectSequence();
  } else {
    PlayTopFloorEffect(&TopFloorAudioHub::selectorTouchReleaseEffect, "selectorTouchReleaseEffect");
  }
}

void TopFloorMagicObjectSelector::SelectSequence() {
  if (Count() == 0) return;
  _selectAnimationTime = 0.0f;
  // From here on OnTouch ignores input.
  _hasSelectedSequence = true;
  _shownObject = false;
  if (IsFinished(IndexOf(_lastSelectedMagicObject))) {
    _ringDisappearAnimationTime = 0.0f;
    // Only a finished option shows a ring; it fades from full, whatever level a running change had
    // reached.
    _ringShapeAppearValue = 1.0f;
  }
  PlayTopFloorEffect(&TopFloorAudioHub::selectorSelectShapeEffect, "selectorSelectShapeEffect");
  PlayTopFloorEffect(&TopFloorAudioHub::selectorSelectGoingDown, "selectorSelectGoingDown");
  _state = State::GoingDown;
  engine::Debug::Log("topfloor: the selector chooses " + engine::EnumToString(options[static_cast<std::size_t>(_currentIndex)].type()));
}

float TopFloorMagicObjectSelector::SelectDuration() const {
  return AnimationCurveExtensions::Duration(selectPositionCurve);
}

// Eases the hidden selector after the ritual's main object, covering about half of the remaining
// distance per second.
void TopFloorMagicObjectSelector::FollowRitual() {
  const TopFloorEnterRoomRitual* ritual = Ritual();
  const engine::Transform* main = ritual != nullptr ? ritual->mainObject() : nullptr;
  engine::Transform* pivot = graphicsPivot.Get();
  if (main == nullptr || pivot == nullptr) return;
  pivot->SetPosition(MoveTowards(pivot->position(), main->position(), 0.5f * engine::Time::deltaTime()));
}

void TopFloorMagicObjectSelector::FlyInStep() {
  // The option cannot change here, since SpinStep does not run in this state, and SelectSequence
  // refuses an empty list.
  const MagicObjectOption& option = options[static_cast<std::size_t>(_currentIndex)];
  TopFloorMagicObject* object = option.targetMagicObject.Get();
  const engine::Transform* target = object != nullptr ? object->selectorTargetPivot.Get() : nullptr;
  const Vector3 targetScale = target != nullptr ? target->localScale() : Vector3(1, 1, 1);
  if (_selectAnimationTime < 0.0f) {  // the puzzle runs
    // Holds the size reached at the end of the flight while the puzzle is played.
    _scale = Vector3::Scale(_originalScale, targetScale) * option.scaleFactor;
    if (_isFollowingEnterRitualTransform) FollowRitual();
    return;
  }
  _selectAnimationTime += engine::Time::deltaTime();
  const float t = _selectAnimationTime;
  const float d = SelectDuration();
  engine::Transform* pivot = graphicsPivot.Get();
  if (pivot != nullptr && target != nullptr) {
    pivot->SetPosition(Vector3::Lerp(_originalPosition, target->position(), selectPositionCurve.Evaluate(t)));
  }
  const float turn = selectRotationCurve.Evaluate(t);
  // Blends from the present rotation, not from a stored start, so the turn builds up over the
  // ticks.
  if (pivot != nullptr) pivot->SetRotation(engine::Quaternion::LerpUnclamped(pivot->rotation(), _originalRotation, turn));
  if (engine::Transform* idle = IdlePivot()) {
    idle->SetLocalRotation(engine::Quaternion::LerpUnclamped(idle->localRotation(), _idleIdentityRotation, turn));
  }
  const float along = d > 0.0f ? t / d : 1.0f;
  _scale = selectScaleCurve.EvaluateXYX(t, 1.0f) +
           Vector3::Scale(_scale * option.scaleFactor, Vector3::Lerp(Vector3(1, 1, 1), targetScale, along));
  AppearScaleStep(object, t, d);
  // A fly-in no longer than the show time shows the object as it ends.
  if (!_shownObject && (t > kShowObjectTime || t > d)) {
    _shownObject = true;
    AnimateAlpha(0.0f);
    if (object != nullptr) {
      // Switched on before the call below, so the object is active when it asks for its shadow.
      object->gameObject()->SetActive(true);
      object->OnShowMagicObject();
    }
  }
  if (t <= d) return;
  _selectAnimationTime = -1.0f;
  // Remembered for the ending ritual's callbacks, which do nothing while this is empty.
  _selected = object;
  if (object != nullptr) object->StartSequence();
  // Drops what the growth curve added, so the holder ends at exactly the original scale.
  if (engine::Transform* holder = object != nullptr ? object->transform()->parent() : nullptr) holder->SetLocalScale(_originalScale);
}

void TopFloorMagicObjectSelector::AppearScaleStep(TopFloorMagicObject* object, float t, float d) {
  // The object grows out of its holder; an object at the top of the scene has none to scale.
  engine::Transform* holder = object != nullptr ? object->transform()->parent() : nullptr;
  if (holder == nullptr || t <= kShowObjectTime) return;
  const float span = d - kShowObjectTime;
  // Progress over the time left after the object appears: for a flight of 1.4 seconds, t = 0.9
  // gives 0.5. A flight with no time left counts as complete.
  const float at = span > 0.0f ? (t - kShowObjectTime) / span : 1.0f;
  const engine::Vector2 grow = magicObjectAppearScaleCurve.EvaluateNormalized(at, 1.0f);
  holder->SetLocalScale(_originalScale + Vector3(grow.x, grow.y, grow.x));
}

void TopFloorMagicObjectSelector::OnEndingRitualStarted() {
  if (TopFloorMagicObject* object = _selected.Get()) object->SetMainMaterialsForDisappearance();
}

void TopFloorMagicObjectSelector::HideMagicObject() {
  if (TopFloorMagicObject* object = _selected.Get()) {
    // Reset while still active, then switched off.
    object->OnHideMagicObject();
    object->gameObject()->SetActive(false);
  }
  _isFollowingEnterRitualTransform = true;
}

// Brings the selector back after the ceremony: settles the pose, ends the return at once, then
// moves on to an unfinished puzzle if there is one.
void TopFloorMagicObjectSelector::OnEndingRitualEnded(const Vector3& targetPosition) {
  _isFollowingEnterRitualTransform = false;
  _hasSelectedSequence = false;
  _state = State::GoingUp;
  _originalPosition = targetPosition;
  if (engine::Transform* pivot = graphicsPivot.Get()) {
    pivot->SetPosition(targetPosition);
    pivot->SetRotation(_originalRotation);
  }
  if (engine::Transform* idle = IdlePivot()) idle->SetLocalRotation(_idleIdentityRotation);
  // Set to the end instead of zero, so the Tick below completes the return in this same call.
  _deselectAnimationTime = AnimationCurveExtensions::Duration(deselectPositionCurve);
  AnimateAlpha(1.0f);
  // Likewise skips to the end of the fade. It must follow AnimateAlpha, which resets this time to
  // zero.
  _alphaTransitionTime = AnimationCurveExtensions::Duration(colorAlphaFadeInCurve);
  Game* game = Game::Instance();
  TopFloor* room = game != nullptr ? game->topFloor() : nullptr;
  if (TopFloorMusicSequencer* music = room != nullptr ? room->musicSequencer.Get() : nullptr) music->ResetPuzzleTracks();
  // The puzzle just played may now be recorded as finished, and SetIndex below relies on fresh
  // values.
  RefreshRingAlphas();
  _touchReleasedTimer = kReleaseHold;
  const int n = Count();
  if (n == 0) return;
  const int current = _currentIndex;
  _prevIndex = current;
  _index = (static_cast<float>(current) + 0.5f) / static_cast<float>(n);
  _transitionAnimationTime = -1.0f;
  // Old ring timers would overwrite the full ring set on the next line.
  StopRingTimers();
  SetRingAppear(1.0f);
  SetMainObjectBlendShapes();
  _idleRotationDirectionSign = engine::Random::value() < 0.5f ? -1.0f : 1.0f;
  const int b = engine::Random::Range(0, n + 1);
  int chosen = -1;
  // Takes the first unfinished option from a random start, wrapping round; -1 remains when all are
  // finished.
  for (int i = 0; i < n && chosen < 0; ++i) {
    if (!IsFinished((b + i) % n)) chosen = (b + i) % n;
  }
  if (chosen >= 0) {
    // Moved to the new slot beforehand, so SpinStep agrees with the SetIndex below and does not
    // switch back.
    _index = (static_cast<float>(chosen) + 0.5f) / static_cast<float>(n);
    // The sign gives the drift direction. Neighbours use the plain difference, others go round the
    // end: with four options, from 0 to 3 gives 3 - 4 - 0 = -1, a backward turn.
    const int gap = std::abs(chosen - current) == 1 ? chosen - current : chosen + (chosen > current ? -n : n) - current;
    if (gap != 0) _idleRotationDirectionSign = Sign(static_cast<float>(gap));
  }
  _isDraggingSelector = false;
  _playShapeChange = false;
  // With both timers at their ends, this switches the state to Selecting and gives the mesh its
  // own material back.
  Tick();
  _playShapeChange = true;
  if (chosen >= 0 && chosen != _currentIndex) {
    SetIndex(chosen);
    // Set after SetIndex, which writes both of these values itself.
    _indexSensibilityFactor = 0.5f;
    _bypassSensibilityFactor = true;
  } else {
    // SetIndex plays the effect in the other branch, so it is played once either way.
    PlayShapeChangeAtMesh();
  }
}

void TopFloorMagicObjectSelector::ReturnStep() {
  _deselectAnimationTime += engine::Time::deltaTime();
  const float t = _deselectAnimationTime;
  const float d = AnimationCurveExtensions::Duration(deselectPositionCurve);
  const MagicObjectOption* option = Count() > 0 ? &options[static_cast<std::size_t>(_currentIndex)] : nullptr;
  const TopFloorMagicObject* object = option != nullptr ? option->targetMagicObject.Get() : nullptr;
  const engine::Transform* end = object != nullptr ? object->selectorTargetPivotAtEndOfSequence.Get() : nullptr;
  // The flight starts where the puzzle left its end pivot; without one the selector simply stays
  // at its rest position.
  const Vector3 from = end != nullptr ? end->position() : _originalPosition;
  const Vector3 fromScale = end != nullptr ? end->localScale() : Vector3(1, 1, 1);
  const float turn = deselectRotationCurve.Evaluate(t);
  if (engine::Transform* pivot = graphicsPivot.Get()) {
    pivot->SetPosition(Vector3::Lerp(from, _originalPosition, deselectPositionCurve.Evaluate(t)));
    pivot->SetRotation(engine::Quaternion::LerpUnclamped(engine::Quaternion(), _originalRotation, turn));
  }
  if (engine::Transform* idle = IdlePivot()) {
    const Vector3 wobble = idleRotationCurve.Evaluate(_idleOffsetAnimationTime, 1.0f) * _idleOffsetWeight;
    // Blends into the same wobble that WobbleStep applies, so the change to Selecting shows no
    // jump.
    idle->SetLocalRotation(engine::Quaternion::LerpUnclamped(_idleIdentityRotation,
                                                             _originalIdleRotation * engine::Quaternion::Euler(wobble), turn));
  }
  const float along = d > 0.0f ? Mathf::Clamp01(t / d) : 1.0f;
  _scale = deselectScaleCurve.EvaluateXYX(t, 1.0f) +
           Vector3::Scale(_scale, Vector3::Lerp(fromScale, Vector3(1, 1, 1), along)) * (option != nullptr ? option->scaleFactor : 1.0f);
  if (t < d) return;
  _deselectAnimationTime = -1.0f;
  _state = State::Selecting;
  // Forgets the puzzle, so a late ritual callback no longer touches its object.
  _selected = {};
}

// Gives the object from the moment of choice, before the fly-in has ended and _selected is filled,
// until the ritual returns the selector.
TopFloorMagicObject* TopFloorMagicObjectSelector::GetSelectedObject() const {
  if (_state != State::GoingDown || Count() == 0) return nullptr;
  return options[static_cast<std::size_t>(_currentIndex)].targetMagicObject.Get();
}

bool TopFloorMagicObjectSelector::IsSelectedOptionCompleted() const { return IsFinished(_currentIndex); }

// Points into the options list, so it must not be kept across a change to that list. Null for an
// unknown type.
const TopFloorMagicObjectSelector::MagicObjectOption* TopFloorMagicObjectSelector::GetOption(TopFloorMagicObjectType type) const {
  const int i = IndexOf(type);
  return i >= 0 ? &options[static_cast<std::size_t>(i)] : nullptr;
}

// The first match wins when two options share a type; -1 when there is none.
int TopFloorMagicObjectSelector::IndexOf(TopFloorMagicObjectType type) const {
  for (int i = 0; i < Count(); ++i) {
    if (options[static_cast<std::size_t>(i)].type() == type) return i;
  }
  return -1;
}

}  // namespace zanthe
