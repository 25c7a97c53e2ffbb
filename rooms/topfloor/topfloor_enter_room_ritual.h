#pragma once
// The room's entry animation and its ending form after each ceremony: the plates lift off and
// land, a double of the selector comes into view and morphs into the current puzzle object's
// shape, and at the end the real selector takes over. The clips call back through the events
// below; each frame the animated transforms' poses are copied onto the plates' rings, the
// selector's pivot and the end-of-ritual mask.
#include <vector>

#include "core/save/top_floor_save_data.h"
#include "engine/animation/animation.h"
#include "engine/math/animation_curve.h"
#include "engine/math/color.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "framework/behaviour/master_behaviour.h"
#include "rooms/topfloor/topfloor_plate_object.h"
#include "rooms/topfloor/topfloor_shadow_slot.h"

namespace zanthe {

class TopFloorMagicObjectSelector;

class TopFloorEnterRoomRitual : public MasterBehaviour {
  ENGINE_OBJECT(TopFloorEnterRoomRitual, MasterBehaviour)

 public:
  enum class State : int { None = 0, Opening = 1, Ending = 2 };

  struct EnterRoomObjectInfo {
    engine::Handle<engine::Transform> animatedTransform;
    engine::Handle<engine::Transform> targetTransform;  // a plate entry takes its plate's ring
    TopFloorMagicObjectType magicObjectType = TopFloorMagicObjectType::None;
    TopFloorPlateTarget plateType = TopFloorPlateTarget::None;

    template <class V>
    void Visit(V& v) {
      v("animatedTransform", animatedTransform);
      v("targetTransform", targetTransform);
      v("magicObjectType", magicObjectType);
      v("plateType", plateType);
    }
  };

  struct MaskInfo {
    engine::Handle<engine::Transform> maskConfiguration;
    TopFloorMagicObjectType magicObjectType = TopFloorMagicObjectType::None;

    template <class V>
    void Visit(V& v) {
      v("maskConfiguration", maskConfiguration);
      v("magicObjectType", magicObjectType);
    }
  };

  engine::Handle<engine::Transform> endRitualMagicObjectMaskTransform;
  engine::Handle<engine::SkinnedMeshRenderer> mainObjectRenderer;
  engine::Handle<engine::SkinnedMeshRenderer> ringObjectRenderer;
  engine::Color startingColor{0, 0, 0, 1};
  float introDuration = 10.0f;  // seconds
  std::vector<EnterRoomObjectInfo> objectInfos;
  engine::Handle<engine::Animation> openingSequenceIntroAnimation;
  std::vector<MaskInfo> maskInfos;
  engine::AnimationCurve ringAppearCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);

  template <class V>
  void Visit(V& v) {
    v("endRitualMagicObjectMaskTransform", endRitualMagicObjectMaskTransform);
    v("mainObjectRenderer", mainObjectRenderer);
    v("ringObjectRenderer", ringObjectRenderer);
    v("startingColor", startingColor);
    v("introDuration", introDuration);
    v("objectInfos", objectInfos);
    v("openingSequenceIntroAnimation", openingSequenceIntroAnimation);
    v("maskInfos", maskInfos);
    v("ringAppearCurve", ringAppearCurve);
  }

  void Setup() override;
  void LateSetup() override;
  void LateTick() override;

  void StartIntroRitual();
  void SkipIntroRitual();
  void StartEndRitual();
  void ShowMagicObjectMask();
  void HideMagicObjectMask();
  // The entry of that type, else the first; none without entries.
  const MaskInfo* GetMaskInfo(TopFloorMagicObjectType type) const;
  bool IsAnimating() const { return _state != State::None; }
  void ResetBlendShapesOfMainObject();
  void TransitionToSelectedMagicObject();
  // None means the selector's selected object.
  void TransitionMainObjectToSelectedObject(TopFloorMagicObjectType type);
  void EndIntroRitual(bool animate);
  void EndEndRitual();
  void DoEnd(bool animate);
  void UpdateAnimatedObjects();

  State state() const { return _state; }
  ShadowManager::Shadow* shadow() const { return _shadow.Get(); }
  engine::Transform* mainObject() const;

 private:
  TopFloorMagicObjectSelector* Selector() const { return _selector.Get(); }
  void MorphStep();
  void ShadowStep();
  void SetAnimationObjectActive(bool active);

  State _state = State::None;
  TopFloorShadowSlot _shadow;
  engine::Handle<TopFloorMagicObjectSelector> _selector;
  engine::Handle<engine::Transform> _selectorPivot;
  engine::Handle<engine::Transform> _selectorAnimatedPivot;
  float endingAnimationDuration = 0.0f;
  int _endRitualMaskTargetIndex = -1;
  float _transitionMainShapeAnimationTime = -1.0f;
  engine::Vector3 _originalMainObjectScale{1, 1, 1};
  float _originalObjectBlendShapes[2] = {0, 0};
  engine::Color _originalMainObjectColor{1, 1, 1, 1};
  engine::Vector3 _targetScale{1, 1, 1};
  float _targetObjectBlendShapes[2] = {0, 0};
  engine::Color _targetMainObjectColor{1, 1, 1, 1};
  bool _isFadingInRing = false;
};

// On the ritual's animation object: the clips' events.
class TopFloorEnterRoomRitualAnimationEvents : public engine::Behaviour {
  ENGINE_OBJECT(TopFloorEnterRoomRitualAnimationEvents, engine::Behaviour)

 public:
  void MagicObjectShapeChange();
  void TriggerAppearSound();
  // Plate 0 is the player's, 1 the right traveller's, 2 the left traveller's; others nothing.
  void PlateLanding(int plateNumber);
  void AllPlatesLifting();
  void PlateLifting(int plateNumber);

  static TopFloorPlateTarget PlateOf(int plateNumber);

  static void DeclareMethods(engine::MethodTable<TopFloorEnterRoomRitualAnimationEvents>& t) {
    t.Add("MagicObjectShapeChange", &TopFloorEnterRoomRitualAnimationEvents::MagicObjectShapeChange);
    t.Add("TriggerAppearSound", &TopFloorEnterRoomRitualAnimationEvents::TriggerAppearSound);
    t.Add("PlateLanding", &TopFloorEnterRoomRitualAnimationEvents::PlateLanding);
    t.Add("AllPlatesLifting", &TopFloorEnterRoomRitualAnimationEvents::AllPlatesLifting);
    t.Add("PlateLifting", &TopFloorEnterRoomRitualAnimationEvents::PlateLifting);
  }
};

}  // namespace zanthe
