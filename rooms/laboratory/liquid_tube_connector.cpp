/*
 * Hangs a balloon at the end of the tube, sends a column of liquid to it and lets it go once the
 * flow stops. Fill only notes what arrives in a frame; Tick hangs a balloon if there is none,
 * moves the column and pours once its head, _colorEnd, reaches 1. Without a new Fill the tail,
 * _colorStart, runs after the head, and its arrival releases the balloon. A balloon that had
 * liquid combined in goes to the pool's introduction, any other flies away.
 */
#include "rooms/laboratory/liquid_tube_connector.h"

#include <cmath>
#include <limits>

#include "core/camera/camera_target_controller.h"
#include "core/level/level_manager.h"
#include "core/save/lab_save_data.h"
#include "devtools/hud/developer_tools.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/platform/input.h"
#include "engine/render/shader.h"
#include "engine/physics3d/rigidbody.h"
#include "platform/tracking.h"
#include "rooms/laboratory/lab_sounds.h"
#include "rooms/laboratory/laboratory.h"
#include "rooms/laboratory/liquid_balloon.h"
#include "rooms/laboratory/mix_look.h"
#include "rooms/laboratory/shootable_liquid_object.h"
#include "rooms/laboratory/shootable_pool.h"

namespace zanthe {

namespace {
constexpr float kColumnRise = 5.0f;  // per second: 0.2 s from the mixer to the balloon
// The tail needs 0.5 s for the whole tube.
constexpr float kColumnFall = 2.0f;
constexpr float kBalloonFillRate = 1.0f;
constexpr float kDeveloperDrain = 1.0f;

engine::Material* InsideMaterial(const engine::Handle<engine::Renderer>& renderer) {
  engine::Renderer* r = renderer.Get();
  return r != nullptr ? r->material() : nullptr;
}

engine::Quaternion Tremble(float degrees) {
  // The random vector has length one, so no single angle exceeds the given degrees.
  return engine::Quaternion::Euler(engine::Random::onUnitSphere() * degrees);
}
}  // namespace

void LiquidTubeConnector::Setup() {
  _colorStartId = engine::Shader::PropertyToID("_ColorStart");
  _colorEndId = engine::Shader::PropertyToID("_ColorEnd");
  _timePannerId = engine::Shader::PropertyToID("_TimePanner");
  _originalLocalRotation = transform()->localRotation();
  _rotation = _originalLocalRotation;
  _emptyLiquid.color = engine::Color(1, 1, 1, 0.2f);
  if (const engine::Material* m = InsideMaterial(insideLiquidRenderer)) _bubbleSpeed = m->GetFloat("_BubbleSpeed");
}

LiquidBalloon* LiquidTubeConnector::GetCurrentContrainerToFill() const { return _containerToFill.Get(); }

void LiquidTubeConnector::FillStart() {
  const LiquidContainer* drained = liquidContainer.Get();
  Laboratory* lab = Laboratory::Current();
  // An empty flask neither makes room in the pool nor flashes the panel, but the tube takes on its
  // mix look all the same.
  if (drained != nullptr && drained->liquidLevel() > 0.0f) {
    if (ShootablePool* pool = shootablePool.Get()) pool->TryRecycleFirstIfNeeded();
    if (MixPanel* panel = lab != nullptr ? lab->mixPanel.Get() : nullptr) panel->StartBalloonSymbolFlash();
  }
  if (drained != nullptr) ApplyMixLook(InsideMaterial(insideLiquidRenderer), drained->labMix);
}

void LiquidTubeConnector::Fill(const Liquid* liquid, const LabMix* mix) {
  const float frame = static_cast<float>(engine::Time::frameCount());
  // Calls in frames 100 and 101 belong to one pour; after a skipped frame the next call starts a
  // new one. A call turned away below doesn't update _fillTime, so it counts as new again until
  // the tube is clear.
  const bool newFill = frame - _fillTime > 1.0f;
  // The previous column is still on its way down the tube.
  if (newFill && _colorEnd != 0.0f) return;
  // Without a liquid the balloon still inflates but takes no colour (and no potion).
  _hasFillingLiquid = liquid != nullptr;
  if (liquid != nullptr) _fillingLiquid = *liquid;
  _hasFillingMix = mix != nullptr;
  if (mix != nullptr) _fillingMix.Set(*mix);
  _isFilling = true;
  if (newFill) {
    // Only a pour that starts without liquid takes the pale empty colour. One that runs dry midway
    // keeps the colour it had.
    if (liquid == nullptr) _fillingLiquid = _emptyLiquid;
    if (engine::Material* m = InsideMaterial(insideLiquidRenderer)) m->SetColor("_Color", _fillingLiquid.color);
  }
  _fillTime = frame;
  if (const LiquidBalloon* balloon = _containerToFill.Get()) {
    const float level = balloon->GetNormalizedLiquidLevel();
    _balloonFillLoop = KeepLabLoop(&LabAudioHub::balloonInflatingLoop, _balloonFillLoop, 0.0f, FillSoundCurve.Evaluate(level),
                                   std::numeric_limits<float>::lowest());
    _flaskEmptying = KeepLabLoop(&LabAudioHub::mixFlaskEmptyingLook, _flaskEmptying, 0.0f, 1.0f, AudioManager::kLoopOwnPitch);
  }
}

void LiquidTubeConnector::Tick() {
  const float dt = engine::Time::deltaTime();
  if (!_containerToFill) {
    HangNewBalloon();
  } else {
    // Runs before MoveColumn, which uses up the filling flag that the key's Fill sets.
    DeveloperKeys(dt);
  }
  MoveColumn(dt);
  // Pouring goes on while the tail catches up. If the flow stops with the head at 0.4, the head
  // arrives after 0.3 s and the tail after 0.5 s, so the balloon still gets about 0.2 units. The
  // balloon is tested again because MoveColumn may just have released it.
  if (_colorEnd >= 1.0f && _containerToFill) FillBalloon(dt);
  WriteMaterial();
}

void LiquidTubeConnector::HangNewBalloon() {
  ShootablePool* pool = shootablePool.Get();
  const LiquidContainer* drained = liquidContainer.Get();
  ShootableLiquidObject* shootable = pool != nullptr ? pool->CreateNewShootable(drained != nullptr ? &drained->liquid : nullptr) : nullptr;
  // With no pool or no shootable to be had, the next Tick tries again.
  if (shootable == nullptr) return;
  shootable->SetEnabled(false);
  engine::Rigidbody* body = shootable->gameObject()->GetComponentInChildren<engine::Rigidbody>();
  // A balloon that has flown away comes back kinematic and couldn't swing from the joint.
  if (body != nullptr) body->SetIsKinematic(false);
  if (engine::Collider* collider = shootable->colliderRef.Get()) collider->SetIsTrigger(false);
  LiquidBalloon* balloon = shootable->GetLiquidBalloon();
  _containerToFill = balloon;
  _hasMixed = false;
  engine::Joint* joint = endJoint.Get();
  if (joint != nullptr) {
    shootable->transform()->SetPosition(joint->transform()->position());
    shootable->transform()->SetRotation(engine::Quaternion::Identity());
    if (body != nullptr) {
      // The body is placed along with the transform, so both agree on where the balloon is before
      // the joint takes hold.
      body->SetPosition(joint->transform()->position());
      body->SetRotation(engine::Quaternion::Identity());
    }
  }
  if (balloon == nullptr) return;
  // Besides the level this clears the record of combined liquid from an earlier use, which
  // ReleaseBall would otherwise read as a filled balloon.
  balloon->Empty(balloon->liquidCapacity, DisappearDirectionEnum::None);
  balloon->SetConnectedJoint(joint);
  balloon->SetColor(_emptyLiquid.color);
  // Has to happen before the balloon's next Tick, because a joint without a connected body makes
  // it count as detached.
  if (joint != nullptr) joint->SetConnectedBody(body);
}

// Inflating or deflating the hanging balloon by hand; only where the developer tools were made,
// so no player's keyboard can reach it.
void LiquidTubeConnector::DeveloperKeys(float dt) {
  if (DeveloperTools::root() == nullptr) return;
  if (engine::Input::GetKey(engine::KeyCode::F)) {
    // Inflates without liquid or mix, so a balloon filled this way alone flies off when released.
    Fill(nullptr, nullptr);
  } else if (engine::Input::GetKey(engine::KeyCode::G)) {
    if (LiquidBalloon* balloon = _containerToFill.Get()) balloon->Empty(kDeveloperDrain * dt, DisappearDirectionEnum::None);
  }
}

void LiquidTubeConnector::MoveColumn(float dt) {
  if (_isFilling) {
    _colorEnd = engine::Mathf::MoveTowards(_colorEnd, 1.0f, kColumnRise * dt);
    _colorStart = 0.0f;
    // The flag lasts one frame, so the flow continues only if Fill is called every frame.
    _isFilling = false;
    // Starts from the rest rotation each time, which keeps the small shakes from adding up.
    _rotation = _originalLocalRotation * Tremble(0.2f);
  } else if (_colorStart < 1.0f) {
    _colorStart = engine::Mathf::MoveTowards(_colorStart, 1.0f, kColumnFall * dt);
    _colorEnd = engine::Mathf::MoveTowards(_colorEnd, 1.0f, kColumnFall * dt);
    if (_colorStart >= 1.0f) {
      // An empty tube is what lets Fill accept a new pour.
      _colorEnd = 0.0f;
      ReleaseBall();
    }
  }
  if (_explosionTimer > 0.0f) {
    _explosionTimer -= dt;
    // Applied on top of the current rotation; the next filling frame begins from rest again.
    _rotation = _rotation * Tremble(_explosionForce);
  }
  transform()->SetLocalRotation(_rotation);
}

void LiquidTubeConnector::FillBalloon(float dt) {
  // Tick calls this only while a balloon hangs, so the pointer is used unchecked.
  LiquidBalloon* balloon = _containerToFill.Get();
  const LiquidContainer* drained = liquidContainer.Get();
  if (!_hasMixed && drained != nullptr && drained->liquidLevel() > 0.0f) ApplyMixLook(balloon->GetLiquidMaterial(), drained->labMix);
  const bool firstTime = !_hasMixed;
  // The mix is handed over on the balloon's first pouring frame alone; one that turns up later
  // isn't copied into it. Colour keeps blending on every frame that has a liquid.
  balloon->Fill(kBalloonFillRate * dt, _hasFillingLiquid ? &_fillingLiquid : nullptr, firstTime && _hasFillingMix ? &_fillingMix : nullptr);
  if (_hasRecipe && _hasFillingMix && !_fillingMix.mix.empty()) {
    const LevelData* level = LevelManager::GetCurrentLevel();
    Tracking::SendEvent(Tracking::UserCreatedPotionBall,
                        std::vector<std::string>{"Location Name", level != nullptr ? level->levelName : std::string(),
                                                 "Potion Ingredient", _fillingMix.ToString()});
    // At most one event is sent until the release of a filled balloon sets the flag again.
    _hasRecipe = false;
  }
  _hasMixed = true;
}

void LiquidTubeConnector::WriteMaterial() {
  engine::Material* m = InsideMaterial(insideLiquidRenderer);
  if (m == nullptr) return;
  m->SetFloat(_colorStartId, _colorStart);
  m->SetFloat(_colorEndId, _colorEnd);
  m->SetFloat(_timePannerId, std::fmod(engine::Time::time() * _bubbleSpeed, 1.0f));
}

void LiquidTubeConnector::ReleaseBall() {
  LiquidBalloon* balloon = _containerToFill.Get();
  if (balloon == nullptr) return;
  if (engine::Joint* joint = endJoint.Get()) joint->SetConnectedBody(nullptr);
  ShootablePool* pool = shootablePool.Get();
  ShootableLiquidObject* shootable = balloon->gameObject()->GetComponent<ShootableLiquidObject>();
  // Decided by combined liquid and not by level, since a balloon can be inflated with no liquid at
  // all.
  if (balloon->HasCombinedLiquid()) {
    engine::Debug::Log("laboratory: a balloon of [" + balloon->labMix.ToString() + "] rolls onto the rail");
    if (pool != nullptr) pool->StartIntroduction(shootable, false);
    _hasRecipe = true;
    Laboratory* lab = Laboratory::Current();
    auto* camera = lab != nullptr ? dynamic_cast<CameraTargetController*>(lab->labCCameraTargetController.Get()) : nullptr;
    // The tutorial pan starts only from camera 0, so it doesn't interrupt another view.
    if (camera != nullptr && lab->labSaveData != nullptr && lab->labSaveData->IsDoingThrowingTutorial() &&
        camera->GetCameraCurrentID() == 0) {
      camera->DoTutorialPan();
    }
  } else {
    engine::Debug::Log("laboratory: an empty balloon flies away");
    balloon->SetConnectedJoint(nullptr);
    balloon->FlyAway();
  }
  // An empty slot makes the next Tick hang a new balloon.
  _containerToFill = nullptr;
}

// Hands the hanging balloon to the caller with neither introduction nor flight, or null if none
// hangs. The column isn't stopped, so what is left in the tube pours into the next balloon.
ShootableLiquidObject* LiquidTubeConnector::ReleaseHangingBall() {
  LiquidBalloon* balloon = _containerToFill.Get();
  if (balloon == nullptr) return nullptr;
  if (engine::Joint* joint = endJoint.Get()) joint->SetConnectedBody(nullptr);
  balloon->SetConnectedJoint(nullptr);
  _containerToFill = nullptr;
  return balloon->gameObject()->GetComponent<ShootableLiquidObject>();
}

void LiquidTubeConnector::Explode(float strength) {
  // A strength of 0.5 shakes for 0.35 s by up to 0.2 degrees a frame. A second call restarts the
  // timer and doesn't extend it.
  _explosionTimer = engine::Mathf::Lerp(0.2f, 0.5f, strength);
  _explosionForce = engine::Mathf::Lerp(0.1f, 0.3f, strength);
}

}  // namespace zanthe
