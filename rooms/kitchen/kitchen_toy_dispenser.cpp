#include "rooms/kitchen/kitchen_toy_dispenser.h"

#include <algorithm>

#include "core/save/achievements.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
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
  _maxNumberOfToys = MAX_TOYS_IN_SCENE;
  _isShotAchievement = false;
  _registration.Join(engine::Bind<&KitchenToyDispenser::OnTouch>(this), STTouchPriority::PLAYER - 1);
}

void KitchenToyDispenser::Unsetup() { _registration.Leave(); }

void KitchenToyDispenser::LateSetup() {
  const auto active = _activeToys;
  for (const auto& toy : active) {
    if (NumbAvalableToysInQueue() >= AVAILABLE_POOL_SIZE) break;
    if (toy && toy->IsAvailableForRecycling()) AddToQueue(toy.Get(), true);
  }
}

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

void KitchenToyDispenser::AddToQueue(KitchenToy* toy, bool animate) {
  if (toy == nullptr) return;
  toy->EnableColliders(false);
  if (toy->rigidbody() != nullptr) toy->rigidbody()->SetIsKinematic(true);
  toy->gameObject()->SetActive(false);
  if (!Contains(_disabledToys, toy)) {
    _disabledToys.push_back(toy);
    if (animate && lid.lidStatus == KitchenToyDispenserLid::LidStatus::None) lid.PlayRecieveToy();
  }
  Erase(_activeToys, toy);
}

void KitchenToyDispenser::RecycleToy(KitchenToy* toy) {
  if (toy == nullptr) return;
  recycler.Add(toy);
  Erase(_activeToys, toy);
}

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
  for (int i = NumbActiveToys() - 1; i >= 0; --i) AddToQueue(_activeToys[static_cast<size_t>(i)].Get(), false);
}

int KitchenToyDispenser::NumbAvalableToysInQueue() const {
  return static_cast<int>(_disabledToys.size()) + recycler.Count();
}

int KitchenToyDispenser::NumbActiveRecycableToys() const {
  return static_cast<int>(std::count_if(_activeToys.begin(), _activeToys.end(),
                                        [](const auto& t) { return t && t->IsAvailableForRecycling(); }));
}

int KitchenToyDispenser::NumbToysLeftToShootOut() const {
  return _maxNumberOfToys + NumbActiveRecycableToys() - NumbActiveToys();
}

float KitchenToyDispenser::CalculateShootingIntervall() const {
  const float left = static_cast<float>(NumbToysLeftToShootOut()) / static_cast<float>(AVAILABLE_POOL_SIZE);
  return shootOutFrequency.Evaluate(left) * SHOOT_INTERVALL_MACHINEGUN;
}

bool KitchenToyDispenser::CanShoot() const {
  return NumbAvalableToysInQueue() >= AVAILABLE_POOL_SIZE &&
         (NumbActiveToys() < _maxNumberOfToys || NumbActiveRecycableToys() > 0);
}

KitchenToy* KitchenToyDispenser::FirstRecyclable() const {
  for (const auto& t : _activeToys) {
    if (t && t->IsAvailableForRecycling()) return t.Get();
  }
  return nullptr;
}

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
  if (lid.IsOpen()) {
    particles.StartSpitParticle();
  } else {
    particles.StopSpitParticle();
  }
}

void KitchenToyDispenser::PlayRelease() {
  KitchenAudioHub* bank = AudioHub::kitchen.Get();
  if (bank == nullptr || _source) return;
  _source = AudioManager::PlayEffect(bank->toyDispenserRelease.Get(), 0.0f, 1.0f);
}

KitchenToy* KitchenToyDispenser::ShootToy() {
  _shootTimeStamp = engine::Time::time();
  if (!CanShoot() || _disabledToys.empty()) return nullptr;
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
  if (lid.IsOpen() && lid.IsTouch() && engine::Time::time() - _shootTimeStamp > CalculateShootingIntervall() * 0.5f &&
      !CanShoot()) {
    particles.PlayToyShootOut();
  }
}

}  // namespace zanthe
