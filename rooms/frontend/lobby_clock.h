#pragma once
// The lobby's wall clock: hands at the device's local time, a swinging pendulum with a
// tick-tock as loud as the lobby's audio controller says, and, when a new hour begins while the
// player is in the lobby, a wind-up, the clockwork opening and one bell per hour of the dial.
#include <vector>

#include "engine/animation/animation.h"
#include "engine/math/animation_curve.h"
#include "engine/object/behaviour.h"
#include "engine/object/transform.h"
#include "kits/interactibles/simple_play_interactible.h"

namespace zanthe {

class LobbyClock : public engine::Behaviour {
  ENGINE_OBJECT(LobbyClock, engine::Behaviour)

 public:
  struct ClockWorkCog {
    engine::Handle<engine::Transform> transform;
    float velocity = 0.0f;  // degrees per second

    template <class V>
    void Visit(V& v) {
      v("transform", transform);
      v("velocity", velocity);
    }
  };

  engine::Handle<engine::Transform> pendant;
  float pendantSwingAmount = 10.0f;
  float pendantSpeed = 4.0f;
  engine::AnimationCurve swingCurve = engine::AnimationCurve::Linear(-1.0f, -1.0f, 1.0f, 1.0f);
  engine::Handle<SimplePlayInteractible> interactible;
  std::vector<engine::Handle<engine::Transform>> hoursPointers;
  std::vector<engine::Handle<engine::Transform>> minutesPointers;
  std::vector<ClockWorkCog> cogs;
  engine::Handle<engine::Animation> openAnimation;
  engine::Handle<engine::Animation> bellAnimation;

  template <class V>
  void Visit(V& v) {
    v("pendant", pendant);
    v("pendantSwingAmount", pendantSwingAmount);
    v("pendantSpeed", pendantSpeed);
    v("swingCurve", swingCurve);
    v("interactible", interactible);
    v("hoursPointers", hoursPointers);
    v("minutesPointers", minutesPointers);
    v("cogs", cogs);
    v("openAnimation", openAnimation);
    v("bellAnimation", bellAnimation);
  }

  static constexpr float hoursToDegrees = 30.0f;
  static constexpr float minutesToDegrees = 6.0f;
  static constexpr const char* _openAnimation = "LobbyClockwork-OpenAnimation";
  static constexpr const char* _closeAnimation = "LobbyClockwork-CloseAnimation";
  static constexpr const char* _windUpAnimation = "LobbyClockworkMachinery-WindUpAnimation";
  static constexpr const char* _ringAnimation = "LobbyClockworkMachinery-RingAnimation";

  void SetTickTockVolume(float volume) { _tickTockVolume = volume; }
  // The bell and its touch collider.
  void SetInteractableEnabled(bool enabled);

  bool _isTick = true;  // the next beat is a tick
  float _tickTockVolume = 0.0f;
  int _previousFrameHour = 0;
  int _pendingBells = 0;
  int _totalBells = 0;
  float _pendingBellsTimer = 0.0f;

 protected:
  void Start() override;
  void Update() override;

 private:
  void TickTock(float swing);
  void StartStrikeOnNewHour(int hour, int minute);
  void RunStrike();
  void RingOrClose();
  bool InteractibleEnabled() const;
  float BellVolume() const;
  void PlayClose();
};

}  // namespace zanthe
