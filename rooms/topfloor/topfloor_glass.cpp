/*
 * Simulates glasses that are thrown onto a table, turned over by a press, dragged, filled and
 * emptied again. The manager throws them and turns touches into OnTouchStart and DropGlass; each
 * glass then moves itself in Tick, by a spring while held and by a decaying slide and fall when
 * free. Tick asks the manager back for limits and resting heights, which depend on the other
 * glasses. The flip weight is the state that links everything: 1 is upside down and 0 upright, and
 * it decides whether a glass can be filled, pushed aside or stood upon.
 */
#include "rooms/topfloor/topfloor_glass.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <limits>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/random.h"
#include "engine/object/game_object.h"
#include "engine/physics3d/physics.h"
#include "engine/render/camera.h"
#include "kits/audio/audio_manager.h"
#include "rooms/topfloor/topfloor_plate.h"
#include "rooms/topfloor/topfloor_rooms.h"
#include "rooms/topfloor/topfloor_sounds.h"
#include "core/game/game.h"
#include "framework/util/animation_curve_extensions.h"
#include "framework/util/utils.h"

namespace zanthe {

void TopFloorGlassLiquid::Setup() {
  // LateTick overwrites the scale with a height that starts at zero, so a second capture would
  // record a flattened liquid as the original.
  if (_hasSetup) return;
  _hasSetup = true;
  if (engine::Transform* t = liquidTransform.Get()) _originalLocalScale = t->localScale();
}

void TopFloorGlassLiquid::Fill(const engine::Color& color) {
  ++_fillCount;
  _color = color;
}

void TopFloorGlassLiquid::LateTick() {
  const float dt = engine::Time::deltaTime();
  // The count can exceed maxFills, so the goal is clamped, and the inner max avoids dividing by
  // zero. One fill of three gives a goal of about 0.33.
  const float goal = std::clamp(static_cast<float>(_fillCount) / static_cast<float>(std::max(maxFills, 1)), 0.0f, 1.0f);
  // Closes a share of the gap each frame: at dt 0.02 it is 20 percent, so a goal of 0.33 moves an
  // empty glass to about 0.067. The cap at 1 keeps a long frame from overshooting.
  _level += (goal - _level) * std::min(1.0f, 10.0f * dt);
  if (engine::Transform* t = liquidTransform.Get()) {
    t->SetLocalScale({_originalLocalScale.x, _originalLocalScale.y * _level, _originalLocalScale.z});
  }
}

void TopFloorGlass::Init() {
  drinkingSequence.touchListener = engine::Bind<&TopFloorGlass::OnEatingTouch>(this);
  if (liquid.liquidTransform.Get() != nullptr) {
    TopFloorGlassLiquid* l = &liquid;
    AddSubComponent(l);
  }
  TopFloorGlassDrinkingSequence* d = &drinkingSequence;
  AddSubComponent(d);
}

// The lift curve sets the length of the whole flip. The tilt curve is read on the same clock, so
// any part of it beyond this time is not reached.
float TopFloorGlass::FlipDuration() const {
  return AnimationCurveExtensions::Duration(upsideDownOffsetCurve);
}

namespace {

const engine::Transform* RoomTable() {
  Game* game = Game::Instance();
  const TopFloor* room = game != nullptr ? game->topFloor() : nullptr;
  return room != nullptr ? room->tableTransform.Get() : nullptr;
}

TopFloorGlassManager* RoomGlassManager() {
  Game* game = Game::Instance();
  const TopFloor* room = game != nullptr ? game->topFloor() : nullptr;
  return room != nullptr ? dynamic_cast<TopFloorGlassManager*>(room->glassManager.Get()) : nullptr;
}

}  // namespace

void TopFloorGlass::Setup() {
  _isUpsideDown = true;
  _upsideDownAnimationTime = 0.0f;
  _upsideDownWeight = 1.0f;
  const engine::Transform* table = RoomTable();
  _tableMiddle = table != nullptr ? table->position() : engine::Vector3::Zero();
  _tablePlane = engine::Plane(table != nullptr ? table->up() : engine::Vector3::Up(), _tableMiddle);
  _releasePosition = transform()->position();
  // Starting beyond the landing time keeps FreeStep from seeing a landing, and playing its sound,
  // for a glass that was not dropped.
  _releaseTime = releaseHitGroundTime + 1.0f;  // resting, not falling
  _prevPosition = transform()->position();
  _up = engine::Vector3::Up();
  _originalScale = transform()->localScale();
  const auto* shape = gameObject()->GetComponentInChildren<engine::Renderer>(true);
  const auto* box = gameObject()->GetComponent<engine::Collider>();
  // The height comes from the rendered shape if there is one, then from the collider, and is 1
  // without either. Tick multiplies the lift curve by the result, so this sets how high an
  // upturned glass sits.
  const float height = shape != nullptr ? shape->bounds().size().y : (box != nullptr ? box->bounds().size().y : 1.0f);
  _glassHeight = 1.1f * height;
}

void TopFloorGlass::Appear(const engine::Vector3& from, const engine::Vector3& target) {
  _appearTime = 0.0f;
  _appearStartTime = engine::Time::time();
  _appearStart = from;
  _appearEnd = target;
  const engine::Vector3 n = (target - from).Normalized();
  _tumbleAxis = engine::Vector3(n.z, 0.0f, -n.x);  // level and square to the flight
  // A vertical throw, or one that starts at its target, has no level direction, so it tumbles
  // about the right axis instead.
  if (_tumbleAxis.Normalized() == engine::Vector3::Zero()) _tumbleAxis = engine::Vector3::Right();
  _isUpsideDown = true;
  _upsideDownAnimationTime = 0.0f;
  // Poses the glass at the start of the throw straight away, and brings the flip weight back to
  // upside down after an earlier round.
  Tick();
}

void TopFloorGlass::Fly(const engine::Quaternion& flip, float lift) {
  const float t = engine::Time::time() - _appearStartTime;
  _appearTime = t;
  engine::Vector3 at = _appearEnd + (_appearStart - _appearEnd) * appearPositionCurve.Evaluate(t);
  // Height has its own curve, and values above 1 carry the glass over its starting point: at 1.4,
  // a throw from height 2 down to 0 peaks at 2.8.
  at.y = std::lerp(_appearEnd.y, _appearStart.y, appearHeightCurve.Evaluate(t));
  const engine::Quaternion rotation = flip * engine::Quaternion::AngleAxis(appearRotationCurve.Evaluate(t), _tumbleAxis);
  // Near the landing the glass settles onto its rim.
  at -= (rotation * engine::Vector3::Up()) * (lift * std::clamp((t - 0.4f) / 0.05f, 0.0f, 1.0f));
  transform()->SetPosition(at);
  transform()->SetRotation(rotation);
  engine::Vector3 squashed = _originalScale;
  squashed.y = 0.0f;
  transform()->SetLocalScale(_originalScale + (squashed - _originalScale) * appearScaleCurve.Evaluate(t));
  _prevPosition = at;
  // Minus one marks the flight as over, so from the next Tick the pose from FreeStep or HeldStep
  // stands.
  if (t > AnimationCurveExtensions::Duration(appearPositionCurve)) _appearTime = -1.0f;
}

// Tips the glass by a damped spring that pulls _up towards the last frame's movement, then blends
// that lean with the flip by the upside-down weight. At weight 1 the lean has no effect.
void TopFloorGlass::Lean(const engine::Vector3& next, const engine::Quaternion& flip, float dt) {
  const engine::Vector3 d = next - _prevPosition;
  _upVelocity -= _upVelocity * std::min(1.0f, dt * 10.0f);
  _upVelocity += (d - _up) * 100.0f * dt;
  _upVelocity = engine::Vector3::ClampMagnitude(_upVelocity, 20.0f);
  _up += engine::Vector3::ClampMagnitude(_upVelocity * dt, 20.0f);
  // Standing on the table it stands straight; in the air it leans with its motion.
  const float k = std::clamp((next.y - _tableMiddle.y) / 0.02f, 0.0f, 1.0f);
  const float settle = std::clamp(1.0f - k, 0.0f, 1.0f);
  _up.x += (0.0f - _up.x) * settle;
  _up.z += (0.0f - _up.z) * settle;
  _up.y = 1.0f;
  const engine::Vector3 axis = engine::Vector3::Lerp(_up, flip * engine::Vector3::Up(), std::clamp(_upsideDownWeight, 0.0f, 1.0f));
  transform()->SetRotation(engine::Quaternion::FromToRotation(engine::Vector3::Up(), axis));
  _prevPosition = next;
}

engine::Vector3 TopFloorGlass::DragPoint(const STTouch& touch) const {
  const engine::Ray ray = touch.ToRay();
  float enter = 0.0f;
  // A ray that misses the plane has no point on it, so the ray's origin stands in.
  return _tablePlane.Raycast(ray, enter) ? ray.GetPoint(enter) : ray.origin;
}

// Springs the glass towards the finger across the table, while the height comes from the pick-up
// curve alone. The target is clamped before the spring acts, so the glass is not pulled towards a
// place it may not stand.
engine::Vector3 TopFloorGlass::HeldStep(const engine::Vector3& p, float dt) {
  const TopFloorGlassManager* glasses = RoomGlassManager();
  engine::Vector3 target = DragPoint(*_touch) + _startingOffset;
  if (glasses != nullptr) target = glasses->ClampGlassPosition(target, *this);
  // Damping comes first and is capped at the whole velocity, so a long frame cannot reverse it.
  // With the defaults and dt 0.02, 40 percent is lost, then a glass at rest 0.1 away gains speed
  // 0.4 and moves 0.008.
  _velocity -= _velocity * std::min(1.0f, dt * damping);
  _velocity += (target - p) * toTarget * dt;
  const engine::Vector3 step = engine::Vector3::ClampMagnitude(_velocity * dt, 20.0f);
  const float lift = pickUpCurve.Evaluate(engine::Time::time() - _touch->StartTime);
  return {p.x + step.x, std::max(_pickUpPosition.y, lift), p.z + step.z};
}

// Lets a released glass slide on with its remaining speed while it falls from the release height
// to whatever lies beneath it.
engine::Vector3 TopFloorGlass::FreeStep(const engine::Vector3& p, float dt) {
  _velocity.y = 0.0f;
  const engine::Vector3 step = engine::Vector3::ClampMagnitude(_velocity * dt, 20.0f);
  _velocity = engine::Vector3::Lerp(_velocity, engine::Vector3::Zero(), std::clamp(10.0f * dt, 0.0f, 1.0f));
  const float before = _releaseTime;
  _releaseTime += dt;
  engine::Vector3 next{p.x + step.x, _tableMiddle.y, p.z + step.z};
  const TopFloorGlassManager* glasses = RoomGlassManager();
  const float surface = glasses != nullptr ? glasses->GetGlassHeight(next, *this) : _tableMiddle.y;
  // An upside-down glass rests at table height; as it turns upright, the surface found by
  // GetGlassHeight takes over in proportion.
  const float rest = std::lerp(_tableMiddle.y, surface, 1.0f - _upsideDownWeight);
  // The max stops a glass released below its resting height from being held under the surface.
  // Released at 1 over a rest of 0, it is at 0.5 after 0.06 seconds with the default curve.
  next.y = std::lerp(rest, std::max(_releasePosition.y, rest), releaseCurve.Evaluate(_releaseTime));
  // Comparing the times before and after the step makes the landing fire once, in the frame that
  // crosses the moment, whatever the frame rate.
  if (before < releaseHitGroundTime && _releaseTime >= releaseHitGroundTime) {
    engine::Debug::Log("topfloor: " + gameObject()->name() + " lands");
    if (!_hasDoneTouchPress) PlayEffect(&TopFloorTeaMachineSoundFx::pouring_glassesHitEffect, "pouring_glassesHitEffect");
  }
  return next;
}

void TopFloorGlass::Tick() {
  const float duration = FlipDuration();
  const float dt = engine::Time::deltaTime();
  // The clock runs forward towards upright and back towards upside down, so a flip reversed midway
  // returns from where it is. After 0.1 of 0.3 seconds the weight is about 0.67.
  _upsideDownAnimationTime = std::clamp(_upsideDownAnimationTime + (_isUpsideDown ? -dt : dt), 0.0f, duration);
  _upsideDownWeight = duration > 0.0f ? 1.0f - _upsideDownAnimationTime / duration : (_isUpsideDown ? 1.0f : 0.0f);
  // Must come before the step is chosen, so that a lifted finger already gives a free step in this
  // frame.
  if (_touch != nullptr && _touch->State == STTouchState::Release) DropGlass();
  const engine::Vector3 p = transform()->position();
  engine::Vector3 next = _touch != nullptr ? HeldStep(p, dt) : FreeStep(p, dt);
  if (const TopFloorGlassManager* glasses = RoomGlassManager()) next = glasses->ClampGlassPosition(next, *this);
  const float lift = upsideDownOffsetCurve.Evaluate(_upsideDownAnimationTime) * _glassHeight;
  const engine::Quaternion flip =
      engine::Quaternion::AngleAxis(upsideDownRotationCurve.Evaluate(_upsideDownAnimationTime), engine::Vector3::Right());
  // Added after clamping and worked out afresh each frame. Both steps set their own height rather
  // than building on the current one, so the lift does not pile up.
  next += engine::Vector3::Up() * lift;
  transform()->SetPosition(next);
  Lean(next, flip, dt);
  // Runs last because a flight replaces the position and rotation set above.
  if (_appearTime >= 0.0f) Fly(flip, lift);
  if (drinkingSequence.IsEating()) {
    // One fill goes for each Tick in which the sequence reports eating, and the count stops at
    // zero.
    liquid.Eat();
    engine::Debug::Log("topfloor: " + gameObject()->name() + " holds " + std::to_string(liquid.fillCount()) + " fills");
  }
}

engine::GameObject* TopFloorGlass::GetGameObject() const { return const_cast<TopFloorGlass*>(this)->gameObject(); }

void TopFloorGlass::StartConsuming(engine::Transform* eatingTarget, bool autoConsume) {
  drinkingSequence.StartConsumptionRitual(eatingTarget, autoConsume);
}

void TopFloorGlass::Fill(const engine::Color& color) {
  // A glass still turning over catches nothing.
  if (_upsideDownWeight >= 0.1f) return;
  liquid.Fill(color);
  engine::Debug::Log("topfloor: " + gameObject()->name() + " is filled to " + std::to_string(liquid.fillCount()));
  const float now = engine::Time::time();
  // The fill above has already counted; only the sound is limited. The time is stored just when it
  // plays, so fills at 0, 0.3 and 0.6 seconds sound at 0 and 0.6.
  if (_lastFillTime >= 0.0f && now - _lastFillTime <= 0.5f) return;
  // The pitch rises with the displayed level, which trails the count, so a fill is heard at the
  // level from before it.
  const float pitch = std::lerp(NotePitch(-1), NotePitch(1), std::clamp(liquid.normalizedLiquidLevel(), 0.0f, 1.0f));
  PlayTeaMachineEffect(&TopFloorTeaMachineSoundFx::pouring_glassesLiquidFillEffect, "pouring_glassesLiquidFillEffect",
                       ScreenPan(), AudioManager::kDefaultVolume, pitch);
  _lastFillTime = now;
}

float TopFloorGlass::ScreenPan() const {
  return AudioManager::GetPan(transform()->position(), engine::Camera::main());
}

void TopFloorGlass::PlayEffect(TeaMachineEffectSlot slot, const char* name) const {
  PlayTeaMachineEffect(slot, name, ScreenPan(), AudioManager::kDefaultVolume, NotePitch(notePitch));
}

// Adds the fills directly, so unlike Fill it also works while the glass is still turning over.
void TopFloorGlass::FillCompletely() {
  _isUpsideDown = false;
  liquid.FillCompletely();
}

void TopFloorGlass::OnTouchStart(STTouch& touch, const engine::Vector3& hitPoint) {
  _pickUpPosition = transform()->position();
  const float now = engine::Time::time();
  // The press that turns a glass over plays the flip sound and leaves _hasDoneTouchPress unset, so
  // its release is silent.
  if (_isUpsideDown) {
    PlayEffect(&TopFloorTeaMachineSoundFx::pouring_glassesFlipEffect, "pouring_glassesFlipEffect");
  } else {
    _hasDoneTouchPress = true;
    if (_lastTouchPressTime < 0.0f || now - _lastTouchPressTime > 0.2f) {
      PlayEffect(&TopFloorTeaMachineSoundFx::pouring_glassesTouchPressEffect, "pouring_glassesTouchPressEffect");
      _lastTouchPressTime = now;
    }
  }
  _isUpsideDown = false;
  _touch = &touch;
  // Claims the touch: OnTouch passes over presses that are already used.
  touch.Used = true;
  // The glass follows the finger exactly across and keeps its depth offset.
  _tablePlane = engine::Plane(_tablePlane.normal, hitPoint);
  // Measured after the plane has moved to the hit point, so the offset fits the plane that later
  // drags use. With the glass at z 2.0 and the finger at 1.7, the offset keeps 0.3 of depth.
  const engine::Vector3 q = DragPoint(touch), p = transform()->position();
  _startingOffset = {0.0f, _tableMiddle.y - q.y, p.z - q.z};
}

void TopFloorGlass::DropGlass() {
  // Tick, OnTouch and SetGlassesMoveble can all drop the same glass; the first call clears the
  // touch and the rest end here, so the fall starts once.
  if (_touch == nullptr) return;
  if (_hasDoneTouchPress) {
    _hasDoneTouchPress = false;
    // Taps of a tenth of a second or less make no release sound.
    if (engine::Time::time() - _touch->StartTime > 0.1f) {
      PlayEffect(&TopFloorTeaMachineSoundFx::pouring_glassesTouchReleaseEffect, "pouring_glassesTouchReleaseEffect");
    }
  }
  _touch = nullptr;
  // Restarts the fall, which FreeStep plays from the position stored below.
  _releaseTime = 0.0f;
  _releasePosition = transform()->position();
}

void TopFloorGlass::Reset() {
  // Only the clock is set back here; IsUpsideDown reads the weight, which follows at the next
  // Tick.
  _upsideDownAnimationTime = 0.0f;
  _isUpsideDown = true;
  liquid.Empty();
  drinkingSequence.Reset();
  _hasDoneTouchPress = false;
  _touch = nullptr;  // a kept record would belong to another finger by the next visit
}

float TopFloorGlass::GetTopY() const {
  const auto* box = const_cast<TopFloorGlass*>(this)->gameObject()->GetComponent<engine::Collider>();
  return box != nullptr ? box->bounds().max().y : transform()->position().y;
}

void TopFloorGlassManager::Setup() {
  for (GlassInfo& info : glasses) {
    TopFloorGlass* glass = info.glass.Get();
    if (glass == nullptr) continue;
    glass->liquid.maxFills = info.fillsNeeded;
    glass->notePitch = info.notePitch;
    info.glassCollider = glass->gameObject()->GetComponentInChildren<engine::Collider>();
    // The last glass found sets the layer that OnTouch casts against, so all glasses must share
    // one layer.
    _glassLayer = glass->gameObject()->layer();
  }
}

void TopFloorGlassManager::LateSetup() {
  for (GlassInfo& info : glasses) {
    if (TopFloorGlass* glass = info.glass.Get()) glass->gameObject()->SetActive(false);
  }
}

// The registered handler is bound to this manager, so it must leave before the manager goes away.
void TopFloorGlassManager::Unsetup() { touchRegistration_.Leave(); }

void TopFloorGlassManager::SpawnGlasses() {
  PlayTeaMachineEffect(&TopFloorTeaMachineSoundFx::pouring_glassesJumpOffTopOfMachineEffect,
                       "pouring_glassesJumpOffTopOfMachineEffect");
  Game* game = Game::Instance();
  TopFloor* room = game != nullptr ? game->topFloor() : nullptr;
  const engine::Vector3 table = room != nullptr && room->tableTransform.Get() != nullptr ? room->tableTransform->position() : engine::Vector3::Zero();
  const float distance = engine::Random::Range(4.0f, 4.5f);
  const float angle = engine::Random::Range(30.0f, 85.0f) * (engine::Random::value() < 0.5f ? -1.0f : 1.0f) * 0.0174532925f;
  // Distance 4 at 30 degrees lands 2 across and about 3.46 deep from the table's middle. At 85
  // degrees the 3.98 across is cut to 3 for a table at x 0.
  const engine::Vector3 point(std::clamp(table.x + distance * std::sin(angle), -3.0f, 3.0f), table.y, table.z + distance * std::cos(angle));
  // The glasses leap off the machine's top.
  const TopFloorMagicObject* machine = room != nullptr ? room->teaMachine.Get() : nullptr;
  const engine::Vector3 from = machine != nullptr ? machine->transform()->position() + engine::Vector3(0.0f, 1.0f, 0.0f) : point;
  for (GlassInfo& info : glasses) {
    if (TopFloorGlass* glass = info.glass.Get()) {
      glass->gameObject()->SetActive(true);
      // All glasses share one landing point. They can, because ClampGlassPosition does not push
      // upside-down glasses apart.
      glass->Appear(from, point);
    }
  }
  // Joining again is a no-op, so a second throw adds no second handler.
  if (touchRegistration_.dispatcher() == nullptr) {
    touchRegistration_.Join(engine::Bind<&TopFloorGlassManager::OnTouch>(this), STTouchPriority::PLAYER - 1);
  }
  char where[64];
  std::snprintf(where, sizeof where, "(%.2f, %.2f, %.2f)", point.x, point.y, point.z);
  engine::Debug::Log(std::string("topfloor: the glasses are thrown onto the table at ") + where);
}

void TopFloorGlassManager::HideGlasses() {
  for (GlassInfo& info : glasses) {
    if (TopFloorGlass* glass = info.glass.Get()) {
      glass->Reset();
      glass->gameObject()->SetActive(false);
    }
  }
}

void TopFloorGlassManager::SetGlassesMoveble(bool movable) {
  _movable = movable;
  for (auto it = glasses.rbegin(); it != glasses.rend(); ++it) {
    // Held glasses are dropped whichever way the switch goes. When it goes off this matters most,
    // since OnTouch then returns before its own release check.
    if (TopFloorGlass* glass = it->glass.Get()) glass->DropGlass();
  }
}

void TopFloorGlassManager::FillAllGlasses() {
  for (GlassInfo& info : glasses) {
    if (TopFloorGlass* glass = info.glass.Get()) glass->FillCompletely();
  }
}

bool TopFloorGlassManager::AreAllGlassesFilled() const {
  // Missing glasses count as filled, so an empty list is filled too.
  return std::all_of(glasses.begin(), glasses.end(), [](const GlassInfo& i) { return i.glass.Get() == nullptr || i.glass->IsFilled(); });
}

void TopFloorGlassManager::PutGlassesOnPlates() {
  TopFloorPlateManager* plates = RoomPlateManager();
  for (int i = 0; i < 3 && i < static_cast<int>(glasses.size()); ++i) {
    TopFloorGlass* glass = glasses[static_cast<std::size_t>(i)].glass.Get();
    TopFloorPlate* plate = plates != nullptr ? plates->PlateAt(i) : nullptr;
    if (glass == nullptr || plate == nullptr) continue;
    plate->SetPlateObjectForConsumptionDebug(glass);
    glass->SetTargetPosition(plate->transform()->position());
  }
}

engine::Vector3 TopFloorGlassManager::ClampGlassPosition(const engine::Vector3& position, const TopFloorGlass& movingGlass) const {
  // An upside-down glass is neither pushed aside nor kept near the table's middle, which leaves
  // the throw's landing point untouched.
  if (movingGlass.IsUpsideDown()) return position;
  engine::Vector3 out = position;
  for (auto it = glasses.rbegin(); it != glasses.rend(); ++it) {
    const TopFloorGlass* other = it->glass.Get();
    // Only a wider glass pushes a narrower one. Glasses of equal radius ignore each other, and no
    // pair pushes both ways.
    if (other == nullptr || other == &movingGlass || other->radius <= movingGlass.radius) continue;
    engine::Vector3 away = out - other->transform()->position();
    away.y = 0.0f;
    const float overlap = other->radius + movingGlass.radius - away.Magnitude();
    // Moves the glass out until the two just touch: radii 0.4 and 0.3 at a distance of 0.5 overlap
    // by 0.2, so it shifts by 0.2. Each push starts from the result of the one before.
    out += away.Normalized() * std::max(0.0f, overlap * std::lerp(0.5f, 1.0f, std::clamp(overlap + 1.0f, 0.0f, 1.0f)));
  }
  const engine::Transform* table = RoomTable();
  const engine::Vector3 middle = table != nullptr ? table->position() : engine::Vector3::Zero();
  engine::Vector3 offset = out - middle;
  offset.y = 0.0f;
  const float length = offset.Magnitude();
  // A length is never negative, so only the upper end of the range, 5, matters here.
  const float kept = Utils::SoftClampPositional(length, engine::Vector2(-42.0f, 5.0f), 0.1f);
  // Scaling keeps the direction from the middle; the test avoids dividing by zero for a glass
  // standing right on it.
  if (length > 1e-5f) offset *= kept / length;
  return {middle.x + offset.x, out.y, middle.z + offset.z};
}

float TopFloorGlassManager::GetGlassHeight(const engine::Vector3& position, const TopFloorGlass& movingGlass) const {
  if (movingGlass.IsUpsideDown()) return position.y;
  float h = position.y;
  const engine::Collider* own = movingGlass.gameObject()->GetComponent<engine::Collider>();
  for (const GlassInfo& info : glasses) {
    const TopFloorGlass* other = info.glass.Get();
    const engine::Collider* box = info.glassCollider.Get();
    if (other == nullptr || other == &movingGlass || !other->IsUpsideDown() || box == nullptr || own == nullptr) continue;
    // Measured level, ignoring height: two glasses of radius 0.3 must be within 0.432 of each
    // other before one can stand on the other.
    if (Utils::XZDistance(other->transform()->position(), position) > 0.72f * (other->radius + movingGlass.radius)) continue;
    // Only a glass whose base is lower can carry this one. Among several, the highest top wins.
    if (box->bounds().min().y < own->bounds().min().y) h = std::max(h, box->bounds().max().y);
  }
  const TopFloorPlateManager* plates = RoomPlateManager();
  const float table = plates != nullptr ? plates->GetPlateAt(position, 1.1f * movingGlass.radius).y : position.y;
  return std::max(h, table);
}

// Picks by distance alone, height included, and the earlier entry wins a tie. The glass may still
// refuse the fill because it is upside down, so a returned glass is no proof that it took one.
TopFloorGlass* TopFloorGlassManager::FillClosestGlass(const engine::Vector3& position, const engine::Color& color) {
  TopFloorGlass* closest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  for (GlassInfo& info : glasses) {
    TopFloorGlass* glass = info.glass.Get();
    if (glass == nullptr) continue;
    const engine::Vector3 d = glass->transform()->position() - position;
    const float squared = engine::Vector3::Dot(d, d);
    if (squared < best) {
      best = squared;
      closest = glass;
    }
  }
  if (closest != nullptr) closest->Fill(color);
  return closest;
}

void TopFloorGlassManager::OnTouch(SimplyTouch::TouchList& touches) {
  if (!_movable) return;
  for (STTouch* t : touches) {
    if (t->State != STTouchState::Press || t->Used) continue;
    engine::RaycastHit hit;
    // The cast is a sphere of radius 0.5, so a finger slightly beside a glass still picks it up.
    // The mask limits hits to the glasses' layer.
    if (!engine::Physics::SphereCast(t->ToRay(), 0.5f, hit, 100.0f, 1 << _glassLayer)) continue;
    for (auto it = glasses.rbegin(); it != glasses.rend(); ++it) {
      // Matches the collider cached in Setup, so a hit on another collider in that layer starts no
      // drag.
      if (it->glass.Get() != nullptr && it->glassCollider.Get() == hit.collider) it->glass->OnTouchStart(*t, hit.point);
    }
  }
  // Every held glass whose finger has lifted is dropped in this frame, upside-down ones or not.
  for (auto it = glasses.rbegin(); it != glasses.rend(); ++it) {
    TopFloorGlass* glass = it->glass.Get();
    if (glass != nullptr && glass->touch() != nullptr && glass->touch()->State == STTouchState::Release) glass->DropGlass();
  }
}

}  // namespace zanthe
