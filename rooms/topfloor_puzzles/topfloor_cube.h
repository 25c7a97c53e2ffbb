#pragma once
// The cube: a puzzle object whose steps are five puzzles played one after the other, then the
// ceremony with the feast. Between puzzles the closed cube stands on the table.
#include "rooms/topfloor/topfloor_ending_step.h"
#include "rooms/topfloor/topfloor_magic_object.h"
#include "rooms/topfloor_puzzles/topfloor_cube_puzzle_base.h"

namespace zanthe {

class TopFloorCube;

// A step of the cube that also knows the cube.
class TopFloorCubeSequenciableSubComponent : public TopFloorMagicObjectStep {
 public:
  void Init() override;
  engine::Handle<TopFloorCube> cube;
};

// A step kind without behaviour of its own; the cube does not register it.
class TopFloorCubeOpening : public TopFloorCubeSequenciableSubComponent {};

// The step that drives one puzzle behaviour until that puzzle reports itself solved.
class TopFloorCubePuzzle : public TopFloorCubeSequenciableSubComponent {
 public:
  engine::Handle<TopFloorCubePuzzleBase> puzzleBase;

  template <class V>
  void Visit(V& v) {
    v("puzzleBase", puzzleBase);
  }

  void Init() override;
  void OnActivated() override;
  void ActiveTick() override;
  void OnCompleted() override;
  void OnResetMagicObject() override;
  void OnTouchStart(STTouch& touch) override;
  void OnTouchUpdate(STTouch& touch) override;
  // Always passed on: a puzzle sees the end of every touch it saw begin.
  void OnTouchEnd(STTouch& touch) override;
};

// The cube's ending: the emptied knock cube shows again, the food goes on the plates, and the
// ceremony runs.
class TopFloorCubeEndingSequence : public TopFloorEndingSequenciableSubComponent {
 public:
  template <class V>
  void Visit(V& v) {
    v("sequenceType", sequenceType);
    v("eatingOption", eatingOption);
    v("duration", duration);
  }

  void OnActivated() override;
  void OnResetMagicObject() override;

  // The cube's fifth puzzle, shown again through the feast.
  engine::Handle<TopFloorCubePuzzleBase> knockPuzzle;
};

class TopFloorCube : public TopFloorMagicObject {
  ENGINE_OBJECT(TopFloorCube, TopFloorMagicObject)

 public:
  engine::Handle<engine::Transform> graphicsPivot;
  TopFloorCubePuzzle inflateCube;
  TopFloorCubePuzzle jumpCube;
  TopFloorCubePuzzle unfoldCube;
  TopFloorCubePuzzle rythmCube;
  TopFloorCubePuzzle knockCube;
  TopFloorCubeEndingSequence endingSequence;

  template <class V>
  void Visit(V& v) {
    TopFloorMagicObject::Visit(v);
    v("graphicsPivot", graphicsPivot);
    v("inflateCube", inflateCube);
    v("jumpCube", jumpCube);
    v("unfoldCube", unfoldCube);
    v("rythmCube", rythmCube);
    v("knockCube", knockCube);
    v("endingSequence", endingSequence);
  }

  // Registers the five puzzle steps, then the ending, in play order.
  void Init() override;
  void OnShowMagicObject() override;
  void OnHideMagicObject() override;

  void SetGraphicsShown(bool shown);
};

void RegisterTopFloorPuzzlesTypes();

}  // namespace zanthe
