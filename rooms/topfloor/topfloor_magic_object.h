#pragma once
// A puzzle object of the top floor: an ordered list of steps run one at a time, each until it
// sets itself Completed. The object reports each solved step, moves the layered music and the
// sky along the puzzle, opens the window for the last step, keeps a table shadow, readies its
// look for the ceremony and records the finished puzzle in the save record.
#include <memory>
#include <string>
#include <vector>

#include "core/save/top_floor_save_data.h"
#include "effects/material_cache.h"
#include "effects/shadow_manager.h"
#include "engine/math/animation_curve.h"
#include "engine/render/renderer.h"
#include "framework/behaviour/master_behaviour.h"
#include "rooms/topfloor/topfloor_magic_object_parts.h"
#include "rooms/topfloor/topfloor_touch_controller.h"

namespace zanthe {

class TopFloor;
class TopFloorMusicSequencer;
class TopFloorPuzzleMusicTrack;
class topFloorBackgroundColor;

class TopFloorMagicObject : public MasterBehaviour {
  ENGINE_OBJECT(TopFloorMagicObject, MasterBehaviour)

 public:
  using TopFloorMagicObjectType = zanthe::TopFloorMagicObjectType;

  TopFloorMagicObjectType magicObjectType = TopFloorMagicObjectType::None;
  engine::Handle<engine::Transform> selectorTargetPivot;
  engine::Handle<engine::Transform> selectorTargetPivotAtEndOfSequence;
  engine::Handle<engine::Transform> transformToLookAt;
  engine::Vector3 shadowSize{2.0f, 2.0f, 2.0f};
  std::vector<engine::Handle<engine::Renderer>> disappearRenderers;
  std::int32_t windowType = 0;
  std::int32_t closeWindowType = 0;
  engine::AnimationCurve timeOfDayProgressionCurve;
  std::int32_t timeOfDayColorSet = 0;
  engine::Handle<TopFloorPuzzleMusicTrack> puzzleMusic;

  template <class V>
  void Visit(V& v) {
    v("magicObjectType", magicObjectType);
    v("selectorTargetPivot", selectorTargetPivot);
    v("selectorTargetPivotAtEndOfSequence", selectorTargetPivotAtEndOfSequence);
    v("transformToLookAt", transformToLookAt);
    v("shadowSize", shadowSize);
    v("disappearRenderers", disappearRenderers);
    v("windowType", windowType);
    v("closeWindowType", closeWindowType);
    v("timeOfDayProgressionCurve", timeOfDayProgressionCurve);
    v("timeOfDayColorSet", timeOfDayColorSet);
    v("puzzleMusic", puzzleMusic);
  }

  // Created at initialisation when the object has none; registered after the object's own parts.
  TopFloorMagicObjectTouchController* touchController = nullptr;

  // The base drivers run inside these; see the class comment for what each adds.
  void _Init() override;
  void _Setup() override;
  void _LateSetup() override;
  void _Tick() override;

  bool IsActive() const;
  // From the selector once it has flown in: window shapes, sky set, travellers' gaze, and
  // step 0 when the object is idle.
  void StartSequence();
  // Completes the current step at once and activates the next; after the last, finishes.
  void NextSequence();
  void SetSequenceIndex(int index);
  int GetCurrentSequenceIndex() const { return _currentSequenceIndex; }
  void SetMusicTracks();
  engine::Transform* GetTransformToLookAt();

  // The touch controller's listener, bound to the object.
  void DispatchTouches(SimplyTouch::TouchList& list);

  void OnTouchStart(STTouch& touch);
  void OnTouchUpdate(STTouch& touch);
  void OnTouchEnd(STTouch& touch);

  void SetDisappearMaterials(const std::vector<engine::Renderer*>& renderers);
  void SetDisappearMaterials();
  void SetMainMaterialsForDisappearance();
  void ResetMainMaterials();
  void ShadowTick();

  virtual void OnBackgroundChangeTick();
  virtual void OnFinishAllSequences();
  virtual void OnShowMagicObject();
  virtual void OnHideMagicObject();
  virtual bool CanReceiveTouches() { return true; }

  const std::vector<TopFloorMagicObjectStep*>& sequence() const { return _sequence; }
  float timeOfDay() const { return _timeOfDay; }
  const std::string& magicObjectTypeName() const { return _magicObjectTypeName; }
  ShadowManager::Shadow* shadow() const { return _shadowOwner.Get() != nullptr ? _shadow : nullptr; }
  const std::vector<engine::Renderer*>& disappearDisabledRenderers() const;

  // The analytics text of a step index: "0" to "10", then the number as text.
  static std::string SequenceIndexText(int index);

 protected:
  TopFloor* Room() const;

 private:
  void TakeRoomParts();
  void ReportSolvedStep(int index);
  void ReleaseShadow();

  engine::Handle<TopFloorMusicSequencer> _musicSequencer;
  engine::Handle<topFloorBackgroundColor> backgroundColor;
  engine::Handle<engine::Behaviour> window;
  std::vector<TopFloorMagicObjectStep*> _sequence;
  int _currentSequenceIndex = -1;
  std::vector<TopFloorMagicObjectBaseSubComponent*> _magicObjectSubComponents;
  float _timeOfDay = 0.0f;
  // Pooled by the shadow manager: read only while that manager lives.
  ShadowManager::Shadow* _shadow = nullptr;
  engine::Handle<ShadowManager> _shadowOwner;
  bool _hasSetMusicTrack = false;
  std::string _magicObjectTypeName;
  std::unique_ptr<MaterialCache> _disappearMaterialCache;
  std::vector<engine::Handle<engine::Renderer>> _disappearDisabledRenderers;
  std::vector<bool> _disappearDisabledRenderersOriginalValue;
  mutable std::vector<engine::Renderer*> disabledView_;
};

}  // namespace zanthe
