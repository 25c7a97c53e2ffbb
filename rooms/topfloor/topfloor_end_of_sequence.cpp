/*
 * Runs one show as a small state machine that _Tick advances from Intro to Middle and, after
 * StopSequence, from Outro back to None. Each change of state calls a virtual hook, and the base
 * hooks drive the manager's two quads and the show's effects. A missing manager or quad counts as
 * a finished fade, so the show still moves on without it. Setup has to run first, since it finds
 * the manager.
 */
#include "rooms/topfloor/topfloor_end_of_sequence.h"

#include "core/game/game.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "rooms/topfloor/topfloor_end_of_sequence_manager.h"
#include "rooms/topfloor/topfloor_rooms.h"

namespace zanthe {

namespace {
constexpr float kFrontFadeTime = 1.0f;  // seconds

TopFloor* TheRoom() {
  Game* game = Game::Instance();
  return game != nullptr ? game->topFloor() : nullptr;
}

void SetSkyActive(bool active) {
  TopFloor* room = TheRoom();
  if (topFloorBackgroundColor* sky = room != nullptr ? room->backgroundColor.Get() : nullptr) sky->gameObject()->SetActive(active);
}
}  // namespace

void TopFloorEndOfSequence::Setup() {
  TopFloor* room = TheRoom();
  _manager = room != nullptr ? dynamic_cast<TopFloorEndOfSequenceManager*>(room->endOfSequenceManager.Get()) : nullptr;
}

void TopFloorEndOfSequence::StartSequence() {
  // Set before the hooks run, so an override that asks for state() already sees Intro.
  _state = State::Intro;
  OnSequenceStart();
  OnIntroStart();
}

void TopFloorEndOfSequence::StopSequence() {
  // No check of the current state: a show still in its intro goes straight to the outro and skips
  // the middle.
  _state = State::Outro;
  OnOutroStart();
}

void TopFloorEndOfSequence::OnIntroStart() {
  TopFloorEndOfSequenceManager* manager = _manager.Get();
  if (TopFloorEndOfSequenceFadingQuad* back = manager != nullptr ? manager->fadingQuadBack.Get() : nullptr) {
    back->FadeToColor(backgroundColor, fadeTime);
  }
}

bool TopFloorEndOfSequence::IsStartFinnished() {
  TopFloorEndOfSequenceManager* manager = _manager.Get();
  const TopFloorEndOfSequenceFadingQuad* back = manager != nullptr ? manager->fadingQuadBack.Get() : nullptr;
  return back == nullptr || back->IsFadingDone();
}

void TopFloorEndOfSequence::OnMiddleStart() {
  SetSkyActive(false);
  TopFloorEndOfSequenceManager* manager = _manager.Get();
  // Hide also clears the quad's colours, so the next intro fades in from transparent.
  if (TopFloorEndOfSequenceFadingQuad* back = manager != nullptr ? manager->fadingQuadBack.Get() : nullptr) back->Hide();
  ForEachEffect([](TopFloorEndOfSequenceParticles& effect) { effect.StartSequence(); });
  engine::Debug::Log("topfloor: the show " + engine::EnumToString(sequenceType) + " is in full swing");
}

void TopFloorEndOfSequence::OnOutroStart() {
  SetSkyActive(true);
  TopFloorEndOfSequenceManager* manager = _manager.Get();
  if (TopFloorEndOfSequenceFadingQuad* front = manager != nullptr ? manager->fadingQuadFront.Get() : nullptr) {
    front->FadeToColor(backgroundColor, kFrontFadeTime);
  }
  ForEachEffect([](TopFloorEndOfSequenceParticles& effect) { effect.FadeOutSequence(); });
  // Holds IsOutroFinished at false until the quads have swapped. The flag is private, so an
  // override of this hook must call the base version to reset it.
  _frontQuadFadeDone = false;
}

bool TopFloorEndOfSequence::IsOutroFinished() {
  TopFloorEndOfSequenceManager* manager = _manager.Get();
  const TopFloorEndOfSequenceFadingQuad* back = manager != nullptr ? manager->fadingQuadBack.Get() : nullptr;
  return _frontQuadFadeDone && (back == nullptr || back->IsFadingDone());
}

void TopFloorEndOfSequence::_Tick() {
  MasterBehaviour::_Tick();
  if (_state == State::None) return;
  OnSequenceUpdate();
  if (_state == State::Intro) {
    if (IsStartFinnished()) {
      _state = State::Middle;
      OnMiddleStart();
    }
  } else if (_state == State::Outro && IsOutroFinished()) {
    // Cleared before the hook, so OnSequenceStop already sees the show as fully stopped.
    _state = State::None;
    OnSequenceStop();
  }
  // Comes after the finish check, so the swap and the end of the outro fall in different ticks
  // even when there is no back quad.
  if (_state == State::Outro) SwapQuadsOnceFrontIsIn();
}

void TopFloorEndOfSequence::SwapQuadsOnceFrontIsIn() {
  TopFloorEndOfSequenceManager* manager = _manager.Get();
  TopFloorEndOfSequenceFadingQuad* front = manager != nullptr ? manager->fadingQuadFront.Get() : nullptr;
  TopFloorEndOfSequenceFadingQuad* back = manager != nullptr ? manager->fadingQuadBack.Get() : nullptr;
  if (_frontQuadFadeDone || (front != nullptr && !front->IsFadingDone())) return;
  // Front goes and back takes over the same colour within one call, so the screen stays covered.
  // With the default fadeTime of 4 the outro lasts about 5 seconds: 1 for the front, 4 for the
  // back.
  if (front != nullptr) front->Hide();
  if (back != nullptr) {
    back->Show();
    engine::Color clear = backgroundColor;
    // Same colour with alpha 0, so only the opacity changes and the fade does not darken towards
    // black.
    clear.a = 0.0f;
    back->FadeFromAndToColor(backgroundColor, clear, fadeTime);
  }
  ForEachEffect([](TopFloorEndOfSequenceParticles& effect) { effect.StopSequence(); });
  _frontQuadFadeDone = true;
}

}  // namespace zanthe
