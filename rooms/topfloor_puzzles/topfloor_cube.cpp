/*
 * Links the cube object's steps to the puzzles that carry out the play. Each TopFloorCubePuzzle
 * forwards activation, ticks, touches, completion and reset to its puzzleBase, and does without it
 * when the handle is empty. TopFloorCube sets up five such steps and then an ending, which reuses
 * the knock step's puzzle.
 */
#include "rooms/topfloor_puzzles/topfloor_cube.h"

#include "engine/base/log.h"
#include "rooms/topfloor/topfloor_food.h"
#include "rooms/topfloor/topfloor_plate.h"
#include "rooms/topfloor/topfloor_rooms.h"
#include "rooms/topfloor_puzzles/topfloor_cube_room.h"

namespace zanthe {

void TopFloorCubeSequenciableSubComponent::Init() {
  TopFloorMagicObjectStep::Init();
  MasterBehaviour* m = master.Get();
  // The cube is looked up on the master's own game object; without a master it stays null, and
  // users of it check for that.
  cube = m != nullptr ? m->gameObject()->GetComponent<TopFloorCube>() : nullptr;
}

void TopFloorCubePuzzle::Init() {
  TopFloorCubeSequenciableSubComponent::Init();
  // The link back lets the puzzle reach the step that drives it.
  if (TopFloorCubePuzzleBase* puzzle = puzzleBase.Get()) puzzle->sequence = this;
}

void TopFloorCubePuzzle::OnActivated() {
  if (TopFloorCube* c = cube.Get()) c->SetGraphicsShown(false);
  if (TopFloorCubePuzzleBase* puzzle = puzzleBase.Get()) puzzle->_OnActivated();
}

void TopFloorCubePuzzle::ActiveTick() {
  TopFloorCubePuzzleBase* puzzle = puzzleBase.Get();
  if (puzzle == nullptr) return;
  puzzle->ActiveTick();
  // Asked after the puzzle's own tick, so a puzzle finished in this tick completes its step in the
  // same frame.
  if (puzzle->IsCompleted()) SetState(TopFloorSequenceState::Completed);
}

void TopFloorCubePuzzle::OnCompleted() {
  if (TopFloorCubePuzzleBase* puzzle = puzzleBase.Get()) puzzle->_OnCompleted();
}

void TopFloorCubePuzzle::OnResetMagicObject() {
  if (TopFloorCubePuzzleBase* puzzle = puzzleBase.Get()) puzzle->_OnReset();
}

void TopFloorCubePuzzle::OnTouchStart(STTouch& touch) {
  TopFloorCubePuzzleBase* puzzle = puzzleBase.Get();
  if (IsActive() && puzzle != nullptr) puzzle->OnTouchStart(touch);
}

void TopFloorCubePuzzle::OnTouchUpdate(STTouch& touch) {
  TopFloorCubePuzzleBase* puzzle = puzzleBase.Get();
  if (IsActive() && puzzle != nullptr) puzzle->OnTouchUpdate(touch);
}

void TopFloorCubePuzzle::OnTouchEnd(STTouch& touch) {
  // Unlike the start and update, the end is passed on even when the step is inactive, so a finger
  // lifted after the step finished is still let go.
  if (TopFloorCubePuzzleBase* puzzle = puzzleBase.Get()) puzzle->OnTouchEnd(touch);
}

void TopFloorCubeEndingSequence::OnActivated() {
  engine::Debug::Log("topfloor: the cube's ending starts");
  // The ending needs this object on, whatever state the knock step left it in.
  if (TopFloorCubePuzzleBase* knock = knockPuzzle.Get()) knock->gameObject()->SetActive(true);
  if (TopFloorFoodManager* food = CubeFoodManager()) food->PutFoodOnPlates(true);
  TopFloorEndingSequenciableSubComponent::OnActivated();
}

void TopFloorCubeEndingSequence::OnResetMagicObject() {
  TopFloorEndingSequenciableSubComponent::OnResetMagicObject();
  TopFloor* room = CubeRoom();
  if (auto* plates = dynamic_cast<TopFloorPlateManager*>(room != nullptr ? room->plateManager.Get() : nullptr)) {
    // A reset may come in the middle of the ending, so the plates must not be left waiting for
    // objects.
    plates->SetWaitingForObjects(false);
  }
}

void TopFloorCube::Init() {
  for (TopFloorCubePuzzle* step : {&inflateCube, &jumpCube, &unfoldCube, &rythmCube, &knockCube}) {
    InitSubComponent(step);
  }
  // Handed over before the ending is attached, so it has its puzzle by the time it can be
  // activated.
  endingSequence.knockPuzzle = knockCube.puzzleBase;
  AttachSubComponent(endingSequence);
}

void TopFloorCube::OnShowMagicObject() {
  TopFloorMagicObject::OnShowMagicObject();
  // A running puzzle step hides these graphics in OnActivated, so they are brought back only while
  // the object is inactive.
  if (!IsActive()) SetGraphicsShown(true);
}

void TopFloorCube::OnHideMagicObject() {
  TopFloorMagicObject::OnHideMagicObject();
  if (TopFloorFoodManager* food = CubeFoodManager()) food->ResetObjects();
}

void TopFloorCube::SetGraphicsShown(bool shown) {
  if (engine::Transform* pivot = graphicsPivot.Get()) pivot->gameObject()->SetActive(shown);
}

}  // namespace zanthe
