/*
 * Steps the ceremony through its states, from the start of the show through eating, the
 * travellers' pattern and the show's outro to the ending ritual. LateTick runs a clock for the
 * current state: OnEntry fires once when the start delay is over, then Step checks whether to move
 * on. Eating has no step of its own and lasts until StopSequence is called. Setup looks up the
 * collaborators, and a missing one is skipped or counts as finished, so the ceremony does not hang
 * on it.
 */
#include "rooms/topfloor/topfloor_end_of_sequence_manager.h"

#include "core/game/game.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "rooms/topfloor/topfloor_enter_room_ritual.h"
#include "rooms/topfloor/topfloor_magic_object_selector.h"
#include "rooms/topfloor/topfloor_plate.h"
#include "rooms/topfloor/topfloor_rooms.h"
#include "rooms/topfloor/topfloor_sounds.h"
#include "rooms/topfloor/topfloor_window.h"

namespace zanthe {

namespace {
TopFloor* TheRoom() {
  Game* game = Game::Instance();
  return game != nullptr ? game->topFloor() : nullptr;
}
}  // namespace

TopFloorEndOfSequenceFadingQuad* RoomOverlayLightingQuad() {
  TopFloor* room = TheRoom();
  auto* manager = room != nullptr ? dynamic_cast<TopFloorEndOfSequenceManager*>(room->endOfSequenceManager.Get()) : nullptr;
  return manager != nullptr ? manager->overlayLightingQuad.Get() : nullptr;
}

void TopFloorEndOfSequenceManager::Setup() {
  TopFloor* room = TheRoom();
  if (room == nullptr) return;
  _travellers = dynamic_cast<TopFloorMonsterManager*>(room->travellersManager.Get());
  _selector = dynamic_cast<TopFloorMagicObjectSelector*>(room->magicObjectSelector.Get());
  _window = dynamic_cast<TopFloorWindow*>(room->window.Get());
  _ritual = dynamic_cast<TopFloorEnterRoomRitual*>(room->enterRoomRitual.Get());
}

void TopFloorEndOfSequenceManager::EndingRitualStep() {
  const float before = _endRitualAnimationTime;
  _endRitualAnimationTime += engine::Time::deltaTime();
  // True only in the tick whose clock crosses the given time. For a time of 0.5, a tick from 0.48
  // to 0.51 passes and the next one, starting at 0.51, does not.
  const auto passes = [&](float time) { return before <= time && _endRitualAnimationTime > time; };
  TopFloorMagicObjectSelector* selector = _selector.Get();
  TopFloorEnterRoomRitual* ritual = _ritual.Get();
  if (passes(platesOnAirTime) && ritual != nullptr) ritual->ShowMagicObjectMask();
  if (passes(platesOnTableTime)) {
    if (selector != nullptr) selector->HideMagicObject();
    if (ritual != nullptr) ritual->HideMagicObjectMask();
  }
  // Without a ritual the ending counts as over once the object is hidden.
  const bool over = ritual != nullptr ? !ritual->IsAnimating() : _endRitualAnimationTime > platesOnTableTime;
  if (!over) return;
  _endRitualAnimationTime = -1.0f;
  // Going to None makes LateTick return at its first check, so this step does not run again until
  // a new ceremony.
  SetState(State::None);
  const engine::Transform* main = ritual != nullptr ? ritual->mainObject() : nullptr;
  // The object goes where the ritual's main object stands, or to its original position when there
  // is none.
  if (selector != nullptr) selector->OnEndingRitualEnded(main != nullptr ? main->position() : selector->originalPosition());
}

float TopFloorEndOfSequenceManager::StartDelay(State state) const {
  const auto i = static_cast<std::size_t>(state);
  // A short table gives the missing states no delay.
  return i < stateInfos.size() ? stateInfos[i].startDelay : 0.0f;
}

void TopFloorEndOfSequenceManager::SetState(State state) {
  _state = state;
  // The delay is stored as negative time. With a delay of 0.5 and ticks of 0.2 the clock reads
  // -0.3, -0.1, then 0.1, so entry happens on the third tick.
  _stateTime = -StartDelay(state);
  engine::Debug::Log("topfloor: the ceremony goes to " + engine::EnumToString(state));
}

void TopFloorEndOfSequenceManager::SetSequence(SequenceType type) {
  _selectedSequence = {};
  for (const auto& handle : sequences) {
    TopFloorEndOfSequence* show = handle.Get();
    if (show != nullptr && show->sequenceType == type) {
      _selectedSequence = show;
      return;
    }
  }
  // No show of this type: the first entry is used whatever its type. With an empty list the
  // selection stays empty and the ceremony runs without a show.
  if (!sequences.empty()) _selectedSequence = sequences.front();
}

void TopFloorEndOfSequenceManager::StartSequence(int sequenceType, int eatingOption) {
  SetSequence(static_cast<SequenceType>(sequenceType));
  // The show begins its intro at once, while the travellers wait for the start delays of this
  // state and of Eating.
  if (TopFloorEndOfSequence* show = _selectedSequence.Get()) show->StartSequence();
  if (TopFloorPlateManager* plates = RoomPlateManager()) plates->StartEndSequence();
  _eatingOption = static_cast<TopFloorMonsterEatingOption>(eatingOption);
  SetState(State::StartingEndSequence);
}

void TopFloorEndOfSequenceManager::StopSequence() {
  // The plates stop right away; the travellers are told only on entry to TravellersStoppingEating,
  // after that state's delay and the one for FoodDisappearing.
  if (TopFloorPlateManager* plates = RoomPlateManager()) plates->StopEating();
  SetState(State::FoodDisappearing);
}

void TopFloorEndOfSequenceManager::LateTick() {
  if (_state == State::None) return;
  const float before = _stateTime;
  _stateTime += engine::Time::deltaTime();
  if (_stateTime < 0.0f) return;
  // Crossing from zero or below to above zero happens once per state, so OnEntry cannot repeat. A
  // frame of no length at time 0 triggers nothing.
  if (before <= 0.0f && _stateTime > 0.0f) OnEntry();
  // Runs in the same tick as OnEntry and after it, so the travellers or the show have been told to
  // stop before Step asks whether they have. A state set here waits for the next LateTick, so at
  // most one state is passed per tick.
  if (_stateTime > 0.0f) Step();
}

void TopFloorEndOfSequenceManager::OnEntry() {
  TopFloorMonsterManager* travellers = _travellers.Get();
  switch (_state) {
    case State::Eating:
      if (travellers != nullptr) travellers->StartEating(_eatingOption);
      if (TopFloorPlateManager* plates = RoomPlateManager()) plates->StartEating();
      break;
    case State::TravellersStoppingEating:
      if (travellers != nullptr) travellers->StopEating();
      break;
    case State::TravellersShowingPattern:
      if (travellers != nullptr) travellers->ShowPattern();
      PlayTopFloorEffect(&TopFloorAudioHub::traveler_patternAppear, "traveler_patternAppear");
      break;
    case State::StoppingEndSequence:
      if (TopFloorEndOfSequence* show = _selectedSequence.Get()) show->StopSequence();
      break;
    // The ending clock starts here, after this state's delay, although the ritual itself was
    // started on leaving StoppingEndSequence.
    case State::DoingEndingRitual: _endRitualAnimationTime = 0.0f; break;
    default: break;
  }
}

void TopFloorEndOfSequenceManager::Step() {
  const TopFloorMonsterManager* travellers = _travellers.Get();
  switch (_state) {
    // This state and FoodDisappearing have no entry action; they serve as pauses whose length is
    // their start delay.
    case State::StartingEndSequence: SetState(State::Eating); break;
    case State::FoodDisappearing: SetState(State::TravellersStoppingEating); break;
    case State::TravellersStoppingEating:
      if (travellers == nullptr || travellers->HasFullyStoppedEating()) SetState(State::TravellersShowingPattern);
      break;
    case State::TravellersShowingPattern:
      if (travellers == nullptr || travellers->HasFullyStoppedShowingPattern()) SetState(State::StoppingEndSequence);
      break;
    case State::StoppingEndSequence:
      // Waits for the outro that OnEntry started. The lines below run once, because SetState at
      // the end leaves this case.
      if (const TopFloorEndOfSequence* show = _selectedSequence.Get(); show != nullptr && !show->HasFullyStopped()) break;
      if (TopFloorEnterRoomRitual* ritual = _ritual.Get()) ritual->StartEndRitual();
      if (TopFloorMagicObjectSelector* selector = _selector.Get()) selector->OnEndingRitualStarted();
      if (TopFloorWindow* window = _window.Get()) window->CloseWindow();
      if (TopFloor* room = TheRoom(); room != nullptr && room->musicSequencer.Get() != nullptr) {
        room->musicSequencer.Get()->NextPuzzleTrackSequence();
      }
      SetState(State::DoingEndingRitual);
      break;
    case State::DoingEndingRitual: EndingRitualStep(); break;
    default: break;
  }
}

}  // namespace zanthe
