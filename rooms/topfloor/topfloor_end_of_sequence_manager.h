#pragma once
// The end-of-puzzle ceremony as a timed state machine: the plates and travellers eat, the
// travellers stop and show the finished puzzle's pattern, the window closes, and the selector
// hides the object and comes back. Each state waits its own start delay before it acts.
#include <array>
#include <vector>

#include "engine/base/text.h"
#include "framework/behaviour/master_behaviour.h"
#include "rooms/topfloor/topfloor_end_of_sequence.h"
#include "rooms/topfloor/topfloor_end_of_sequence_fading_quad.h"
#include "rooms/topfloor/topfloor_interfaces.h"
#include "rooms/topfloor/topfloor_monster.h"

namespace zanthe {

class TopFloorEnterRoomRitual;
class TopFloorMagicObjectSelector;
class TopFloorWindow;

enum class TopFloorEndOfSequenceState : int {
  None = 0, StartingEndSequence = 1, Eating = 2, FoodDisappearing = 3, TravellersStoppingEating = 4,
  TravellersShowingPattern = 5, StoppingEndSequence = 6, DoingEndingRitual = 7
};
ENGINE_ENUM_NAMES(TopFloorEndOfSequenceState, {TopFloorEndOfSequenceState::None, "None"},
                  {TopFloorEndOfSequenceState::StartingEndSequence, "StartingEndSequence"},
                  {TopFloorEndOfSequenceState::Eating, "Eating"},
                  {TopFloorEndOfSequenceState::FoodDisappearing, "FoodDisappearing"},
                  {TopFloorEndOfSequenceState::TravellersStoppingEating, "TravellersStoppingEating"},
                  {TopFloorEndOfSequenceState::TravellersShowingPattern, "TravellersShowingPattern"},
                  {TopFloorEndOfSequenceState::StoppingEndSequence, "StoppingEndSequence"},
                  {TopFloorEndOfSequenceState::DoingEndingRitual, "DoingEndingRitual"})

class TopFloorEndOfSequenceManager : public MasterBehaviour, public ITopFloorCeremony {
  ENGINE_OBJECT(TopFloorEndOfSequenceManager, MasterBehaviour)

 public:
  using State = TopFloorEndOfSequenceState;
  using SequenceType = TopFloorEndOfSequenceType;

  struct StateInfo {
    State state = State::None;
    float startDelay = 0.0f;  // seconds
    template <class V>
    void Visit(V& v) {
      v("state", state);
      v("startDelay", startDelay);
    }
  };

  std::vector<engine::Handle<TopFloorEndOfSequence>> sequences;
  engine::Handle<TopFloorEndOfSequenceFadingQuad> fadingQuadBack;
  engine::Handle<TopFloorEndOfSequenceFadingQuad> fadingQuadFront;
  engine::Handle<TopFloorEndOfSequenceFadingQuad> overlayLightingQuad;
  // One entry per state, in state order.
  std::vector<StateInfo> stateInfos;
  float platesOnAirTime = 0.5f;
  float platesOnTableTime = 1.4f;

  template <class V>
  void Visit(V& v) {
    v("sequences", sequences);
    v("fadingQuadBack", fadingQuadBack);
    v("fadingQuadFront", fadingQuadFront);
    v("overlayLightingQuad", overlayLightingQuad);
    v("stateInfos", stateInfos);
    v("platesOnAirTime", platesOnAirTime);
    v("platesOnTableTime", platesOnTableTime);
  }

  void Setup() override;
  void LateTick() override;

  void StartSequence(int sequenceType, int eatingOption) override;
  void StopSequence() override;
  void SetState(State state);
  // The first show of that type; the first show when none has it.
  void SetSequence(SequenceType type);

  State state() const { return _state; }
  TopFloorEndOfSequence* selectedSequence() const { return _selectedSequence.Get(); }

 private:
  void OnEntry();
  void Step();
  void EndingRitualStep();
  float StartDelay(State state) const;

  State _state = State::None;
  float _stateTime = 0.0f;
  float _endRitualAnimationTime = -1.0f;
  TopFloorMonsterEatingOption _eatingOption{};
  engine::Handle<TopFloorMonsterManager> _travellers;
  engine::Handle<TopFloorMagicObjectSelector> _selector;
  engine::Handle<TopFloorWindow> _window;
  engine::Handle<TopFloorEnterRoomRitual> _ritual;
  engine::Handle<TopFloorEndOfSequence> _selectedSequence;
};

// The room's overlay lighting quad; none outside the top floor.
TopFloorEndOfSequenceFadingQuad* RoomOverlayLightingQuad();

}  // namespace zanthe
