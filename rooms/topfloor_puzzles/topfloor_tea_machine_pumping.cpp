/*
 * Runs the pumping step on top of the opening step's spring. OnActivated swaps in stiffer limits
 * and its own spring settings, after which the opening step moves the shells and reports a
 * compression. ActiveTick feeds that value to CountStroke, which adds progress for each half
 * stroke, and completes the step once the progress passes the total. Tick separately blends the
 * pumping weight and keeps the sections spread between the shells. The spring settings stay in
 * place after completion and are undone by the opening step's reset.
 */
#include "rooms/topfloor_puzzles/topfloor_tea_machine_pumping.h"

#include "engine/base/log.h"
#include "engine/particles/particle_system.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "framework/util/utils.h"
#include "rooms/topfloor/topfloor_rooms.h"
#include "rooms/topfloor_puzzles/topfloor_cube_room.h"
#include "rooms/topfloor_puzzles/topfloor_tea_machine.h"

namespace zanthe {

using engine::Mathf;

namespace {
// The room's burst at a half shell when a stroke counts.
void Burst(engine::ParticleSystem* particles, const engine::Transform* at) {
  // Either part may be missing from the scene; the stroke then counts without its burst.
  if (particles == nullptr || at == nullptr) return;
  particles->transform()->SetPosition(at->position());
  particles->gameObject()->SetActive(true);
  particles->Play();
}
}  // namespace

void TopFloorTeaMachinePumping::OnActivated() {
  TopFloorTeaMachine* machine = teaMachine.Get();
  if (machine == nullptr) return;
  // Set, not toggled: a play that ended before the machine closed must not fold them here.
  machine->legs.areLegsUnfolded = true;
  machine->bouncyBall.isStiff = true;
  TopFloorTeaMachineOpen& open = machine->open;
  open.SetMaxCompression(0.45f);
  // Shows every section at once and takes away the rim limits, which would otherwise stop the
  // strokes.
  open.SetEnablePoping(false);
  open.openDamping = openDamping;
  open.openToTarget = openToTarget;
  open.openCurve = openCurve;
  open.openNonInteractedTarget = openDefaultLevel;
  open.openDampingDistance = 0.5f;
  if (!machine->insides.insideSections.empty()) {
    TopFloorTeaMachineSection& top = machine->insides.insideSections.front();
    // Saved before it is overwritten, because OnCompleted puts it back.
    _originalRelativePositionTop = top.relativePosition;
    top.relativePosition = 0.8f;
  }
  // For a tenth of a second a held finger is read five units lower, so the machine is drawn down
  // as the step begins.
  open.AddTouchOffset(engine::Vector3(0.0f, -5.0f, 0.0f), 0.1f);
  _pumpingTime = 0.0f;
  PlayTeaMachineEffect(&TopFloorTeaMachineSoundFx::pumping_appearEffect, "pumping_appearEffect");
}

void TopFloorTeaMachinePumping::Tick() {
  // Placed before the state check so that the weight also fades out when the step is not running.
  // At a frame of 0.02 s it covers a fifth of the remaining way.
  pumpingWeight = Mathf::Lerp(pumpingWeight, IsActive() ? 1.0f : 0.0f, 10.0f * engine::Time::deltaTime());
  if (state() == TopFloorSequenceState::None) return;
  PlaceSections();
}

// Each section between the half shells at its relative height, in the top half's space.
void TopFloorTeaMachinePumping::PlaceSections() {
  TopFloorTeaMachine* machine = teaMachine.Get();
  const engine::Transform* top = machine != nullptr ? machine->topSemisphereTransform.Get() : nullptr;
  const engine::Transform* bottom = machine != nullptr ? machine->bottomSemisphereTransform.Get() : nullptr;
  if (top == nullptr || bottom == nullptr) return;
  for (TopFloorTeaMachineSection& s : machine->insides.insideSections) {
    engine::Transform* pivot = s.mainPivot.Get();
    if (pivot == nullptr) continue;
    const float p = Mathf::Clamp01(s.relativePosition);
    // A relative height of 0 is the bottom half and 1 the top, so 0.8 sits close under the top.
    // The result is written as a local position, so the pivots must be children of the top half.
    pivot->SetLocalPosition(top->InverseTransformPoint(engine::Vector3::Lerp(bottom->position(), top->position(), p)));
  }
}

void TopFloorTeaMachinePumping::CountStroke(float c) {
  TopFloorTeaMachine* machine = teaMachine.Get();
  TopFloor* room = CubeRoom();
  // The target flips after each counted half stroke, so a down stroke counts only after an up
  // stroke. Comparing with the previous value catches the crossing itself, and a shell held at the
  // bottom is not counted again. The caller has already checked the machine.
  if (_pumpCompressionTarget != 0.0f && c >= 0.99f && _prevCompression < 0.99f) {
    _pumpCompressionTarget = 0.0f;
    _pumpingTime += totalPumpingTime / 10.0f;
    if (room != nullptr) Burst(room->particlesHub.teaMachine.pumpingBottomParticles.Get(), machine->bottomSemisphereTransform.Get());
    PlayTeaMachineEffect(&TopFloorTeaMachineSoundFx::pumping_pumpingDownEffect, "pumping_pumpingDownEffect");
    // The note rises with progress and is cut to a whole number: at half the total it is 3, at
    // three tenths 2.2 becomes 2.
    const int note = static_cast<int>(Mathf::Lerp(1.0f, 5.0f, _pumpingTime / totalPumpingTime));
    PlayTeaMachineEffect(&TopFloorTeaMachineSoundFx::pumping_pumpPositiveFeedbackEffect,
                         "pumping_pumpPositiveFeedbackEffect", 0.0f, AudioManager::kDefaultVolume,
                         Utils::ComputeNotePitch(note));
    engine::Debug::Log("topfloor: the tea machine's pump feedback at semitone " + std::to_string(note));
  } else if (_pumpCompressionTarget == 0.0f && c <= 0.01f && _prevCompression > 0.01f) {
    _pumpCompressionTarget = 1.0f;
    if (room != nullptr) Burst(room->particlesHub.teaMachine.pumpingTopParticles.Get(), machine->topSemisphereTransform.Get());
    PlayTeaMachineEffect(&TopFloorTeaMachineSoundFx::pumping_pumpingUpEffect, "pumping_pumpingUpEffect");
    _pumpingTime += totalPumpingTime / 10.0f;
  }
  // Has to come last, since both tests above need the value of the previous call.
  _prevCompression = c;
}

void TopFloorTeaMachinePumping::ActiveTick() {
  TopFloorTeaMachine* machine = teaMachine.Get();
  if (machine == nullptr) return;
  // Strokes count only under a finger; the spring swinging by itself after a release adds nothing.
  if (machine->open.IsPulling()) CountStroke(machine->open.normalizedCompression);
  if (_pumpingTime > totalPumpingTime) SetState(TopFloorSequenceState::Completed);
  // Clamped because the last half stroke can carry the progress beyond the total.
  machine->head.pressureWeight = Mathf::Clamp01(_pumpingTime / totalPumpingTime);
}

void TopFloorTeaMachinePumping::OnCompleted() {
  TopFloorTeaMachine* machine = teaMachine.Get();
  if (machine == nullptr) return;
  if (!machine->insides.insideSections.empty()) {
    machine->insides.insideSections.front().relativePosition = _originalRelativePositionTop;
  }
  // Lets go of the held fingers, so the next pull has to begin with a new touch.
  machine->open.ReleaseTouches();
}

}  // namespace zanthe
