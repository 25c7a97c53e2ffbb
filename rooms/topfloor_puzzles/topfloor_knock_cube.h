/*
 * Declares the cube's component and the parts it holds by value: a message player, a message
 * recorder, a door, a receiver and a ball. The component has the one state and its clocks.
 * Receiver and ball get it as a const reference in their Tick, so they can read that state but not
 * change it. The Visit templates expose the settings, and with one exception the underscore fields
 * stay out of them as working values. Touches and messages are passed around as raw pointers, so
 * their owners must keep them alive while they are in use.
 */
#pragma once
// The fifth cube puzzle, a knocking game: left alone, the cube receives a message and plays it
// back as beeps; then a door opens and the player knocks the rhythm back. Right answers move on
// to the next message, wrong ones repeat it. With every message answered the cube spits the
// feast's food along curved paths onto the plates.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/rails/ferrow_spline.h"
#include "engine/base/text.h"
#include "engine/math/animation_curve.h"
#include "engine/math/gradient.h"
#include "engine/math/vector4.h"
#include "engine/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "framework/util/vector_animation_curve.h"
#include "rooms/topfloor/topfloor_food.h"
#include "rooms/topfloor_puzzles/topfloor_cube_audio_hub.h"
#include "rooms/topfloor_puzzles/topfloor_cube_puzzle_base.h"

namespace zanthe {

// Declared ahead because TopReceiver and TopReceiverBall take the cube by reference, while the
// cube holds both by value and so has to be defined after them.
class TopFloorKnockCube;

// The numbers are written out, so moving an entry in the list does not change its value. A state
// added here also needs a row in the name table below.
enum class TopFloorKnockCubeState : std::int32_t {
  None = 0, Idle = 1, MessageReceived = 2, MessagePlayback = 3, PlayerKnocking = 4, Deciding = 5, Decided = 6,
  Opening = 7, CancelledMessagePlayback = 8
};
ENGINE_ENUM_NAMES(TopFloorKnockCubeState, {TopFloorKnockCubeState::None, "None"}, {TopFloorKnockCubeState::Idle, "Idle"},
                  {TopFloorKnockCubeState::MessageReceived, "MessageReceived"},
                  {TopFloorKnockCubeState::MessagePlayback, "MessagePlayback"},
                  {TopFloorKnockCubeState::PlayerKnocking, "PlayerKnocking"}, {TopFloorKnockCubeState::Deciding, "Deciding"},
                  {TopFloorKnockCubeState::Decided, "Decided"}, {TopFloorKnockCubeState::Opening, "Opening"},
                  {TopFloorKnockCubeState::CancelledMessagePlayback, "CancelledMessagePlayback"})

struct Message {
  engine::Gradient colorsGradient;
  // One entry for each knock, so the size is the knock count that IsSimilarTo compares, and an
  // empty list is what HasRecorded reads as nothing recorded.
  std::vector<float> timeStamps;
  // The visitor gets each member by non-const reference, so it can either read or overwrite it. A
  // field left out of a Visit is invisible to it.
  template <class V>
  void Visit(V& v) {
    v("colorsGradient", colorsGradient);
    v("timeStamps", timeStamps);
  }
  // Compares only the number of knocks, not their spacing: {0, 0.5, 1} and {0, 2, 9} count as
  // similar. The rhythm itself is left to HasPattern.
  bool IsSimilarTo(const Message& other) const { return timeStamps.size() == other.timeStamps.size(); }
  // Whether the last knocks of this message follow `pattern`'s intervals within the tolerances.
  bool HasPattern(const Message& pattern) const;
};

class MessagePlayer {
 public:
  // Borrowed, and null by default. The Message must stay alive and in place for as long as
  // playback may read it.
  const Message* message = nullptr;
  // Empty until someone assigns it. Calling an empty std::function is an error, so it has to be
  // set or tested before use.
  std::function<void(float)> onSoundFxTrigger;

  void Play(const Message* played, CubeEffectSlot soundFx, bool trimStart);
  void Tick(float dt);
  bool IsPlaying() const { return _isPlaying; }
  void Restart();

 private:
  float _time = 0.0f, _timeOffset = 0.0f;
  std::size_t _header = 0;
  CubeEffectSlot _soundFx = nullptr;
  bool _isPlaying = false;
};

// Writes into a Message that the caller supplies. Stopping clears the flag but keeps the pointer,
// so HasRecorded still answers for the finished recording, and the target must outlive that
// question too.
class MessageRecorder {
 public:
  void StartRecording(Message* message);
  void StopRecording() { _isRecording = false; }
  void Tick(float dt);
  void Record();
  bool IsRecording() const { return _isRecording; }
  // The null test comes first, so this may be asked before any recording has started. A single
  // time stamp is enough for true.
  bool HasRecorded() const { return _recordingMessage != nullptr && !_recordingMessage->timeStamps.empty(); }

 private:
  bool _isRecording = false;
  Message* _recordingMessage = nullptr;
  float _time = 0.0f;
};

struct CubeFoodPathInfo {
  engine::Handle<FerrowSpline> spline;
  TopFloorPlateTarget foodTarget = TopFloorPlateTarget::None;
  // This and the two fields after it are not handed to the visitor, so code has to fill them in;
  // only the spline and the target are settings.
  engine::Handle<TopFloorFoodBase> foodBase;
  engine::Quaternion originalFoodRotation;
  engine::Vector3 originalFoodScale{1, 1, 1};
  template <class V>
  void Visit(V& v) {
    v("spline", spline);
    v("foodTarget", foodTarget);
  }
};

struct TopFloorKnockCubeDoor {
  engine::Handle<engine::Renderer> renderer;
  engine::Handle<engine::Transform> graphicsPivot, particlesEmitPivot;
  engine::AnimationCurve onTouchRotationCurve, onTouchReleaseRotationCurve, appearOffsetCurve, disappearOffsetCurve;
  template <class V>
  void Visit(V& v) {
    v("renderer", renderer);
    v("graphicsPivot", graphicsPivot);
    v("particlesEmitPivot", particlesEmitPivot);
    v("onTouchRotationCurve", onTouchRotationCurve);
    v("onTouchReleaseRotationCurve", onTouchReleaseRotationCurve);
    v("appearOffsetCurve", appearOffsetCurve);
    v("disappearOffsetCurve", disappearOffsetCurve);
  }

  void Setup();
  bool IsInterestedInTouch(const STTouch& touch) const;
  void OnTouchStart(STTouch& touch);
  void OnTouchEnd(STTouch& touch);
  // Looks only at whether a touch is held, not at which one.
  bool HasTouch() const { return _touch != nullptr; }
  void Appear();
  void Disappear(bool animate);
  void Reset();
  void Tick(float dt);
  // Depends on _appearTime alone: the door counts as shown until that clock is made negative
  // again, whatever _disappearTime holds.
  bool IsShown() const { return _appearTime >= 0.0f; }

  engine::Bounds _touchBounds;
  STTouch* _touch = nullptr;
  float _doorRotation = 0.0f, _doorOffset = 0.0f;
  // The clocks start at -1, and 0 already counts as started, as IsShown tests with >= 0. A test
  // with > 0 would miss the first frame of an animation.
  float _touchTime = -1.0f, _releaseTime = -1.0f, _appearTime = -1.0f, _disappearTime = -1.0f;
  engine::Vector3 _restingLocalPosition;
  engine::Quaternion _restingLocalRotation;
};

struct TopReceiver {
  engine::Handle<engine::Transform> mainPivot;
  engine::Handle<engine::Renderer> renderer;
  engine::AnimationCurve receivingMessageTopReceiverTorsionAngleCurve, receivingMessageTopReceiverScaleCurve;
  engine::AnimationCurve receivingMessageTopReceiverRotationSpeedCurve, receivedMessageTopReceiverConeHideScaleCurve;
  engine::AnimationCurve appearScaleCurve, disappearScaleCurve;
  template <class V>
  void Visit(V& v) {
    v("mainPivot", mainPivot);
    v("renderer", renderer);
    v("receivingMessageTopReceiverTorsionAngleCurve", receivingMessageTopReceiverTorsionAngleCurve);
    v("receivingMessageTopReceiverScaleCurve", receivingMessageTopReceiverScaleCurve);
    v("receivingMessageTopReceiverRotationSpeedCurve", receivingMessageTopReceiverRotationSpeedCurve);
    v("receivedMessageTopReceiverConeHideScaleCurve", receivedMessageTopReceiverConeHideScaleCurve);
    v("appearScaleCurve", appearScaleCurve);
    v("disappearScaleCurve", disappearScaleCurve);
  }

  // The pivot comes in as const, so the receiver can measure against it but not move it.
  void Setup(const engine::Transform* cubePivot);
  void Appear();
  void Disappear();
  void Reset();
  void Tick(const TopFloorKnockCube& cube, float dt);

  float _animatedChargeTime = 0.0f, _idleRotation = 0.0f;
  // The scales start at one rather than zero, so multiplying by them before they are measured
  // leaves a size unchanged.
  engine::Vector3 _restingScale{1, 1, 1}, _offset, _coneRestingScale{1, 1, 1};
  engine::Quaternion _restingRotation;
  float _appearTime = -1.0f, _disappearTime = -1.0f, _coneHideTime = -1.0f;
  // Null at first, so code that can run before it is assigned has to test it.
  engine::Material* _material = nullptr;
};

struct BallConfiguration {
  TopFloorKnockCubeState state = TopFloorKnockCubeState::None;
  float overallSizeFactor = 1.0f, heightOffset = 0.0f, idleOffsetTimeSpeed = 1.0f, lerpFactor = 1.0f;
  engine::Color primaryColor, secondaryColor;
  engine::Vector4 deformScaleSin, deformScaleCos, timeScales;
  template <class V>
  void Visit(V& v) {
    v("state", state);
    v("overallSizeFactor", overallSizeFactor);
    v("heightOffset", heightOffset);
    v("idleOffsetTimeSpeed", idleOffsetTimeSpeed);
    v("lerpFactor", lerpFactor);
    v("primaryColor", primaryColor);
    v("secondaryColor", secondaryColor);
    v("deformScaleSin", deformScaleSin);
    v("deformScaleCos", deformScaleCos);
    v("timeScales", timeScales);
  }
  // These three write into this object and take the other as const, so a preset can serve as a
  // source again and again without being altered.
  void CopyFrom(const BallConfiguration& other);
  void MixWith(const BallConfiguration& other, float t);
  // Takes the frame time, where MixWith takes a fraction, so the two last arguments must not be
  // swapped between them.
  void LerpTo(const BallConfiguration& target, float dt);
};

struct TopReceiverBall {
  engine::Handle<engine::Renderer> renderer;
  engine::Handle<engine::Transform> tipPivot;
  engine::AnimationCurve appearScaleCurve, disappearScaleCurve, receiveMessageScaleCurve, tapScaleCurve;
  engine::AnimationCurve tapReactCurve, beepReactCurve, stateChangeScaleCurve;
  std::vector<BallConfiguration> configurations;
  // Decided is one state with two outcomes, which a single entry tagged with that state could not
  // tell apart; hence separate looks for a correct and an incorrect answer.
  BallConfiguration tapConfiguration, beepConfiguration, decidedCorrectConfiguration, decidedInCorrectConfiguration;
  template <class V>
  void Visit(V& v) {
    v("renderer", renderer);
    v("tipPivot", tipPivot);
    v("appearScaleCurve", appearScaleCurve);
    v("disappearScaleCurve", disappearScaleCurve);
    v("receiveMessageScaleCurve", receiveMessageScaleCurve);
    v("tapScaleCurve", tapScaleCurve);
    v("tapReactCurve", tapReactCurve);
    v("beepReactCurve", beepReactCurve);
    v("stateChangeScaleCurve", stateChangeScaleCurve);
    v("configurations", configurations);
    v("tapConfiguration", tapConfiguration);
    v("beepConfiguration", beepConfiguration);
    v("decidedCorrectConfiguration", decidedCorrectConfiguration);
    v("decidedInCorrectConfiguration", decidedInCorrectConfiguration);
  }

  void Setup();
  void Appear();
  void Disappear();
  void Beep();
  // Only stores the outcome. It touches no clock, so the call by itself starts no animation.
  void SetDecision(bool isCorrect) { _isCorrectDecision = isCorrect; }
  void Reset();
  void Tick(const TopFloorKnockCube& cube, float dt);
  const BallConfiguration& GetBallConfiguration() const { return _ballConfiguration; }

  // Two full copies rather than pointers to presets, so blending can change them without touching
  // the configured values.
  BallConfiguration _ballConfiguration, _targetBallConfiguration;
  int _currentConfig = 3;
  bool _isCorrectDecision = false;
  engine::Vector3 _restingScale{1, 1, 1}, _appearScale{1, 1, 1};
  float _appearTime = -1.0f, _disappearTime = -1.0f, _beepTime = -1.0f, _beepVisualsTime = -1.0f;
  float _tapVisualsTime = -1.0f, _stateChangeTime = -1.0f;
  engine::Material* _material = nullptr;
};

class TopFloorKnockCube : public TopFloorCubePuzzleBase {
  ENGINE_OBJECT(TopFloorKnockCube, TopFloorCubePuzzleBase)

 public:
  using State = TopFloorKnockCubeState;

  engine::Handle<engine::Transform> graphicsPivot, particlesPivot;
  TopReceiver topReceiver;
  TopReceiverBall topBall;
  TopFloorKnockCubeDoor door;
  std::vector<engine::Handle<engine::Renderer>> disappearRenderers;
  // MessagePlayer points at a Message instead of copying it, so adding or removing elements while
  // one of them is being played could leave it with a dangling pointer.
  std::vector<Message> messages;
  float inactivityTimeToReceiveMessage = 1.0f, messagePlaybackIntroWaitTime = 1.0f, messagePlaybackOutroWaitTime = 1.0f;
  float messageProcessingLoopTime = 1.0f, messageProcessingTime = 1.0f, afterDecisionWaitTime = 1.0f;
  Vector2AnimationCurve appearScaleCurve, knockScaleCurve, receivingMessageScaleCurve, decidingScaleLoopCurve;
  Vector2AnimationCurve workingScaleLoopCurve, incorrectMessageScaleCurve;
  engine::AnimationCurve cubeMessageParticlesStartSizeCurve, cubeMessageParticlesStartLifeTimeCurve;
  Vector2AnimationCurve cubeFoodPieceScaleCurve;
  engine::AnimationCurve cubeFoodPieceAppearOverallScaleCurve, cubeFoodSpitSplineLerpCurve;
  std::vector<CubeFoodPathInfo> cubeFoodPathInfos;
  // Despite the underscore this is a setting: it is handed to the visitor below, which may replace
  // the default of true.
  bool _isThrowingAllAtOnce = true;

  template <class V>
  void Visit(V& v) {
    // This Visit hides the one in the base class, so without this call the base's fields would be
    // skipped for this type.
    TopFloorCubePuzzleBase::Visit(v);
    v("graphicsPivot", graphicsPivot);
    v("particlesPivot", particlesPivot);
    v("topReceiver", topReceiver);
    v("topBall", topBall);
    v("door", door);
    v("disappearRenderers", disappearRenderers);
    v("messages", messages);
    v("inactivityTimeToReceiveMessage", inactivityTimeToReceiveMessage);
    v("messagePlaybackIntroWaitTime", messagePlaybackIntroWaitTime);
    v("messagePlaybackOutroWaitTime", messagePlaybackOutroWaitTime);
    v("messageProcessingLoopTime", messageProcessingLoopTime);
    v("messageProcessingTime", messageProcessingTime);
    v("afterDecisionWaitTime", afterDecisionWaitTime);
    v("appearScaleCurve", appearScaleCurve);
    v("knockScaleCurve", knockScaleCurve);
    v("receivingMessageScaleCurve", receivingMessageScaleCurve);
    v("decidingScaleLoopCurve", decidingScaleLoopCurve);
    v("workingScaleLoopCurve", workingScaleLoopCurve);
    v("incorrectMessageScaleCurve", incorrectMessageScaleCurve);
    v("cubeMessageParticlesStartSizeCurve", cubeMessageParticlesStartSizeCurve);
    v("cubeMessageParticlesStartLifeTimeCurve", cubeMessageParticlesStartLifeTimeCurve);
    v("cubeFoodPieceScaleCurve", cubeFoodPieceScaleCurve);
    v("cubeFoodPieceAppearOverallScaleCurve", cubeFoodPieceAppearOverallScaleCurve);
    v("cubeFoodSpitSplineLerpCurve", cubeFoodSpitSplineLerpCurve);
    v("cubeFoodPathInfos", cubeFoodPathInfos);
    v("_isThrowingAllAtOnce", _isThrowingAllAtOnce);
  }

  void Init() override;
  void Setup() override;
  void OnActivated() override;
  void ActiveTick() override;
  void OnCompleted() override;
  void OnReset() override;
  // Answers from a flag without doing work, so it can be asked every frame.
  bool IsCompleted() override { return _isCompleted; }
  void OnTouchStart(STTouch& touch) override;
  void OnTouchEnd(STTouch& touch) override;

  void StateTick(float dt);
  void CheckStateChange();
  bool IsMessageCancelled();
  void ResetAllVars();
  void OnCubePlaybackSoundFxTrigger(float progress);
  engine::Vector3 TouchToPosition(const STTouch& touch) const;

  // These give code that holds a const cube, as the Tick of receiver and ball does, a view of the
  // private values; changing them stays inside the class.
  State state() const { return _state; }
  float chargingTime() const { return _chargingTime; }
  float stateTime() const { return _stateTime; }
  int answeredMessages() const { return _desciferedMessagesCount; }
  // Returned by reference, so later changes show through. A caller that wants a snapshot has to
  // copy it.
  const Message& playerMessage() const { return _playerMessage; }

 private:
  void SetState(State s);
  void EnterOpening();
  void OpeningTick();
  void ScaleTick(float dt);
  void EmitParticle(const engine::Vector3& at, float progress, float factor);
  const Message* CurrentMessage() const;

  State _state = State::None;
  float _stateTime = 0.0f;
  STTouch* _touch = nullptr;
  bool _hasReactedToTouch = true;
  // The first three count from 0, but _finishedPlaybackTime starts at -1, which keeps a time of
  // zero apart from not having a time yet.
  float _lastTouchTime = 0.0f, _chargingTime = 0.0f, _unChargingTime = 0.0f, _finishedPlaybackTime = -1.0f;
  float _messageProcessedTime = 0.0f;
  int _desciferedMessagesCount = 0;
  Message _playerMessage;
  // Declared after _playerMessage, so player and recorder are destroyed before it and a pointer
  // they hold to it cannot outlive it.
  MessagePlayer _messagePlayerCubePlayback;
  MessageRecorder _messageRecorder;
  float _knockAnimationTime = -1.0f, _incorrectMessageAnimationTime = -1.0f, _appearAnimationTime = -1.0f;
  int _cubeFoodPieceIndex = 0;
  float _cubeFoodPieceOutAnimationDuration = 0.0f, _receiverDisappearTimer = -1.0f;
  bool _isCompleted = false;
  engine::Vector3 _originalScale{1, 1, 1};
  engine::Handle<engine::ParticleSystem> _particles;
  SASourceHandle _receivingLoopSource, _staticLoopSource, _processingLoopSource;
};

}  // namespace zanthe
