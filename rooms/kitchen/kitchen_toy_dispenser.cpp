/*
 * Moves toys between _activeToys, the recycler, the _disabledToys queue and the shooter, and lets
 * one finger on the lid control the shooting. Tick first restores the balance of the lists, then
 * fires if the lid is held open and the interval has passed. Toys in the recycler count as
 * available along with the queued ones, although they can't be shot yet. Init must run before
 * Setup, because it stores the scene position before the positioner may move the dispenser.
 */
#include "rooms/kitchen/kitchen_toy_dispenser.h"

#include <algorithm>

#include "core/camera/camera_target_controller.h"
#include "core/device/aspect_manager.h"
#include "core/game/game.h"
#include "core/save/achievements.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/geometry.h"
#include "engine/render/camera.h"
#include "kits/audio/audio_hub.h"
#include "kits/audio/audio_manager.h"
#include "rooms/kitchen/kitchen_audio_hubs.h"
#include "rooms/kitchen/kitchen_all.h"
#include "rooms/kitchen/kitchen_toy.h"

namespace zanthe {

namespace {
bool Contains(const std::vector<engine::Handle<KitchenToy>>& list, const KitchenToy* toy) {
  return std::any_of(list.begin(), list.end(), [&](const auto& h) { return h.Get() == toy; });
}
void Erase(std::vector<engine::Handle<KitchenToy>>& list, const KitchenToy* toy) {
  std::erase_if(list, [&](const auto& h) { return h.Get() == toy; });
}
}  // namespace

void KitchenToyDispenser::Init() {
  _startPostion = transform()->position();
  _lidCollider = gameObject()->GetComponentInChildren<engine::Collider>();
  AddSubComponent(&lid);
  AddSubComponent(&shooter);
  AddSubComponent(&recycler);
  AddSubComponent(&particles);
}

void KitchenToyDispenser::Setup() {
  FollowPositioner();
  // Copied per Setup, so a later change to MAX_TOYS_IN_SCENE has no effect on a running dispenser.
  _maxNumberOfToys = MAX_TOYS_IN_SCENE;
  _isShotAchievement = false;
  _registration.Join(engine::Bind<&KitchenToyDispenser::OnTouch>(this), STTouchPriority::PLAYER - 1);
}

// The marker asset outlives the scene, so the handler goes with the dispenser.
void KitchenToyDispenser::Unsetup() {
  _registration.Leave();
  _markerSubscription.Reset();
}

void KitchenToyDispenser::FollowPositioner() {
  const AspectRatioPositioner* p = positioner.Get();
  if (p != nullptr && p->gameObject()->activeInHierarchy()) transform()->SetPosition(p->transform()->position());
}

// The toy collider goes onto the play plane under the point where the first screen shows it;
// the camera is put back at once.
void KitchenToyDispenser::PlaceToyCollider() {
  const Kitchen* kitchen = Kitchen::Current();
  const Game* game = Game::Instance();
  engine::Transform* target = toyCollider.Get();
  engine::Camera* camera = game != nullptr ? game->mainCamera.Get() : nullptr;
  const auto* controller = kitchen != nullptr ? dynamic_cast<const CameraTargetController*>(kitchen->cameraController.Get()) : nullptr;
  if (target == nullptr || camera == nullptr || controller == nullptr || controller->targets.empty()) return;
  const CameraTarget& first = controller->targets.front();
  if (!first.transform) return;
  engine::Transform* view = camera->transform();
  const engine::Vector3 position = view->position();
  const engine::Quaternion rotation = view->rotation();
  const float fov = camera->fieldOfView();
  view->SetPositionAndRotation(first.transform->position(), first.transform->rotation());
  camera->SetFieldOfView(first.fieldOfView);
  // The target's screen point, seen from the first camera target, becomes a ray that is cut with
  // the z = 0 plane. The collider thus keeps its place on that screen and changes only its depth.
  const engine::Ray ray = camera->ScreenPointToRay(camera->WorldToScreenPoint(target->position()));
  float enter = 0.0f;
  engine::Plane(engine::Vector3::Forward(), engine::Vector3::Zero()).Raycast(ray, enter);
  target->SetPosition(ray.GetPoint(enter));
  camera->SetFieldOfView(fov);
  view->SetPositionAndRotation(position, rotation);
}

void KitchenToyDispenser::LateSetup() {
  // Loops over a copy, since AddToQueue erases from _activeToys. Idle toys are queued until 11 are
  // available; the rest stay in play.
  const auto active = _activeToys;
  for (const auto& toy : active) {
    if (NumbAvalableToysInQueue() >= AVAILABLE_POOL_SIZE) break;
    if (toy && toy->IsAvailableForRecycling()) AddToQueue(toy.Get(), true);
  }
  PlaceToyCollider();
  const Kitchen* kitchen = Kitchen::Current();
  if (AudioMarkerData* markers = kitchen != nullptr ? kitchen->kitchenMusicAudioMarkerData.Get() : nullptr) {
    // The lambda holds a handle instead of this, so a marker that fires once the dispenser is gone
    // does nothing.
    _markerSubscription = markers->OnMarkerTrigger.Subscribe([h = engine::Handle<KitchenToyDispenser>(this)] {
      if (KitchenToyDispenser* d = h.Get()) d->OnAudioMarker();
    });
  }
}

// Sorts a toy by its current state: an active object is in play, an inactive one goes into the
// queue. Registering a listed toy again changes nothing.
void KitchenToyDispenser::Register(KitchenToy* toy) {
  if (toy == nullptr || Contains(_activeToys, toy) || Contains(_disabledToys, toy)) return;
  if (toy->gameObject()->activeSelf()) {
    _activeToys.push_back(toy);
  } else {
    AddToQueue(toy, true);
  }
}

void KitchenToyDispenser::AddToActive(KitchenToy* toy) {
  if (toy != nullptr && !Contains(_activeToys, toy)) _activeToys.push_back(toy);
}

// Safe to repeat for a queued toy: it is switched off again, but OnRecycle and the lid animation
// run only when it is newly listed. The animation is also skipped while the lid is busy with
// another status.
void KitchenToyDispenser::AddToQueue(KitchenToy* toy, bool animate) {
  if (toy == nullptr) return;
  toy->EnableColliders(false);
  if (toy->rigidbody() != nullptr) toy->rigidbody()->SetIsKinematic(true);
  toy->gameObject()->SetActive(false);
  if (!Contains(_disabledToys, toy)) {
    _disabledToys.push_back(toy);
    toy->OnRecycle();
    if (animate && lid.lidStatus == KitchenToyDispenserLid::LidStatus::None) lid.PlayRecieveToy();
  }
  Erase(_activeToys, toy);
}

// The toy leaves the active count at once, before it reaches the queue. Null is accepted because
// UpdateAvailability passes on FirstRecyclable's result unchecked.
void KitchenToyDispenser::RecycleToy(KitchenToy* toy) {
  if (toy == nullptr) return;
  recycler.Add(toy);
  Erase(_activeToys, toy);
}

// Undoes AddToQueue but lists the toy nowhere; the caller decides that. GetToy puts it in
// _activeToys, ShootToy hands it to the shooter.
void KitchenToyDispenser::TakeOutOfQueue(KitchenToy* toy) {
  Erase(_disabledToys, toy);
  toy->gameObject()->SetActive(true);
  toy->EnableColliders(true);
  if (toy->rigidbody() != nullptr) toy->rigidbody()->SetIsKinematic(false);
}

KitchenToy* KitchenToyDispenser::GetToy(ToyShapeEnum shape, const std::vector<KitchenToy*>& except) {
  auto fits = [&](const engine::Handle<KitchenToy>& t) {
    return t && t->toyShape == shape && std::find(except.begin(), except.end(), t.Get()) == except.end();
  };
  for (const auto& t : _activeToys) {
    if (fits(t)) return t.Get();
  }
  for (const auto& t : _disabledToys) {
    if (!fits(t)) continue;
    KitchenToy* toy = t.Get();
    TakeOutOfQueue(toy);
    _activeToys.push_back(toy);
    return toy;
  }
  return nullptr;
}

void KitchenToyDispenser::CleanPlayArea() {
  // Runs backwards because AddToQueue erases the entry at i, which shifts only the entries already
  // handled.
  for (int i = NumbActiveToys() - 1; i >= 0; --i) AddToQueue(_activeToys[static_cast<size_t>(i)].Get(), false);
}

int KitchenToyDispenser::NumbAvalableToysInQueue() const {
  return static_cast<int>(_disabledToys.size()) + recycler.Count();
}

int KitchenToyDispenser::NumbActiveRecycableToys() const {
  return static_cast<int>(std::count_if(_activeToys.begin(), _activeToys.end(),
                                        [](const auto& t) { return t && t->IsAvailableForRecycling(); }));
}

// Free places plus idle toys that could be taken back. With a limit of 30, 28 in play and 5 of
// them idle, this gives 30 + 5 - 28 = 7.
int KitchenToyDispenser::NumbToysLeftToShootOut() const {
  return _maxNumberOfToys + NumbActiveRecycableToys() - NumbActiveToys();
}

float KitchenToyDispenser::CalculateShootingIntervall() const {
  // For 7 toys left the curve is read at 7 / 11, about 0.64; its value then scales the 0.1 second
  // base interval.
  const float left = static_cast<float>(NumbToysLeftToShootOut()) / static_cast<float>(AVAILABLE_POOL_SIZE);
  return shootOutFrequency.Evaluate(left) * SHOOT_INTERVALL_MACHINEGUN;
}

bool KitchenToyDispenser::CanShoot() const {
  // A full scene doesn't block shooting as long as one toy is idle, since UpdateAvailability can
  // take that one back.
  return NumbAvalableToysInQueue() >= AVAILABLE_POOL_SIZE &&
         (NumbActiveToys() < _maxNumberOfToys || NumbActiveRecycableToys() > 0);
}

KitchenToy* KitchenToyDispenser::FirstRecyclable() const {
  for (const auto& t : _activeToys) {
    if (t && t->IsAvailableForRecycling()) return t.Get();
  }
  return nullptr;
}

// Drops entries whose toy is gone and queues toys that were deactivated elsewhere. It then
// recycles at most two toys per tick, one for a short queue and one for a crowded scene, so a
// large shortage is made up over several ticks.
void KitchenToyDispenser::UpdateAvailability() {
  for (int i = NumbActiveToys() - 1; i >= 0; --i) {
    KitchenToy* toy = _activeToys[static_cast<size_t>(i)].Get();
    if (toy == nullptr) {
      _activeToys.erase(_activeToys.begin() + i);
    } else if (!toy->gameObject()->activeSelf()) {
      AddToQueue(toy, true);
    }
  }
  if (NumbAvalableToysInQueue() < AVAILABLE_POOL_SIZE) RecycleToy(FirstRecyclable());
  if (NumbActiveToys() > _maxNumberOfToys) RecycleToy(FirstRecyclable());
}

void KitchenToyDispenser::Tick() {
  UpdateAvailability();
  const float now = engine::Time::time();
  if (lid.IsOpen() && lid.IsTouch() && now - _shootTimeStamp > CalculateShootingIntervall() && CanShoot()) {
    ShootToy();
  }
  // Back to the scene position first, so that it applies whenever the positioner is missing or
  // inactive.
  transform()->SetPosition(_startPostion);
  FollowPositioner();
  if (lid.IsOpen()) {
    particles.StartSpitParticle();
  } else {
    particles.StopSpitParticle();
  }
}

void KitchenToyDispenser::PlayRelease() {
  KitchenAudioHub* bank = AudioHub::kitchen.Get();
  // While _source still holds a sound no second one starts, which keeps rapid shots from stacking
  // it.
  if (bank == nullptr || _source) return;
  _source = AudioManager::PlayEffect(bank->toyDispenserRelease.Get(), 0.0f, 1.0f);
}

KitchenToy* KitchenToyDispenser::ShootToy() {
  _shootTimeStamp = engine::Time::time();
  // CanShoot also counts toys in the recycler, so the queue itself can be empty even when it
  // returns true.
  if (!CanShoot() || _disabledToys.empty()) return nullptr;
  // Toys are queued at the back and shot from the front, so the one waiting longest goes first.
  KitchenToy* toy = _disabledToys.front().Get();
  TakeOutOfQueue(toy);
  PlayRelease();
  shooter.ShootToy(toy);
  engine::Debug::Log("kitchen: the dispenser shoots '" + toy->gameObject()->name() + "'; " +
                     std::to_string(NumbAvalableToysInQueue()) + " left inside");
  if (!_isShotAchievement) {
    _isShotAchievement = true;
    Achievements::SetAchievementCompleted(Achievements::AchievementsList::toySpitt);
  }
  return toy;
}

bool KitchenToyDispenser::HitsLid(const STTouch& touch) const {
  engine::RaycastHit hit;
  return _lidCollider && _lidCollider->Raycast(touch.ToRay(), hit, 100.0f);
}

// Follows one touch from press to release and ignores other fingers meanwhile. Held shooting
// happens in Tick; the release adds a shot only if the touch was a tap, or a puff of particles
// when no toy can be shot.
void KitchenToyDispenser::OnTouch(SimplyTouch::TouchList& touches) {
  if (_lidTouch == nullptr) {
    for (STTouch* touch : touches) {
      if (touch->State != STTouchState::Press || touch->Used || !HitsLid(*touch)) continue;
      touch->Used = true;
      _lidTouch = touch;
      lid.RegisterTouch(touch);
      if (KitchenAudioHub* bank = AudioHub::kitchen.Get()) AudioManager::PlayEffect(bank->toyDispenserGrab.Get(), touch);
      return;
    }
    return;
  }
  if (_lidTouch->State != STTouchState::Release) return;
  const bool tapped = _lidTouch->Tapped();
  lid.ClearTouch();
  if (tapped) {
    if (CanShoot()) {
      ShootToy();
    } else {
      particles.PlayToyShootOut(0.05f);
    }
  }
  _lidTouch = nullptr;
}

void KitchenToyDispenser::OnAudioMarker() {
  // With no toy to shoot, a held lid spits particles on the music's markers instead. Half the
  // interval is enough here: at a curve value of 1, 0.05 seconds instead of 0.1.
  if (lid.IsOpen() && lid.IsTouch() && engine::Time::time() - _shootTimeStamp > CalculateShootingIntervall() * 0.5f &&
      !CanShoot()) {
    particles.PlayToyShootOut();
  }
}

}  // namespace zanthe
