/*
 * Declares the title room and its sound bank. The public handles and timings are passed through
 * Visit, while the private fields hold the running state and start from the defaults given here.
 * The button's bob has two sources: the tick advances its phase, and audio markers set it back to
 * zero. The marker subscription and the touch registration are members, so the room can end both
 * in Unsetup.
 */
#pragma once
// The title: the house from outside. Once the camera has flown in, the play button shows and
// bobs to the music; pressing it opens the front doors, sends the camera and logo off, and
// after a short pause fades into the lobby.
#include "core/game/overlay_gui.h"
#include "core/game/room.h"
#include "core/level/level_data.h"
#include "engine/base/event.h"
#include "kits/audio/audio_hub.h"
#include "kits/audio/audio_marker_data.h"
#include "kits/audio/sa_effect.h"
#include "kits/audio/sa_loop.h"
#include "kits/buttons/ui_animation_curve_button.h"
#include "kits/touch/simply_touch.h"
#include "kits/touch/touch_registration.h"

namespace zanthe {

class FrontDoor;
class Logo;
class TitleCamera;

// TitleScene reaches this bank by casting the room's audio hub; with a hub of another type the
// logo sound is skipped.
class TitleAudioHub : public SceneAudioHub {
  ENGINE_OBJECT(TitleAudioHub, SceneAudioHub)

 public:
  engine::Handle<SAEffect> logoAppear;
  engine::Handle<SALoop> outdoorAmbienceLoop;

  template <class V>
  void Visit(V& v) {
    SceneAudioHub::Visit(v);
    v("logoAppear", logoAppear);
    v("outdoorAmbienceLoop", outdoorAmbienceLoop);
  }
};

class TitleScene : public Room {
  ENGINE_OBJECT(TitleScene, Room)

 public:
  // In order of progress: each state leads to the next, and LoadingScene has no way on because the
  // level load takes over.
  enum class State { FadingIn = 0, Idle = 1, HidingGUI = 2, FadingOut = 3, LoadingScene = 4 };

  // Also carries the press in progress: a non-null touch on it means a finger is being followed.
  engine::Handle<UiAnimationCurveButton> playButton;
  engine::Handle<Logo> logo;
  engine::Handle<TitleCamera> titleCamera;
  engine::Handle<OverlayGUI> overlayGui;
  engine::Handle<LevelData> lobbyLevel;
  engine::Handle<FrontDoor> frontDoor;
  // Its world position is passed along with the lobby load; without it the zero vector is used.
  engine::Handle<engine::Transform> doorEntrancePosition;
  // Supplies both the tempo and the markers. Without it the bob runs at 120 bpm and is not reset.
  engine::Handle<AudioMarkerData> titleMusicAudioMarkerData;
  // Seconds of engine time since Setup, not time in a state, so state switches do not delay the
  // sound.
  float logoAppearSoundStartTime = 0.333f;
  float appStartSpecialTransitionOverlayTime = 1.0f;
  // Replaces the app-start value just before the lobby load.
  float logoOutroSpecialTransitionOverlayTime = 1.0f;

  // Scene testing switches; nothing in the game changes them.
  static inline bool _renderPlayButton = true;
  static inline bool _renderTitle = true;
  // Read whenever the promotion is about to show, so clearing it has no effect on one already up
  // until SetCrosspromoVisibility is called.
  static inline bool _renderCrosspromo = true;

  template <class V>
  void Visit(V& v) {
    Room::Visit(v);
    v("playButton", playButton);
    v("logo", logo);
    v("titleCamera", titleCamera);
    v("overlayGui", overlayGui);
    v("lobbyLevel", lobbyLevel);
    v("frontDoor", frontDoor);
    v("doorEntrancePosition", doorEntrancePosition);
    v("titleMusicAudioMarkerData", titleMusicAudioMarkerData);
    v("logoAppearSoundStartTime", logoAppearSoundStartTime);
    v("appStartSpecialTransitionOverlayTime", appStartSpecialTransitionOverlayTime);
    v("logoOutroSpecialTransitionOverlayTime", logoOutroSpecialTransitionOverlayTime);
  }

  void Setup() override;
  void Tick() override;
  void Unsetup() override;
  OverlayGUI* OwnOverlay() const override { return overlayGui.Get(); }

  // Pulls the bob back onto the music: a phase that has drifted to 0.97 or 0.03 starts again at 0.
  void OnAudioMarker() { _startButtonIdleTime = 0.0f; }
  void OnTouch(SimplyTouch::TouchList& touches);
  bool ShouldReceiveTouch(const STTouch& touch) const;
  void ReceiveTouch(STTouch* touch);
  void ShowGUI();
  void SwitchToState(State state);
  void ShowCrossPromo();
  void HideCrossPromo();
  void SetPlayButtonVisibility();
  void SetTitleVisibility();
  void SetCrosspromoVisibility();

  State state() const { return _state; }
  float timeInState() const { return _timeInState; }
  bool isPlayingMusic() const { return _isPlayingMusic; }
  bool logoAppearSoundHasPlayed() const { return _logoAppearSoundHasPlayed; }

 private:
  void StateTick(float t0);
  void IdleTick(float t0);
  void UpdatePlayButtonTouch();
  void LeaveIdle();
  void PlayLogoSound();

  engine::Handle<engine::Camera> _touchCamera;
  engine::Handle<LevelData> _previousLevel;
  State _state = State::FadingIn;
  float _timeInState = 0.0f;
  float _timeOnStartScene = 0.0f;
  bool _logoAppearSoundHasPlayed = false;
  // True from the end of FadingIn until the button is pressed; the bob advances only while it is
  // set.
  bool _isPlayingMusic = false;
  // Phase of the bob, kept from 0 up to but not including 1.
  float _startButtonIdleTime = 0.0f;
  TouchRegistration _registration;
  engine::Subscription _markerSubscription;
};

}  // namespace zanthe
