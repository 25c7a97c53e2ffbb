#pragma once
// The shape-shifting object above the table: it shows one puzzle object's shape at a time,
// spins under a horizontal drag and drifts when let go, and a tap or a short vertical flick
// chooses the shown object. It then flies into the object's place, the object comes into view
// and its puzzle starts. After the ceremony it returns in the finished object's shape and moves
// on to the next unfinished one. The last shown shape and the intro flag live for the process.
#include <memory>
#include <vector>

#include "core/save/top_floor_save_data.h"
#include "engine/math/animation_curve.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/particles/particle_system.h"
#include "engine/physics3d/collider.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "framework/behaviour/master_behaviour.h"
#include "framework/util/vector_animation_curve.h"
#include "kits/audio/audio_manager.h"
#include "kits/touch/held_touch.h"
#include "kits/touch/touch_registration.h"
#include "rooms/topfloor/topfloor_interfaces.h"
#include "rooms/topfloor/topfloor_magic_object.h"
#include "rooms/topfloor/topfloor_shadow_slot.h"

namespace zanthe {

class TopFloorEnterRoomRitual;

class TopFloorMagicObjectSelector : public MasterBehaviour, public ITopFloorSelectorQuery {
  ENGINE_OBJECT(TopFloorMagicObjectSelector, MasterBehaviour)

 public:
  enum class State : int { None = 0, Intro = 1, Selecting = 2, GoingDown = 3, GoingUp = 4 };

  struct MagicObjectOption {
    std::int32_t blendShapeIndex = -1;  // negative: no blend shape
    engine::Color color{1, 1, 1, 1};
    engine::Color ringColor{1, 1, 1, 1};
    float scaleFactor = 1.0f;
    engine::Handle<TopFloorMagicObject> targetMagicObject;
    engine::Handle<SALoop> shapeChangeLoop;
    float ringAlpha = 0.0f;  // 1 once the object has been finished
    float shapeChangeDuration = 0.0f;  // the loop's first clip
    engine::Handle<engine::ParticleSystem> shapeChangeParticles;  // the room's, for this type

    template <class V>
    void Visit(V& v) {
      v("blendShapeIndex", blendShapeIndex);
      v("color", color);
      v("ringColor", ringColor);
      v("scaleFactor", scaleFactor);
      v("targetMagicObject", targetMagicObject);
      v("shapeChangeLoop", shapeChangeLoop);
    }
    TopFloorMagicObjectType type() const;
  };

  engine::Handle<engine::Collider> touchCollider;
  engine::Handle<engine::SkinnedMeshRenderer> targetRenderer;
  engine::Handle<engine::SkinnedMeshRenderer> ringRenderer;
  engine::Handle<engine::Transform> graphicsPivot;
  engine::AnimationCurve fadeInCurve = engine::AnimationCurve::Linear(0, 0, 0.5f, 1);
  engine::AnimationCurve fadeOutCurve = engine::AnimationCurve::Linear(0, 1, 0.5f, 0);
  engine::AnimationCurve selectPositionCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  engine::AnimationCurve deselectPositionCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  engine::AnimationCurve idleOffsetCurve;   // bobbing height, read with a running time
  Vector3AnimationCurve idleRotationCurve;   // wobble angles in degrees, read with the same time
  engine::AnimationCurve transitionScaleCurve;  // added to the scale over a shape change, on 0..1
  Vector2AnimationCurve selectScaleCurve;    // (x, y, x) added to the scale over the fly-in
  Vector2AnimationCurve deselectScaleCurve;  // and over the return
  Vector2AnimationCurve magicObjectAppearScaleCurve;  // added to the chosen object's holder as it appears
  engine::AnimationCurve selectRotationCurve;  // 0 keeps the spun rotation, 1 the starting one
  engine::AnimationCurve deselectRotationCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  engine::AnimationCurve clickScaleCurve;   // the bounce added to the scale at each click
  engine::AnimationCurve ringDisappearDueToSelection = engine::AnimationCurve::Linear(0, 1, 0.3f, 0);
  engine::AnimationCurve ringShapeChangeAppearCurve = engine::AnimationCurve::Linear(0, 0, 0.5f, 1);
  engine::AnimationCurve ringShapeChangeDisappearCurve = engine::AnimationCurve::Linear(0, 1, 0.5f, 0);
  engine::AnimationCurve colorAlphaFadeInCurve = engine::AnimationCurve::Linear(0, 0, 0.3f, 1);
  engine::AnimationCurve colorAlphaFadeOutCurve = engine::AnimationCurve::Linear(0, 1, 0.3f, 0);
  engine::Handle<engine::Shader> colorAlphaShader;  // drawn with while the selector fades
  std::vector<MagicObjectOption> options;
  float rotationSensibility = 20.0f;
  float indexSensibility = 20.0f;
  float idleRotationSpeed = 20.0f;

  template <class V>
  void Visit(V& v) {
    v("touchCollider", touchCollider);
    v("targetRenderer", targetRenderer);
    v("ringRenderer", ringRenderer);
    v("graphicsPivot", graphicsPivot);
    v("fadeInCurve", fadeInCurve);
    v("fadeOutCurve", fadeOutCurve);
    v("selectPositionCurve", selectPositionCurve);
    v("deselectPositionCurve", deselectPositionCurve);
    v("idleOffsetCurve", idleOffsetCurve);
    v("idleRotationCurve", idleRotationCurve);
    v("transitionScaleCurve", transitionScaleCurve);
    v("selectScaleCurve", selectScaleCurve);
    v("deselectScaleCurve", deselectScaleCurve);
    v("magicObjectAppearScaleCurve", magicObjectAppearScaleCurve);
    v("selectRotationCurve", selectRotationCurve);
    v("deselectRotationCurve", deselectRotationCurve);
    v("clickScaleCurve", clickScaleCurve);
    v("ringDisappearDueToSelection", ringDisappearDueToSelection);
    v("ringShapeChangeAppearCurve", ringShapeChangeAppearCurve);
    v("ringShapeChangeDisappearCurve", ringShapeChangeDisappearCurve);
    v("colorAlphaFadeInCurve", colorAlphaFadeInCurve);
    v("colorAlphaFadeOutCurve", colorAlphaFadeOutCurve);
    v("colorAlphaShader", colorAlphaShader);
    v("options", options);
    v("rotationSensibility", rotationSensibility);
    v("indexSensibility", indexSensibility);
    v("idleRotationSpeed", idleRotationSpeed);
  }

  // Kept for the life of the process, not saved.
  static inline TopFloorMagicObjectType _lastSelectedMagicObject = TopFloorMagicObjectType::None;
  static inline bool _showIntro = true;

  void Setup() override;
  void LateSetup() override;
  void Unsetup() override;
  void Tick() override;

  void FinishIntroRitual(bool animate);
  void SelectSequence();
  void OnEndingRitualStarted();
  void HideMagicObject();
  void OnEndingRitualEnded(const engine::Vector3& targetPosition);

  TopFloorMagicObject* GetSelectedObject() const override;
  engine::Transform* GetGraphicsPivot() const override { return graphicsPivot.Get(); }
  int GetSelectedIndex() const { return _currentIndex; }
  bool IsSelectedOptionCompleted() const;
  const MagicObjectOption* GetOption(TopFloorMagicObjectType type) const;
  int IndexOf(TopFloorMagicObjectType type) const;
  void SetMainObjectBlendShapes();
  // Keeps the ribbon loop going while `time` is within its first clip.
  void PlayRibbonAppearLoop(float time);
  // The shown shape's change particles there, and its shape-change loop from the start.
  void PlayShapeChangeParticleAt(const engine::Vector3& position, const engine::Quaternion& rotation);
  // Fades the selector in (1) or out (0); faded out, its graphics are switched off.
  void AnimateAlpha(float target);
  // A table-high shadow that follows `object`, grown in; none without a shadow manager.
  ShadowManager::Shadow* DoShadowFor(engine::GameObject* object) const;
  ShadowManager::Shadow* shadow() const { return _shadow.Get(); }
  // True while the intro has never played in this process, and once after each lobby visit.
  bool DoIntroRitual() const;

  void OnTouch(SimplyTouch::TouchList& touches);

  State state() const { return _state; }
  float index() const { return _index; }
  float touchReleasedTimer() const { return _touchReleasedTimer; }
  float indexSensibilityFactor() const { return _indexSensibilityFactor; }
  float spinDirection() const { return _idleRotationDirectionSign; }
  int notePitch() const { return _notePitch; }
  // The ring's "_Appear": 1 shows that the shown object has been finished.
  float ringAppear() const;
  TopFloorMagicObject* selectedMagicObject() const { return _selected.Get(); }
  // Where the selector floats while it is not flying.
  engine::Vector3 originalPosition() const { return _originalPosition; }

 private:
  int Count() const { return static_cast<int>(options.size()); }
  TopFloorEnterRoomRitual* Ritual() const;
  bool IsFinished(int option) const;
  void ChooseStartingShape();
  void SetIndex(int index);
  void SpinStep();
  void TransitionStep();
  void FlyInStep();
  void ReturnStep();
  void SetBlendShape(int option, float weight);
  bool IsOfInterest(const STTouch& touch) const;
  void PressTouches(SimplyTouch::TouchList& touches);
  void RefreshRingAlphas();
  float TransitionDuration() const;
  float SelectDuration() const;
  void AlphaStep();
  void FollowRitual();
  void RingStep();
  void StopRingTimers();
  void SetRingAppear(float value);
  void BobStep(bool touched);
  void WobbleStep();
  void ShadowStep();
  void TakeOptionEffects();
  void ShapeChangeSoundStep();
  void PlayShapeChangeAtMesh();
  void SetSelectorColor(const engine::Color& color);
  void EndAlphaSwap();
  engine::Transform* IdlePivot() const;
  void AppearScaleStep(TopFloorMagicObject* object, float t, float d);
  void ClickStep(float speed);
  void SpinLoopStep(float speed);
  float ClickBounce();
  void LogStart() const;

  State _state = State::None;
  engine::Handle<TopFloorMagicObject> _selected;
  HeldTouch _touch;
  float _index = 0.0f;
  int _currentIndex = 0;
  int _prevIndex = 0;
  engine::Vector3 _velocity;
  engine::Vector3 _currentVelocity;
  engine::Vector3 _roomStartDriftingVelocity;
  float _idleRotationDirectionSign = 1.0f;
  engine::Vector3 _prevTouchPos;
  engine::Vector3 _originalPosition;
  engine::Vector3 _originalScale{1, 1, 1};
  engine::Quaternion _originalRotation;
  engine::Quaternion _originalIdleRotation;
  engine::Quaternion _idleIdentityRotation = engine::Quaternion::Euler(-90, 0, 0);
  engine::Vector3 _scale{1, 1, 1};  // composed afresh each frame
  float _transitionAnimationTime = -1.0f;
  float _selectAnimationTime = -1.0f;
  float _deselectAnimationTime = -1.0f;
  float _touchReleasedTimer = -1.0f;
  float _indexSensibilityFactor = 1.0f;
  float _notDraggingIndexSensibilityFactor = 2.0f;
  bool _bypassSensibilityFactor = false;
  bool _isDraggingSelector = false;
  bool _hasSelectedSequence = false;
  bool _shownObject = false;
  bool _isFollowingEnterRitualTransform = false;
  float _idleOffsetAnimationTime = 0.0f;
  float _idleOffsetWeight = 1.0f;
  float _spinTimer = 10.0f;
  int _notePitch = 0;
  float _clickAnimationTime = -1.0f;
  SASourceHandle _spinLoopSource;
  float _ringDisappearAnimationTime = -1.0f;
  float _ringShapeChangeAppearAnimationTime = -1.0f;
  float _ringShapeChangeDisappearAnimationTime = -1.0f;
  float _ringShapeAppearValue = 0.0f;
  float _alphaTransitionTime = -1.0f;
  float _alphaTarget = 1.0f;
  TopFloorShadowSlot _shadow;
  engine::Handle<engine::Material> _material;  // the selector mesh's own
  std::unique_ptr<engine::Material> _alphaMaterial;
  engine::Color _alphaColor;
  bool _playShapeChange = true;
  bool _playShapeChangeClip = false;
  float _shapeChangeSoundTime = 0.0f;
  SASourceHandle _shapeChangeSource;
  SASourceHandle _ribbonSource;
  float _shapeRibbonAppearDuration = 0.0f;
  TouchRegistration touchRegistration_;
};

}  // namespace zanthe
