#pragma once
// The tea machine's inside sections, its ball, legs, walking and head, as far as the opening,
// unlocking and pumping need them: the sections pop, stick, hide and turn under a finger; the
// ball holds the fingers that pull it and bounces; legs and head keep the flags the steps set.
#include <cstdint>
#include <vector>

#include "engine/object/transform.h"
#include "rooms/topfloor/topfloor_magic_object_parts.h"

namespace zanthe {

class TopFloorTeaMachine;
class TopFloorTeaMachineUnlockByDrag;

class TopFloorTeaMachineSection : public TopFloorMagicObjectBaseSubComponent {
 public:
  enum class TopFloorTeaMachineSectionState : std::int32_t {
    None = 0, InHiding = 1, Stuck = 2, PopUp = 3, Showing = 4, HidingFromShowing = 5, HidingFromStuck = 6
  };
  using State = TopFloorTeaMachineSectionState;

  engine::Handle<engine::Transform> mainPivot;
  std::int32_t index = 0;
  bool isPupilOpen = false;
  float alignedTime = 0.0f;
  float relativePosition = 0.0f;
  engine::Vector3 originalLocalScale{1.0f, 1.0f, 1.0f};
  engine::Vector3 originalLocalPosition;
  // Its y is the turn angle in degrees.
  engine::Vector3 _localRotation;
  State state = State::InHiding;

  template <class V>
  void Visit(V& v) {
    v("mainPivot", mainPivot);
    v("relativePosition", relativePosition);
  }

  void Setup() override;
  void Tick() override;
  void OnTouchStart(STTouch& touch) override;
  void OnTouchUpdate(STTouch& touch) override;
  void OnTouchEnd(STTouch& touch) override;
  void OnResetMagicObject() override;

  void PopUp();
  void Hide();
  void Stuck();
  void Show() { state = State::Showing; }
  void ForceInHiding() { state = State::InHiding; }
  bool IsVisible() const { return state == State::Showing; }
  // The solved pulse; none yet.
  engine::Vector2 GetFullyAlignedScale(float) const { return {}; }
  // Adds a turn of `degrees` and lets the unlock step turn the coupled sections.
  void Turn(float degrees);

  // A sibling part of the same machine, alive as long as this section.
  TopFloorTeaMachineUnlockByDrag* _unlockByDrag = nullptr;

 private:
  bool OnSection(const STTouch& touch) const;
  float TouchX(const STTouch& touch) const;

  STTouch* _touch = nullptr;
  unsigned _touchGeneration = 0;
  float _prevTouchX = 0.0f;
  float _stateTime = 0.0f;
  // The pivot's turn in the scene, where the section starts each play.
  float _originalTurn = 0.0f;
};

class TopFloorTeaMachineInsideSections : public TopFloorMagicObjectBaseSubComponent {
 public:
  std::vector<TopFloorTeaMachineSection> insideSections;

  template <class V>
  void Visit(V& v) {
    v("insideSections", insideSections);
  }

  // Showing at once, or every section slides back.
  void Show(bool show);
  int Count() const { return static_cast<int>(insideSections.size()); }
};

class TopFloorTeaMachineBouncryBall : public TopFloorMagicObjectBaseSubComponent {
 public:
  engine::Handle<engine::Transform> ballPivot;
  float baseHeightFromFloorPivot = 0.0f;
  float grabRadius = 0.5f;
  bool isStiff = false;

  template <class V>
  void Visit(V& v) {
    v("ballPivot", ballPivot);
    v("baseHeightFromFloorPivot", baseHeightFromFloorPivot);
    v("grabRadius", grabRadius);
  }

  bool IsInterestedInTouch(const STTouch& touch) const;
  void AddTouch(STTouch* touch);
  void RemoveTouch(STTouch* touch);
  void Bounce(float magnitude, float speed);
  void OnShowMagicObject() {}
  void HideBall() {}
  bool HasTouches() const { return !_touches.empty(); }

 private:
  std::vector<STTouch*> _touches;
};

class TopFloorTeaMachineLegs : public TopFloorMagicObjectBaseSubComponent {
 public:
  bool areLegsUnfolded = false;
  void OnResetMagicObject() override { areLegsUnfolded = false; }
};

class TopFloorTeaMachineLocomotion : public TopFloorMagicObjectBaseSubComponent {};

class TopFloorTeaMachineHead : public TopFloorMagicObjectBaseSubComponent {
 public:
  float pressureWeight = 0.0f;
  void Reset() { pressureWeight = 0.0f; }
};

}  // namespace zanthe
