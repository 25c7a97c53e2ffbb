/*
 * Runs a knock-pattern game as a state machine: the cube charges while left alone, beeps out a
 * message, records the player's knocks, compares the gaps between them and either repeats the
 * message or moves on. When the last message is solved it throws out food along splines and
 * completes. Touch callbacks only store the finger and clear _hasReactedToTouch; the next
 * ActiveTick consumes that, first acting on the current state, then testing for a state change,
 * then animating door, antenna and ball from the result. Messages are lists of time stamps shared
 * by player, recorder and matcher through borrowed pointers. In the animation clocks a negative
 * value means switched off, and setting 0 starts them.
 */
#include "rooms/topfloor_puzzles/topfloor_knock_cube.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "framework/util/animation_curve_extensions.h"
#include "rooms/topfloor/topfloor_rooms.h"
#include "rooms/topfloor/topfloor_sounds.h"
#include "rooms/topfloor_puzzles/topfloor_cube.h"
#include "rooms/topfloor_puzzles/topfloor_cube_room.h"

namespace zanthe {

using State = TopFloorKnockCubeState;

namespace {
// A knock pattern has to pass two limits: each gap may be off by 0.25, and all errors together by
// 0.15 per knock. With 4 knocks the total is 0.6, so three gaps that are each off by 0.22 pass
// singly but fail on their sum of 0.66.
constexpr float kIntervalTolerance = 0.25f;
constexpr float kSumTolerancePerKnock = 0.15f;
constexpr float kDoorReach = 3.0f;
constexpr float kCubeReach = 5.0f;
constexpr float kCancelBlock = 3.0f;
// How long the player must be quiet, counted from the last release, before recording ends: short
// once the pattern already fits, long while more knocks may still follow.
constexpr float kMatchedSilence = 0.25f;
constexpr float kUnmatchedSilence = 2.0f;
constexpr float kReceiverDelay = 0.2f;
constexpr float kSplineEnd = 0.99f;

float Duration(const engine::AnimationCurve& c) { return AnimationCurveExtensions::Duration(c); }
// Spreads a two-value curve sample over a scale: x drives both horizontal axes and y the height,
// so the squash stays even from all sides.
engine::Vector3 XYX(const engine::Vector2& v) { return {v.x, v.y, v.x}; }
engine::Vector4 Lerp4(const engine::Vector4& a, const engine::Vector4& b, float t) {
  return {engine::Mathf::Lerp(a.x, b.x, t), engine::Mathf::Lerp(a.y, b.y, t), engine::Mathf::Lerp(a.z, b.z, t),
          engine::Mathf::Lerp(a.w, b.w, t)};
}
}  // namespace

// ---- messages ----

bool Message::HasPattern(const Message& pattern) const {
  // Compares gaps between knocks, not the stamps themselves, so it does not matter how long the
  // player waited before starting.
  const std::vector<float>& r = timeStamps;
  const std::vector<float>& p = pattern.timeStamps;
  const std::size_t n = p.size();
  if (r.size() < n) return false;
  // Lines the pattern up with the end of the recording, so stray knocks before it are ignored.
  // Pattern 0, 0.5, 1 against 2, 5, 5.6, 6 skips one knock and compares gaps 0.6 and 0.4 with 0.5
  // and 0.5: errors of 0.1 each, sum 0.2, within 0.45.
  const std::size_t skip = r.size() - n;
  float sum = 0.0f;
  // Written as i + 1 < n because n is unsigned and n - 1 would wrap for an empty pattern. With
  // zero or one stamp there are no gaps to compare, so enough knocks alone make a match.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const std::size_t k = i + skip;
    const float e = std::fabs((p[i + 1] - p[i]) - (r[k + 1] - r[k]));
    sum += e;
    if (e > kIntervalTolerance || sum > kSumTolerancePerKnock * static_cast<float>(n)) return false;
  }
  return true;
}

// Keeps a pointer to the message, not a copy, so the message must outlive playback. Passing null
// leaves the player stopped.
void MessagePlayer::Play(const Message* played, CubeEffectSlot soundFx, bool trimStart) {
  message = played;
  _soundFx = soundFx;
  _time = 0.0f;
  // Trimming shifts the clock by the first stamp, so a message starting at 1.5 beeps on the first
  // tick instead of after 1.5 seconds.
  _timeOffset = trimStart && played != nullptr && !played->timeStamps.empty() ? played->timeStamps.front() : 0.0f;
  _header = 0;
  _isPlaying = played != nullptr;
}

void MessagePlayer::Tick(float dt) {
  if (!_isPlaying || message == nullptr) return;
  _time += dt;
  const std::vector<float>& stamps = message->timeStamps;
  // Handles at most one stamp per tick. If a long frame passes two stamps, the second beeps on the
  // following tick, so no beep is swallowed.
  if (_header < stamps.size() && stamps[_header] < _time + _timeOffset) {
    ++_header;
    // Updated before the callback runs, so playback already reads as finished while the last beep
    // is being reported.
    _isPlaying = _header < stamps.size();
    if (_soundFx != nullptr) PlayCubeEffect(_soundFx, "knockCube_messageBeepEffect");
    const float count = static_cast<float>(stamps.size());
    // _header has moved past the beep just played, hence the -1. Five stamps report 0, 0.25, 0.5,
    // 0.75 and 1; a single stamp reports 0 and avoids dividing by zero.
    const float progress = count > 1.0f ? static_cast<float>(_header - 1) / (count - 1.0f) : 0.0f;
    if (onSoundFxTrigger) onSoundFxTrigger(progress);
  } else if (_header >= stamps.size()) {
    // An empty message ends up here on its first tick and finishes without a beep.
    _isPlaying = false;
  }
}

// Halts playback and rewinds the clock. _header keeps its place until Play, which is what starts a
// message again from its first stamp.
void MessagePlayer::Restart() {
  _isPlaying = false;
  _time = 0.0f;
}

void MessageRecorder::StartRecording(Message* message) {
  _recordingMessage = message;
  // The caller's message is the recording buffer, so the previous attempt is lost as soon as a new
  // one starts.
  if (message != nullptr) message->timeStamps.clear();
  _time = 0.0f;
  _isRecording = true;
}

void MessageRecorder::Tick(float dt) {
  if (_isRecording) _time += dt;
}

void MessageRecorder::Record() {
  // Stamps count from StartRecording, so the first one includes the player's hesitation.
  if (_isRecording && _recordingMessage != nullptr) _recordingMessage->timeStamps.push_back(_time);
}

// ---- door ----

void TopFloorKnockCubeDoor::Setup() {
  // The touch area is taken once, with the door at rest, so swinging or sliding the door later
  // does not move the area that accepts knocks.
  if (renderer) _touchBounds = renderer->bounds();
  if (graphicsPivot) {
    _restingLocalPosition = graphicsPivot->localPosition();
    _restingLocalRotation = graphicsPivot->localRotation();
  }
}

bool TopFloorKnockCubeDoor::IsInterestedInTouch(const STTouch& touch) const {
  // Rejects a door that is sliding away and a second finger while one is held, so OnTouchStart can
  // overwrite _touch without losing another touch.
  if (!IsShown() || _disappearTime >= 0.0f || _touch != nullptr) return false;
  const engine::Vector3 p = touch.ScreenPositionAtDepthOnPlane(_touchBounds.center.z);
  // Compares squares to avoid a root: a reach of 3 becomes a limit of 9.
  return _touchBounds.SqrDistance(p) <= kDoorReach * kDoorReach;
}

void TopFloorKnockCubeDoor::OnTouchStart(STTouch& touch) {
  _touch = &touch;
  _touchTime = 0.0f;
  _releaseTime = -1.0f;
}

void TopFloorKnockCubeDoor::OnTouchEnd(STTouch& touch) {
  // Only the pointer is cleared. The touch clock keeps running in Tick, so even a very short tap
  // plays its full swing.
  if (_touch == &touch) _touch = nullptr;
}

// Leaves _doorOffset alone, because Tick slides the door back from the offset the last Disappear
// reached.
void TopFloorKnockCubeDoor::Appear() {
  _appearTime = 0.0f;
  _disappearTime = -1.0f;
}

void TopFloorKnockCubeDoor::Disappear(bool animate) {
  _appearTime = -1.0f;
  // Without animation the clock jumps to the end of the curve, so the offset below is the fully
  // hidden one. The pivot itself moves on the next Tick.
  _disappearTime = animate ? 0.0f : Duration(disappearOffsetCurve);
  _doorOffset = disappearOffsetCurve.Evaluate(_disappearTime);
  _touch = nullptr;
}

void TopFloorKnockCubeDoor::Reset() {
  _doorOffset = 0.0f;
  _doorRotation = 0.0f;
  _touchTime = _releaseTime = _appearTime = _disappearTime = -1.0f;
  _touch = nullptr;
  if (graphicsPivot) graphicsPivot->SetLocalPositionAndRotation(_restingLocalPosition, _restingLocalRotation);
}

void TopFloorKnockCubeDoor::Tick(float dt) {
  if (!graphicsPivot) return;
  float angle = 0.0f;
  if (_touchTime >= 0.0f) {
    _touchTime += dt;
    angle = onTouchRotationCurve.Evaluate(_touchTime);
    _doorRotation = angle;
    // The release needs both conditions: the swing has played out and the finger is gone. A held
    // finger therefore keeps the door at the end of its curve.
    if (_touchTime > Duration(onTouchRotationCurve) && _touch == nullptr) {
      _touchTime = -1.0f;
      _releaseTime = 0.0f;
    }
  } else if (_releaseTime >= 0.0f) {
    _releaseTime += dt;
    // The release curve is a factor on the last swing angle: at 30 degrees a value of 0.5 gives
    // 15, so the door returns from wherever it stood.
    angle = _doorRotation * onTouchReleaseRotationCurve.Evaluate(_releaseTime);
    if (_releaseTime > Duration(onTouchReleaseRotationCurve)) _releaseTime = -1.0f;
  }
  engine::Vector3 p = _restingLocalPosition;
  if (_appearTime >= 0.0f) {
    _appearTime += dt;
    // The offset is frozen while appearing and only scaled by the curve; the other branch samples
    // it anew each tick, so an Appear in mid-slide continues from the current place.
    p.z += _doorOffset * appearOffsetCurve.Evaluate(_appearTime);
  } else if (_disappearTime >= 0.0f) {
    _disappearTime += dt;
    _doorOffset = disappearOffsetCurve.Evaluate(_disappearTime);
    p.z += _doorOffset;
  }
  // Built from the resting pose every tick rather than from the current one, so rounding errors
  // cannot add up.
  graphicsPivot->SetLocalPositionAndRotation(p, _restingLocalRotation * engine::Quaternion::AngleAxis(angle, engine::Vector3::Up()));
}

// ---- antenna ----

void TopReceiver::Setup(const engine::Transform* cubePivot) {
  if (!mainPivot) return;
  _restingScale = mainPivot->localScale();
  _restingRotation = mainPivot->rotation();
  // Remembers where the antenna stands relative to the cube; Tick adds it to the cube's position
  // so the antenna follows without being scaled by it.
  if (cubePivot != nullptr) _offset = mainPivot->position() - cubePivot->position();
  if (renderer) {
    _coneRestingScale = renderer->transform()->localScale();
    _material = renderer->material();
  }
}

void TopReceiver::Appear() {
  _appearTime = 0.0f;
  _disappearTime = -1.0f;
  PlayCubeEffect(&TopFloorCubeAudioHub::knockCube_antennaGoingUpEffect, "knockCube_antennaGoingUpEffect");
}

void TopReceiver::Disappear() {
  _disappearTime = 0.0f;
  _appearTime = -1.0f;
  TopFloorCubeAudioHub* bank = CubeAudioHub();
  SAEffect* effect = bank != nullptr ? bank->knockCube_antennaGoingUpEffect.Get() : nullptr;
  // Reuses the effect from Appear at half its own volume, so a base volume of 0.8 plays at 0.4;
  // with no effect to ask, 0.5 is passed.
  const float volume = effect != nullptr ? 0.5f * effect->BaseVolume : 0.5f;
  PlayCubeEffect(&TopFloorCubeAudioHub::knockCube_antennaGoingUpEffect, "knockCube_antennaGoingUpEffect", 0.0f, volume,
                 NotePitch(-2));
}

void TopReceiver::Reset() {
  _animatedChargeTime = 0.0f;
  _idleRotation = 0.0f;
  _appearTime = _disappearTime = _coneHideTime = -1.0f;
  if (mainPivot) mainPivot->SetLocalScale(_restingScale);
}

void TopReceiver::Tick(const TopFloorKnockCube& cube, float dt) {
  if (!mainPivot) return;
  const float charge = cube.chargingTime();
  // Eases toward the cube's charge, twice as fast when it drops to zero: at a dt of 0.02 it closes
  // 0.4 of the gap instead of 0.2. Comparing with exactly zero works because the cube assigns 0.0f
  // on a cancel.
  _animatedChargeTime = engine::Mathf::Lerp(_animatedChargeTime, charge, (charge == 0.0f ? 20.0f : 10.0f) * dt);
  const float full = cube.inactivityTimeToReceiveMessage;
  // A receive time of zero counts as fully charged, which avoids the division.
  const float f = full > 0.0f ? _animatedChargeTime / full : 1.0f;
  if (_material != nullptr) {
    _material->SetFloat("_Angle", receivingMessageTopReceiverTorsionAngleCurve.Evaluate(f) * engine::Mathf::Deg2Rad);
  }
  float height = _restingScale.y * receivingMessageTopReceiverScaleCurve.Evaluate(f);
  float lowered = 0.0f;
  if (_disappearTime >= 0.0f) {
    _disappearTime += dt;
    // The curve may dip below zero; without the clamp the antenna would turn inside out for those
    // frames.
    height *= std::max(0.0f, disappearScaleCurve.Evaluate(_disappearTime));
    const float d = Duration(disappearScaleCurve);
    lowered = engine::Mathf::Lerp(0.0f, 0.2f, d > 0.0f ? _disappearTime / d : 1.0f);
  } else if (_appearTime >= 0.0f) {
    _appearTime += dt;
    height *= appearScaleCurve.Evaluate(_appearTime);
  }
  mainPivot->SetLocalScale({_restingScale.x, height, _restingScale.z});
  // Summing speed over time keeps the spin continuous when the charge, and with it the speed,
  // changes.
  _idleRotation += receivingMessageTopReceiverRotationSpeedCurve.Evaluate(f) * dt;
  mainPivot->SetRotation(_restingRotation * engine::Quaternion::AngleAxis(-_idleRotation, engine::Vector3::Up()));
  if (cube.graphicsPivot) mainPivot->SetPosition(cube.graphicsPivot->position() + _offset - engine::Vector3{0.0f, lowered, 0.0f});
  if (!renderer) return;
  engine::Transform* cone = renderer->transform();
  // The eased charge closes in on its goal by fractions, so the cone starts hiding just short of
  // full instead of waiting for 1.
  if (f > 0.99f && _coneHideTime < 0.0f) _coneHideTime = 0.0f;
  if (_coneHideTime >= 0.0f) {
    _coneHideTime += dt;
    const float h = receivedMessageTopReceiverConeHideScaleCurve.Evaluate(_coneHideTime);
    // The width reads the same curve at three quarters of the time and is mapped to between half
    // and full, so the cone narrows later and less than it flattens.
    const float w = engine::Mathf::Lerp(0.5f, 1.0f, receivedMessageTopReceiverConeHideScaleCurve.Evaluate(0.75f * _coneHideTime));
    cone->SetLocalScale({_coneRestingScale.x * w, _coneRestingScale.y * h, _coneRestingScale.z * w});
    // The hide clock is rearmed only when the charge has drained almost to nothing. The wide gap
    // between 0.99 and 0.01 keeps the cone from flickering back while the charge stays full.
    if (f < 0.01f) {
      _coneHideTime = -1.0f;
      cone->SetLocalScale(_coneRestingScale);
    }
  }
  renderer->SetEnabled(cone->localScale().y > 0.0f && height > 0.0f);
}

// ---- ball ----

void BallConfiguration::CopyFrom(const BallConfiguration& o) {
  // The blend speed survives the copy. LerpTo reads it from the target, so a target refilled from
  // different configurations every tick keeps its own speed.
  const float keep = lerpFactor;
  *this = o;
  lerpFactor = keep;
}

void BallConfiguration::MixWith(const BallConfiguration& o, float t) {
  // Blends the look only; state and lerpFactor are left as they are, so a beep or tap overlay
  // cannot change which state the ball believes it is in.
  if (t == 0.0f) return;
  overallSizeFactor = engine::Mathf::Lerp(overallSizeFactor, o.overallSizeFactor, t);
  heightOffset = engine::Mathf::Lerp(heightOffset, o.heightOffset, t);
  idleOffsetTimeSpeed = engine::Mathf::Lerp(idleOffsetTimeSpeed, o.idleOffsetTimeSpeed, t);
  primaryColor = engine::Color::Lerp(primaryColor, o.primaryColor, t);
  secondaryColor = engine::Color::Lerp(secondaryColor, o.secondaryColor, t);
  deformScaleSin = Lerp4(deformScaleSin, o.deformScaleSin, t);
  deformScaleCos = Lerp4(deformScaleCos, o.deformScaleCos, t);
  timeScales = Lerp4(timeScales, o.timeScales, t);
}

void BallConfiguration::LerpTo(const BallConfiguration& target, float dt) {
  // Size and height follow at half the speed of colours and shader values. With a lerpFactor of 1
  // and a dt of 0.02 the steps are 0.2 and 0.4 of the remaining distance.
  const float slow = target.lerpFactor * 10.0f * dt, fast = target.lerpFactor * 20.0f * dt;
  overallSizeFactor = engine::Mathf::Lerp(overallSizeFactor, target.overallSizeFactor, slow);
  heightOffset = engine::Mathf::Lerp(heightOffset, target.heightOffset, slow);
  idleOffsetTimeSpeed = engine::Mathf::Lerp(idleOffsetTimeSpeed, target.idleOffsetTimeSpeed, slow);
  primaryColor = engine::Color::Lerp(primaryColor, target.primaryColor, fast);
  secondaryColor = engine::Color::Lerp(secondaryColor, target.secondaryColor, fast);
  deformScaleSin = Lerp4(deformScaleSin, target.deformScaleSin, fast);
  deformScaleCos = Lerp4(deformScaleCos, target.deformScaleCos, fast);
  timeScales = Lerp4(timeScales, target.timeScales, fast);
  // A state cannot be blended, so it is taken over at once. That makes the comparison in
  // TopReceiverBall::Tick true for a single tick per change.
  state = target.state;
}

void TopReceiverBall::Setup() {
  if (!renderer) return;
  _restingScale = renderer->transform()->localScale();
  _material = renderer->material();
}

void TopReceiverBall::Appear() {
  // Before this the ball's size follows the charge, so growth starts from the size it has now and
  // does not jump.
  _appearScale = renderer ? renderer->transform()->localScale() : _restingScale;
  _appearTime = 0.0f;
  _disappearTime = -1.0f;
}

// _appearTime is deliberately left running: Tick applies the disappear curve only in the branch
// for a ball that has appeared.
void TopReceiverBall::Disappear() { _disappearTime = 0.0f; }

void TopReceiverBall::Beep() {
  _beepVisualsTime = 0.0f;
  // While the cube is deciding, a beep still changes the ball's colours but does not punch its
  // size.
  if (_ballConfiguration.state != TopFloorKnockCubeState::Deciding) _beepTime = 0.0f;
}

void TopReceiverBall::Reset() {
  if (!configurations.empty()) _ballConfiguration.CopyFrom(configurations.front());
  _appearTime = _disappearTime = _beepTime = _beepVisualsTime = _tapVisualsTime = _stateChangeTime = -1.0f;
  _isCorrectDecision = false;
  if (renderer) {
    renderer->gameObject()->SetActive(true);
    renderer->transform()->SetLocalScale(_restingScale);
  }
}

void TopReceiverBall::Tick(const TopFloorKnockCube& cube, float dt) {
  if (!renderer) return;
  for (float* t : {&_appearTime, &_disappearTime, &_beepTime, &_beepVisualsTime, &_stateChangeTime}) {
    if (*t >= 0.0f) *t += dt;
  }
  const State state = cube.state();
  if (state != _ballConfiguration.state) {
    // Looks for the first configuration of the new state. If there is none, the previous index
    // stays and the ball keeps its former look.
    for (std::size_t i = 0; i < configurations.size(); ++i) {
      if (configurations[i].state != state) continue;
      _currentConfig = static_cast<int>(i);
      _stateChangeTime = 0.0f;
      break;
    }
  }
  const std::size_t current = static_cast<std::size_t>(_currentConfig);
  // Decided has two looks, so it bypasses the list. SetDecision must be called before the state
  // changes, as CheckStateChange does, or the first frames show the previous verdict.
  if (state == State::Decided) {
    _targetBallConfiguration.CopyFrom(_isCorrectDecision ? decidedCorrectConfiguration : decidedInCorrectConfiguration);
  } else if (current < configurations.size()) {
    _targetBallConfiguration.CopyFrom(configurations[current]);
  }
  // Must follow the copy, which brings along the configuration's own state. If that differed from
  // the cube's, the change test above would fire on every tick.
  _targetBallConfiguration.state = state;
  // The overlay goes into the target, not into the current look, so LerpTo softens both its start
  // and its end.
  _targetBallConfiguration.MixWith(beepConfiguration, beepReactCurve.Evaluate(_beepVisualsTime));
  _targetBallConfiguration.MixWith(tapConfiguration, tapReactCurve.Evaluate(_tapVisualsTime));
  _ballConfiguration.LerpTo(_targetBallConfiguration, dt);

  engine::Transform* ball = renderer->transform();
  const float full = cube.inactivityTimeToReceiveMessage;
  if (_appearTime < 0.0f) {
    ball->SetLocalScale(_restingScale * receiveMessageScaleCurve.Evaluate(full > 0.0f ? cube.chargingTime() / full : 1.0f));
  } else {
    // The beep shrinks the ball by twice the curve: a sample of 0.1 takes 0.2 off each axis before
    // the overall size factor is applied.
    const float b = stateChangeScaleCurve.Evaluate(_stateChangeTime) - 2.0f * tapScaleCurve.Evaluate(_beepTime);
    const engine::Vector3 grown = (_restingScale + engine::Vector3{b, b, b}) * _ballConfiguration.overallSizeFactor;
    ball->SetLocalScale(engine::Vector3::Lerp(_appearScale, grown, appearScaleCurve.Evaluate(_appearTime)) *
                        disappearScaleCurve.Evaluate(_disappearTime));
  }
  // ActiveTick moves the antenna before the ball, so this reads the tip after the antenna's update
  // for the frame.
  if (tipPivot) ball->SetPosition(tipPivot->position());
  if (_material != nullptr) {
    _material->SetColor("_Color", _ballConfiguration.primaryColor);
    _material->SetColor("_SecondaryColor", _ballConfiguration.secondaryColor);
    _material->SetVector("_DeformScale", _ballConfiguration.deformScaleSin);
    _material->SetVector("_DeformScale2", _ballConfiguration.deformScaleCos);
    _material->SetVector("_TimeScales", _ballConfiguration.timeScales);
  }
}

// ---- puzzle ----

void TopFloorKnockCube::Init() {
  // The callback captures this, so the cube must stay at the same address for as long as the
  // player can fire it.
  _messagePlayerCubePlayback.onSoundFxTrigger = [this](float progress) { OnCubePlaybackSoundFxTrigger(progress); };
}

void TopFloorKnockCube::Setup() {
  if (graphicsPivot) _originalScale = graphicsPivot->localScale();
  // The longer of the two curves decides how long one throw lasts, so neither is cut off when the
  // Opening state moves on.
  _cubeFoodPieceOutAnimationDuration =
      std::max(Duration(cubeFoodSpitSplineLerpCurve), cubeFoodPieceScaleCurve.Duration());
  TopFloor* room = CubeRoom();
  if (room != nullptr) _particles = room->particlesHub.cube.cubeKnockBeatParticles;
  door.Setup();
  topReceiver.Setup(graphicsPivot.Get());
  topBall.Setup();
  if (sequence != nullptr && sequence->cube) {
    std::vector<engine::Renderer*> renderers;
    for (const auto& r : disappearRenderers) {
      if (r) renderers.push_back(r.Get());
    }
    sequence->cube->SetDisappearMaterials(renderers);
  }
  for (CubeFoodPathInfo& path : cubeFoodPathInfos) {
    // Detached from their parents so that later scaling or hiding of those does not bend or
    // disable the food paths.
    if (path.spline) path.spline->transform()->SetParent(nullptr, true);
  }
}

// The number of solved messages doubles as the index of the next one. With 3 messages and 3 solved
// it returns null, which the Decided state takes as the sign to open.
const Message* TopFloorKnockCube::CurrentMessage() const {
  const std::size_t i = static_cast<std::size_t>(_desciferedMessagesCount);
  return i < messages.size() ? &messages[i] : nullptr;
}

void TopFloorKnockCube::SetState(State s) {
  // Setting the current state again does nothing and does not restart _stateTime. Code that needs
  // a restart must clear the clock itself, as Opening does.
  if (s == _state) return;
  _state = s;
  _stateTime = 0.0f;
  engine::Debug::Log(std::string("topfloor: the knock cube is ") + engine::EnumToString(s));
}

void TopFloorKnockCube::ResetAllVars() {
  _finishedPlaybackTime = -1.0f;
  // The largest float makes "now minus last touch" hugely negative, so the silence test cannot
  // pass before the player has released a finger once.
  _lastTouchTime = std::numeric_limits<float>::max();
  _messageProcessedTime = 0.0f;
  _incorrectMessageAnimationTime = -1.0f;
  _chargingTime = 0.0f;
  // Zero, not negative, so Idle spends one tick in its waiting branch before it starts to charge.
  _unChargingTime = 0.0f;
  _knockAnimationTime = -1.0f;
}

void TopFloorKnockCube::OnActivated() {
  gameObject()->SetActive(true);
  _desciferedMessagesCount = 0;
  _isCompleted = false;
  door.Disappear(false);
  ResetAllVars();
  _cubeFoodPieceIndex = 0;
  // None is written directly so that the SetState below is a real change even if the cube was
  // already Idle, which restarts the state clock.
  _state = State::None;
  SetState(State::Idle);
  _appearAnimationTime = 0.0f;
  if (engine::ParticleSystem* ps = _particles.Get()) ps->gameObject()->SetActive(true);
}

engine::Vector3 TopFloorKnockCube::TouchToPosition(const STTouch& touch) const {
  return touch.ScreenPositionAtDepthOnPlane(graphicsPivot ? graphicsPivot->position().z : 0.0f);
}

void TopFloorKnockCube::EmitParticle(const engine::Vector3& at, float progress, float factor) {
  engine::ParticleSystem* ps = _particles.Get();
  const Message* message = CurrentMessage();
  if (ps == nullptr) return;
  ps->transform()->SetPosition(at);
  engine::EmitParams params;
  if (message != nullptr) params.startColor = message->colorsGradient.Evaluate(progress);
  params.startSize = cubeMessageParticlesStartSizeCurve.Evaluate(progress) * factor;
  params.startLifetime = cubeMessageParticlesStartLifeTimeCurve.Evaluate(progress) * factor;
  ps->Emit(params, 1);
}

void TopFloorKnockCube::OnTouchStart(STTouch& touch) {
  // The door and cube tests are not exclusive: one touch can knock on the door and also become
  // _touch. The recorder looks at _touch, so a door knock is recorded only if it also lies within
  // the cube's reach.
  if (door.IsInterestedInTouch(touch)) {
    touch.Used = true;
    door.OnTouchStart(touch);
    PlayCubeEffect(&TopFloorCubeAudioHub::knockCube_playerKnockEffect, "knockCube_playerKnockEffect");
    const Message* message = CurrentMessage();
    const int n = message != nullptr ? static_cast<int>(message->timeStamps.size()) : 0;
    // Recording happens later in StateTick, so the count does not yet include this knock. The
    // colour position wraps: with a 4-stamp message and 5 knocks recorded, k is 1 and progress is
    // 1/3.
    const int k = n > 0 ? static_cast<int>(_playerMessage.timeStamps.size()) % n : 0;
    const float progress = n > 1 ? static_cast<float>(k) / static_cast<float>(n - 1) : 0.0f;
    EmitParticle(door.particlesEmitPivot ? door.particlesEmitPivot->position() : transform()->position(), progress, 0.75f);
    _knockAnimationTime = 0.0f;
  }
  if (_touch == nullptr && graphicsPivot &&
      engine::Vector3::Distance(TouchToPosition(touch), graphicsPivot->position()) < kCubeReach) {
    _touch = &touch;
    touch.Used = true;
    // Marks the touch as new. It stays so until the end of the next ActiveTick, which is how one
    // press gives one recorded knock.
    _hasReactedToTouch = false;
    _knockAnimationTime = 0.0f;
  }
}

void TopFloorKnockCube::OnTouchEnd(STTouch& touch) {
  door.OnTouchEnd(touch);
  if (_touch == &touch) {
    _touch = nullptr;
    // Starts the silence that ends a recording, measured from lifting the finger, not from
    // pressing it.
    _lastTouchTime = engine::Time::time();
  }
}

void TopFloorKnockCube::ScaleTick(float dt) {
  if (!graphicsPivot) return;
  engine::Vector3 extra;
  if (_knockAnimationTime >= 0.0f) {
    _knockAnimationTime += dt;
    extra = extra + XYX(knockScaleCurve.Evaluate(_knockAnimationTime, 1.0f));
    if (_knockAnimationTime > knockScaleCurve.Duration()) _knockAnimationTime = -1.0f;
  }
  const float full = inactivityTimeToReceiveMessage;
  // The charge overshoots its limit by part of a frame before the state changes, so the fraction
  // is clamped.
  const float c = engine::Mathf::Clamp01(full > 0.0f ? _chargingTime / full : 1.0f);
  extra = extra + XYX(receivingMessageScaleCurve.Evaluate(c, 1.0f));
  if (_state == State::Deciding) extra = extra + XYX(decidingScaleLoopCurve.Evaluate(_stateTime, 1.0f));
  if (_state == State::Idle || _state == State::MessageReceived || _state == State::MessagePlayback) {
    // Uses the global clock because the loop spans three states, and _stateTime would make it jump
    // at each change. The factor c fades it out when the charge is gone.
    extra = extra + XYX(workingScaleLoopCurve.Evaluate(engine::Time::time(), 1.0f)) * c;
  }
  if (_state == State::Decided && _incorrectMessageAnimationTime >= 0.0f) {
    _incorrectMessageAnimationTime += dt;
    extra = extra + XYX(incorrectMessageScaleCurve.Evaluate(_incorrectMessageAnimationTime, 1.0f));
  }
  engine::Vector3 scale = _originalScale + extra;
  if (_appearAnimationTime >= 0.0f) {
    _appearAnimationTime += dt;
    // The other animations add to the scale, but this one multiplies the sum, so a curve value of
    // zero hides the cube whatever else is playing.
    scale = engine::Vector3::Scale(scale, XYX(appearScaleCurve.Evaluate(_appearAnimationTime, 1.0f)));
    if (_appearAnimationTime > appearScaleCurve.Duration()) _appearAnimationTime = -1.0f;
  }
  graphicsPivot->SetLocalScale(scale);
}

void TopFloorKnockCube::ActiveTick() {
  const float dt = engine::Time::deltaTime();
  ScaleTick(dt);
  // The order matters. StateTick runs before the clock advances, so it sees a _stateTime of
  // exactly 0 on the first tick of a state, and the new-touch flag is dropped only after both
  // state methods have had a chance to read it.
  StateTick(dt);
  _stateTime += dt;
  CheckStateChange();
  _hasReactedToTouch = true;
  door.Tick(dt);
  topReceiver.Tick(*this, dt);
  topBall.Tick(*this, dt);
}

bool TopFloorKnockCube::IsMessageCancelled() {
  // Not a plain query: a fresh press away from the door stops the message and sends the cube back
  // to Idle. An old, still held finger does not cancel.
  if (_hasReactedToTouch || _touch == nullptr || door.HasTouch()) return false;
  _messagePlayerCubePlayback.Restart();
  PlayCubeEffect(&TopFloorCubeAudioHub::knockCube_receivingMessageCancelEffect, "knockCube_receivingMessageCancelEffect");
  SetState(State::Idle);
  _chargingTime = 0.0f;
  _messageRecorder.StopRecording();
  return true;
}

void TopFloorKnockCube::StateTick(float dt) {
  switch (_state) {
    case State::Idle:
      // Charging runs only while the block is below zero. A touch sets the block to 3, and the
      // next tick wipes the charge, so a tap after 4 seconds costs those 4 and another 3 of
      // waiting.
      if (_unChargingTime < 0.0f) {
        _chargingTime += dt;
        PlayCubeLoop(&TopFloorCubeAudioHub::knockCube_receivingMessageLoop, _receivingLoopSource);
        if (_touch != nullptr) {
          _unChargingTime = kCancelBlock;
          PlayCubeEffect(&TopFloorCubeAudioHub::knockCube_receivingMessageCancelEffect,
                         "knockCube_receivingMessageCancelEffect");
        }
      } else {
        _unChargingTime -= dt;
        _chargingTime = 0.0f;
      }
      break;
    case State::MessageReceived:
      // A touch skips the half-second pause. The IsPlaying test keeps a message that has begun
      // from being restarted, and the leading silence is kept because trimStart is false.
      if ((_touch != nullptr || _stateTime > 0.5f) && !_messagePlayerCubePlayback.IsPlaying()) {
        _messagePlayerCubePlayback.Play(CurrentMessage(), &TopFloorCubeAudioHub::knockCube_messageBeepEffect, false);
      }
      break;
    case State::MessagePlayback:
      PlayCubeLoop(&TopFloorCubeAudioHub::knockCube_staticNoiseLoop, _staticLoopSource);
      // The player's clock stands still during the intro wait, so no beep is lost or brought
      // forward by it.
      if (_stateTime > messagePlaybackIntroWaitTime) _messagePlayerCubePlayback.Tick(dt);
      break;
    case State::PlayerKnocking: {
      // Exact comparison works here because SetState stores 0 and ActiveTick adds to the clock
      // only after this call.
      if (_stateTime == 0.0f) _messageRecorder.StartRecording(&_playerMessage);
      _messageRecorder.Tick(dt);
      if (_touch != nullptr && !_hasReactedToTouch) _messageRecorder.Record();
      const Message* message = CurrentMessage();
      // A held finger keeps the recording open. Once it lifts, a matching ending closes after 0.25
      // seconds and anything else after 2, so a slow player is not cut off in mid-pattern.
      if (_touch == nullptr && message != nullptr) {
        const bool matched = _playerMessage.HasPattern(*message);
        const float silence = matched ? kMatchedSilence : kUnmatchedSilence;
        if (_messageRecorder.HasRecorded() && engine::Time::time() - _lastTouchTime > silence) _messageRecorder.StopRecording();
      }
      break;
    }
    case State::Deciding:
      if (_stateTime < messageProcessingLoopTime) {
        if (_stateTime > 0.4f) {
          PlayCubeLoop(&TopFloorCubeAudioHub::knockCube_processingPlayerPatternLoop, _processingLoopSource);
        }
      } else if (!_messagePlayerCubePlayback.IsPlaying()) {
        // Starts counting only after the processing loop time, so the two settings add up: 2
        // seconds of loop and 1 of processing give a verdict after about 3.
        _messageProcessedTime += dt;
      }
      break;
    case State::Opening:
      OpeningTick();
      break;
    default:
      break;
  }
}

void TopFloorKnockCube::CheckStateChange() {
  switch (_state) {
    case State::Idle:
      if (_chargingTime > inactivityTimeToReceiveMessage) {
        PlayCubeEffect(&TopFloorCubeAudioHub::knockCube_newMessageNotificationEffect, "knockCube_newMessageNotificationEffect");
        // Called before the state change so that the ball captures its charged size as the start
        // of its growth.
        topBall.Appear();
        SetState(State::MessageReceived);
      }
      break;
    case State::MessageReceived:
      if (_messagePlayerCubePlayback.IsPlaying()) {
        SetState(State::MessagePlayback);
        PlayCubeEffect(&TopFloorCubeAudioHub::knockCube_messagePlaybackStartEffect, "knockCube_messagePlaybackStartEffect");
      }
      break;
    case State::MessagePlayback:
      // Tested before the end of playback, so a press can still cancel during the outro wait after
      // the last beep.
      if (IsMessageCancelled()) break;
      if (_messagePlayerCubePlayback.IsPlaying()) break;
      if (_finishedPlaybackTime < 0.0f) {
        // The first tick after the last beep only starts the clock, so the outro is measured from
        // there.
        _finishedPlaybackTime = 0.0f;
      } else {
        _finishedPlaybackTime += engine::Time::deltaTime();
      }
      if (_finishedPlaybackTime > messagePlaybackOutroWaitTime) {
        PlayCubeEffect(&TopFloorCubeAudioHub::knockCube_messagePlaybackEndEffect, "knockCube_messagePlaybackEndEffect");
        SetState(State::PlayerKnocking);
        topReceiver.Disappear();
        door.Appear();
      }
      break;
    case State::PlayerKnocking:
      if (_messageRecorder.HasRecorded() && !_messageRecorder.IsRecording()) {
        SetState(State::Deciding);
        door.Disappear(true);
        topReceiver.Appear();
      }
      break;
    case State::Deciding:
      if (_messageProcessedTime > messageProcessingTime) {
        const Message* message = CurrentMessage();
        // Either test is enough. HasPattern also accepts extra knocks in front of the right
        // pattern.
        const bool right = message != nullptr && (_playerMessage.IsSimilarTo(*message) || _playerMessage.HasPattern(*message));
        engine::Debug::Log(std::string("topfloor: the knock cube hears ") + std::to_string(_playerMessage.timeStamps.size()) +
                           " knocks, " + (right ? "right" : "wrong"));
        if (right) {
          // Counted before Decided begins, so CurrentMessage there already means the next message.
          // A wrong answer leaves the count alone and the same message is played again.
          ++_desciferedMessagesCount;
          PlayCubeEffect(&TopFloorCubeAudioHub::knockCube_correctPatternEffect, "knockCube_correctPatternEffect");
        } else {
          PlayCubeEffect(&TopFloorCubeAudioHub::knockCube_incorrectPatternEffect, "knockCube_incorrectPatternEffect");
          _incorrectMessageAnimationTime = 0.0f;
        }
        topBall.SetDecision(right);
        SetState(State::Decided);
      }
      break;
    case State::Decided:
      if (_stateTime > afterDecisionWaitTime) {
        if (CurrentMessage() != nullptr) {
          // Clears the charge and the processing time; otherwise the next round would skip its
          // wait and be judged at once.
          ResetAllVars();
          SetState(State::Idle);
        } else {
          SetState(State::Opening);
          EnterOpening();
        }
      }
      break;
    case State::Opening:
      if (_stateTime > _cubeFoodPieceOutAnimationDuration + 0.2f) {
        // Each pass takes one food index, and a missing food ends the puzzle. When everything is
        // thrown at once, EnterOpening has already added 3, so the index goes from 0 to 3 and then
        // 4 here.
        ++_cubeFoodPieceIndex;
        const TopFloorFoodManager* food = CubeFoodManager();
        if (food != nullptr && food->GetFoodAtIndex(_cubeFoodPieceIndex) != nullptr) {
          // Restarts the throw by hand, since SetState ignores a change to the same state.
          _stateTime = 0.0f;
        } else {
          _isCompleted = true;
        }
      }
      break;
    case State::CancelledMessagePlayback:
      if (_stateTime > 0.5f) SetState(State::MessageReceived);
      break;
    default:
      break;
  }
}

void TopFloorKnockCube::EnterOpening() {
  _knockAnimationTime = 0.0f;
  PlayConfettiAt(topBall.tipPivot ? topBall.tipPivot->position() : transform()->position());
  TopFloorFoodManager* food = CubeFoodManager();
  for (CubeFoodPathInfo& path : cubeFoodPathInfos) {
    TopFloorFoodBase* item = food != nullptr ? food->GetFoodWithTarget(path.foodTarget) : nullptr;
    path.foodBase = item;
    if (item == nullptr) continue;
    // The scale has to be saved before an inactive item is shrunk to zero below, or OpeningTick
    // would multiply zero and the food would never grow.
    path.originalFoodScale = item->transform()->localScale();
    path.originalFoodRotation = item->transform()->rotation();
    if (!item->gameObject()->activeSelf()) {
      item->gameObject()->SetActive(true);
      // Starts a newly shown item at zero size, so it does not flash at full size before the first
      // OpeningTick.
      item->transform()->SetLocalScale(engine::Vector3::Zero());
    }
  }
  if (_isThrowingAllAtOnce) _cubeFoodPieceIndex += 3;
  topBall.Disappear();
  _receiverDisappearTimer = kReceiverDelay;
}

void TopFloorKnockCube::OpeningTick() {
  if (_receiverDisappearTimer >= 0.0f) {
    _receiverDisappearTimer -= engine::Time::deltaTime();
    // Runs once: the timer is now negative and the outer test fails from then on. The antenna thus
    // leaves 0.2 seconds after the ball.
    if (_receiverDisappearTimer < 0.0f) topReceiver.Disappear();
  }
  for (CubeFoodPathInfo& path : cubeFoodPathInfos) {
    TopFloorFoodBase* item = path.foodBase.Get();
    if (item == nullptr || !path.spline) continue;
    // The curve may reach or pass 1; the cap keeps the point just inside the end of the spline.
    item->transform()->SetPosition(path.spline->GetPoint(std::min(kSplineEnd, cubeFoodSpitSplineLerpCurve.Evaluate(_stateTime))));
    // The first term grows the item in its own proportions; the second adds the same squash to
    // every item whatever its size.
    item->transform()->SetLocalScale(path.originalFoodScale * cubeFoodPieceAppearOverallScaleCurve.Evaluate(_stateTime) +
                                     XYX(cubeFoodPieceScaleCurve.Evaluate(_stateTime, 1.0f)));
  }
}

void TopFloorKnockCube::OnCubePlaybackSoundFxTrigger(float progress) {
  topBall.Beep();
  EmitParticle(topBall.renderer ? topBall.renderer->transform()->position() : transform()->position(), progress, 1.0f);
}

void TopFloorKnockCube::OnCompleted() {
  gameObject()->SetActive(false);
  if (engine::ParticleSystem* ps = _particles.Get()) ps->gameObject()->SetActive(false);
  // Drops the finger, so a later activation does not begin with a pointer to a touch that has
  // ended.
  _touch = nullptr;
}

void TopFloorKnockCube::OnReset() {
  topBall.Reset();
  door.Reset();
  topReceiver.Reset();
  for (CubeFoodPathInfo& path : cubeFoodPathInfos) {
    // The handle is empty if the cube never opened, and then no rotation was saved either, so the
    // item is skipped.
    if (TopFloorFoodBase* item = path.foodBase.Get()) item->transform()->SetRotation(path.originalFoodRotation);
  }
  _appearAnimationTime = -1.0f;
}

}  // namespace zanthe
