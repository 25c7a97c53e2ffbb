/*
 * Turns sections against one another and watches every frame for their forward directions to line
 * up. Setup() gathers the sections and shuffles the order that ApplyRotation() walks. LateTick()
 * marks matching pairs, times how long each section stays marked, and completes the step once the
 * count has held long enough. The marks live on the sections themselves, so MarkAlignedPairs() has
 * to run before CountAligned() within a frame.
 */
#include "rooms/topfloor_puzzles/topfloor_tea_machine_unlock.h"

#include <cmath>

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/particles/particle_system.h"
#include "framework/util/utils.h"
#include "rooms/topfloor/topfloor_rooms.h"
#include "rooms/topfloor_puzzles/topfloor_cube_room.h"
#include "rooms/topfloor_puzzles/topfloor_tea_machine.h"

namespace zanthe {

using engine::Mathf;

void TopFloorTeaMachineUnlockByDrag::Setup() {
  // Stores the addresses of the machine's own sections, so they must stay in place while this step
  // uses them. Without a machine both lists stay empty.
  _sections.clear();
  if (TopFloorTeaMachine* machine = teaMachine.Get()) {
    for (TopFloorTeaMachineSection& s : machine->insides.insideSections) _sections.push_back(&s);
  }
  _affectanceList = Utils::PopulateIndexArray(static_cast<int>(_sections.size()));
  Utils::ShuffleArray(_affectanceList);
}

// Passes a drag on to the sections listed before the dragged one, which is not turned here;
// dragging the first in the list moves no other. Factor and sign build up along the way: with the
// list 2, 0, 1 and factors 1.5 and 4.123, dragging section 1 by 10 turns section 2 by -15 and
// section 0 by +61.845.
void TopFloorTeaMachineUnlockByDrag::ApplyRotation(float rotation, const TopFloorTeaMachineSection& section) {
  for (std::size_t k = 0; k < _affectanceList.size(); ++k) {
    const int entry = _affectanceList[k];
    if (entry == section.index) return;
    if (k < _angleMultipliers.size()) rotation *= _angleMultipliers[k];
    if (entry >= 0 && entry < static_cast<int>(_sections.size())) {
      _sections[static_cast<std::size_t>(entry)]->_localRotation.y -= rotation;
    }
    rotation = -rotation;
  }
}

TopFloorTeaMachineSection* TopFloorTeaMachineUnlockByDrag::GetAlignedSection(TopFloorTeaMachineSection* section) const {
  for (TopFloorTeaMachineSection* other : _sections) {
    if (other != section && other->isPupilOpen) return other;
  }
  return section;
}

void TopFloorTeaMachineUnlockByDrag::MarkAlignedPairs() {
  for (TopFloorTeaMachineSection* s : _sections) s->isPupilOpen = false;
  for (std::size_t i = 0; i < _sections.size(); ++i) {
    for (std::size_t j = 0; j < _sections.size(); ++j) {
      const engine::Transform* pi = _sections[i]->mainPivot.Get();
      const engine::Transform* pj = _sections[j]->mainPivot.Get();
      if (i == j || pi == nullptr || pj == nullptr) continue;
      const engine::Vector3 fi = pi->forward();
      const engine::Vector3 fj = pj->forward();
      // Neither section may point mostly along x, and the two must be parallel within about 45
      // degrees; the absolute dot product lets opposite directions match too.
      if (std::fabs(fi.x) < 0.8f && std::fabs(fj.x) < 0.8f && std::fabs(engine::Vector3::Dot(fi, fj)) > 0.7f) {
        _sections[i]->isPupilOpen = true;
        _sections[j]->isPupilOpen = true;
      }
    }
  }
}

int TopFloorTeaMachineUnlockByDrag::CountAligned(float dt) {
  int k = 0;
  for (TopFloorTeaMachineSection* s : _sections) {
    // A single frame closed or hidden sets the time back to zero, so only an unbroken half second
    // counts.
    s->alignedTime = s->isPupilOpen && s->IsVisible() ? s->alignedTime + dt : 0.0f;
    if (s->alignedTime > 0.5f) ++k;
  }
  return k;
}

void TopFloorTeaMachineUnlockByDrag::LateTick() {
  const float dt = engine::Time::deltaTime();
  extraScaleWeight = Mathf::MoveTowards(extraScaleWeight, _applyExtraScale ? 1.0f : 0.0f, 10.0f * dt);
  if (IsCompleted()) return;
  MarkAlignedPairs();
  if (CountAligned(dt) != 3) {
    // A positive time means the start sound has played, so the end sound answers it once and not
    // on every unsolved frame.
    if (_solvedTime > 0.0f) {
      PlayTeaMachineEffect(&TopFloorTeaMachineSoundFx::alignedSegments_indicationEndEffect,
                           "alignedSegments_indicationEndEffect");
    }
    _solvedTime = 0.0f;
    return;
  }
  if (_solvedTime == 0.0f) {
    PlayTeaMachineEffect(&TopFloorTeaMachineSoundFx::alignedSegments_indicationStartEffect,
                         "alignedSegments_indicationStartEffect");
  }
  _solvedTime += dt;
  if (_solvedTime > _solveTimeDuration) {
    SetState(TopFloorSequenceState::Completed);
    PlayTeaMachineEffect(&TopFloorTeaMachineSoundFx::alignedIndicationEndEffect, "alignedIndicationEndEffect", 0.0f,
                         AudioManager::kDefaultVolume, Utils::ComputeNotePitch(-5));
  }
}

namespace {
engine::ParticleSystem* LockedEyeParticles() {
  TopFloor* room = CubeRoom();
  return room != nullptr ? room->particlesHub.teaMachine.teaMachineLockedEyeIntoPlaceParticles.Get() : nullptr;
}
}  // namespace

// On, but silent until an eye locks into place.
void TopFloorTeaMachineUnlockByDrag::OnActivated() {
  if (engine::ParticleSystem* particles = LockedEyeParticles()) {
    // Cleared before the object goes active, so that activation does not start the particles.
    particles->main.playOnAwake = false;
    particles->gameObject()->SetActive(true);
  }
}

void TopFloorTeaMachineUnlockByDrag::OnCompleted() {
  // LateTick() no longer marks sections once the step is completed, so these forced values are not
  // overwritten there.
  for (TopFloorTeaMachineSection* s : _sections) {
    s->isPupilOpen = true;
    s->alignedTime = 1.0f;
  }
  if (engine::ParticleSystem* particles = LockedEyeParticles()) {
    particles->main.stopAction = engine::ParticleSystemStopAction::Disable;
    particles->Stop();
  }
}

}  // namespace zanthe
