#include "rooms/topfloor/topfloor_placeholder_puzzle.h"

#include <algorithm>

#include "engine/base/time.h"
#include "engine/object/game_object.h"
#include "rooms/topfloor/topfloor_hit_test.h"

namespace zanthe {

namespace {
constexpr int kMostTapSteps = 10;  // with the ending, the eleven steps an object may have
}

void TopFloorPlaceholderTapStep::OnTouchStart(STTouch& touch) {
  auto* puzzle = dynamic_cast<TopFloorPlaceholderPuzzle*>(magicObject.Get());
  if (!IsActive() || puzzle == nullptr || !BoundsMeetRay(puzzle->tapCollider(), touch.ToRay())) return;
  SetState(TopFloorSequenceState::Completed);
}

void TopFloorPlaceholderPuzzle::Init() {
  taps_.assign(static_cast<std::size_t>(std::clamp(tapSteps, 0, kMostTapSteps)), nullptr);
  for (TopFloorPlaceholderTapStep*& step : taps_) InitSubComponent(step);
  InitSubComponent(ending_);
  ending_->duration = endingDuration;
}

void TopFloorPlaceholderPuzzle::LateSetup() { StartSequence(); }

void TopFloorPlaceholderPuzzle::OnFinishAllSequences() {
  TopFloorMagicObject::OnFinishAllSequences();
  if (thenStarts.Get() != nullptr && thenStarts.Get() != this) _handOverTimer = thenStartsAfter;
}

void TopFloorPlaceholderPuzzle::Tick() {
  if (_handOverTimer < 0.0f) return;
  _handOverTimer -= engine::Time::deltaTime();
  if (_handOverTimer >= 0.0f) return;
  _handOverTimer = -1.0f;
  if (TopFloorMagicObject* next = thenStarts.Get()) {
    gameObject()->SetActive(false);
    next->StartSequence();
  }
}

TopFloorMagicObject* TopFloorPlaceholderPuzzle::GetSelectedObject() const {
  if (TopFloorMagicObject* next = thenStarts.Get(); next != nullptr && !gameObject()->activeSelf()) return next;
  return const_cast<TopFloorPlaceholderPuzzle*>(this);
}

engine::Collider* TopFloorPlaceholderPuzzle::tapCollider() const {
  return gameObject()->GetComponent<engine::Collider>();
}

}  // namespace zanthe
