/*
 * Turns a press on a flower's sphere into a note, particles and pollen, and gives the finger away
 * once it slides. Init turns note names into numbers, which Setup checks against the sound table
 * and FindFlower copies into the record of a touch. OnTouch drives the rest: it claims fresh
 * presses, then goes through the active list and drops touches that are gone, released or handed
 * over.
 */
#include "rooms/frontend/jungle_flower.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/min_max_curve.h"
#include "engine/platform/application.h"
#include "kits/audio/audio_manager.h"
#include "kits/audio/note_sequence.h"
#include "kits/touch/scene_queries.h"
#include "kits/touch/touch_hand_over.h"
#include "rooms/frontend/screen_share.h"

namespace zanthe {

void JungleFlower::Init() {
  if (!engine::Application::isPlaying()) return;
  _noteIndexes.clear();
  for (const std::string& note : notes) {
    // An unknown name still adds an entry, so _noteIndexes stays parallel to notes and a
    // collider's index finds its own note.
    const auto it = NoteSequence::noteDictionary.find(note);
    _noteIndexes.push_back(it != NoteSequence::noteDictionary.end() ? it->second : 0);
  }
}

// Reads _noteIndexes, so the flowers' Init must have run first; with the lists still empty no
// warning would appear.
void JungleFlowerManager::Setup() {
  registration_.Join(engine::Bind<&JungleFlowerManager::OnTouch>(this), STTouchPriority::CORRIDOR_OBJECT_HIGHPRIO);
  const int count = static_cast<int>(soundEffectsOnTouch.size());
  for (const auto& flower : jungleFlowers) {
    if (flower == nullptr) continue;
    for (int note : flower->_noteIndexes) {
      const int index = note + transposeNote;
      if (index < 0 || index >= count) {
        engine::Debug::LogWarning("jungle flowers: note " + std::to_string(index) + " is outside the " +
                                  std::to_string(count) + " touch sounds; the nearest plays");
      }
    }
  }
}

void JungleFlowerManager::Unsetup() {
  registration_.Leave();
  _activeTouches.clear();
}

SAEffect* JungleFlowerManager::EffectForNote(int noteIndex) const {
  if (soundEffectsOnTouch.empty()) return nullptr;
  const int last = static_cast<int>(soundEffectsOnTouch.size()) - 1;
  // The clamp carries out what Setup warns of: with 24 sounds and a transposition of 5, note 20
  // gives 25 and takes entry 23.
  return soundEffectsOnTouch[static_cast<size_t>(std::clamp(noteIndex + transposeNote, 0, last))].Get();
}

// Takes the first sphere hit in list order, not the nearest, within 100 units. The result is
// written only on success.
bool JungleFlowerManager::FindFlower(const STTouch& touch, JungleFlowerTouchIndex& found) const {
  const engine::Ray ray = touch.ToRay();
  for (const auto& flower : jungleFlowers) {
    const JungleFlower* f = flower.Get();
    if (f == nullptr) continue;
    for (size_t i = 0; i < f->colliders.size(); ++i) {
      const engine::SphereCollider* c = f->colliders[i].Get();
      engine::RaycastHit hit;
      if (c == nullptr || !c->Raycast(ray, hit, 100.0f)) continue;
      found.jungleFlower = flower;
      found.touchIndex = static_cast<int>(i);
      found.timeOnTouch = engine::Time::time();
      found.noteIndex = f->NoteIndex(i);
      return true;
    }
  }
  return false;
}

void JungleFlowerManager::OnTouch(SimplyTouch::TouchList& touches) {
  for (STTouch* t : touches) {
    JungleFlowerTouchIndex index;
    if (t == nullptr || t->Used || t->State != STTouchState::Press || !FindFlower(*t, index)) continue;
    t->Used = true;
    _activeTouches.push_back({HeldTouch(t), index});
    StartTouch(t, index);
  }
  // Over a copy's worth of indices from the back, as finished touches leave the list.
  for (size_t i = _activeTouches.size(); i-- > 0;) {
    STTouch* t = _activeTouches[i].touch.Get();
    // An entry added in this same call is visited too, but it is still in Press and stays.
    // UpdateTouch runs only for Hold, and its false both ends the entry and means the flower has
    // let go.
    const bool done = t == nullptr || t->State == STTouchState::Release ||
                      (t->State == STTouchState::Hold && !UpdateTouch(t));
    if (done) _activeTouches.erase(_activeTouches.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void JungleFlowerManager::StartTouch(STTouch* touch, const JungleFlowerTouchIndex& index) {
  if (engine::ParticleSystem* pollen = pollenOnTouch.Get()) {
    // Air through the open window blows the pollen sideways.
    OpenCloseInteractible* w = window.Get();
    // A window open by 0.5 gives a sideways force of -1.25; a missing window or a negative amount
    // gives none.
    const float open = w != nullptr ? std::max(w->GetOpenAmount(), 0.0f) : 0.0f;
    pollen->forceOverLifetime.x = engine::MinMaxCurve(open * -2.5f);
  }
  const JungleFlower* flower = index.jungleFlower.Get();
  const engine::SphereCollider* sphere =
      flower != nullptr ? flower->colliders[static_cast<size_t>(index.touchIndex)].Get() : nullptr;
  if (engine::ParticleSystem* particles = particlesOnTouch.Get(); particles != nullptr && sphere != nullptr) {
    // The sphere's centre is local to its own transform, so it is converted to world space before
    // the particles move there.
    particles->transform()->SetPosition(sphere->transform()->TransformPoint(sphere->center()));
    particles->Play();
  }
  AudioManager::PlayEffect(EffectForNote(index.noteIndex), touch);
}

bool JungleFlowerManager::UpdateTouch(STTouch* touch) {
  // A move of up to 0.05 of the screen keeps the finger on the flower. Beyond that it is let go,
  // even when there is no walk to take it.
  if (MovedScreenShare(*touch).Magnitude() <= 0.05f) return true;
  if (ITouchHandOver* walk = SceneQueries::PlayerWalk()) walk->StartTouchFromElsewhere(touch);
  return false;
}

}  // namespace zanthe
