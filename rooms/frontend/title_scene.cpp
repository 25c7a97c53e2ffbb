/*
 * Runs the title as a state machine. Tick advances the clock of the current state, and StateTick
 * then waits for the camera, drives the idle button or asks for the lobby. Touches come in by a
 * second path: OnTouch, joined in ShowGUI, claims a press, and the idle tick polls that held touch
 * until it is let go. A release on the button goes through LeaveIdle, which starts the way out.
 */
#include "rooms/frontend/title_scene.h"

#include <cmath>

#include "core/game/game.h"
#include "core/level/level_manager.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/object/transform.h"
#include "kits/audio/audio_manager.h"
#include "kits/audio/music_player.h"
#include "platform/facade.h"
#include "rooms/frontend/front_door.h"
#include "rooms/frontend/logo.h"
#include "rooms/frontend/title_camera.h"

namespace zanthe {

void TitleScene::Setup() {
  Room::Setup();
  if (SimplyTouch* touch = SimplyTouch::Instance()) _touchCamera = touch->MainCamera;
  SwitchToState(State::FadingIn);
  _previousLevel = LevelManager::GetPreviousLevel();
  PreloadRoomMusic();
  MusicPlayer* music = MusicPlayer::Instance();
  if (music != nullptr) {
    music->SetLowpassCutoff(1.0f, true);
    music->SetHighpassCutoff(0.0f, true);
  }
  if (LevelManager* levels = LevelManager::Instance()) levels->SetSpecialTransitionTime(appStartSpecialTransitionOverlayTime);
  if (music != nullptr) music->SetAudioMarkerData(titleMusicAudioMarkerData.Get());
  if (AudioMarkerData* markers = titleMusicAudioMarkerData.Get()) {
    // The callback keeps a handle instead of a bare pointer, so a marker that fires after the
    // scene is gone finds nothing and does nothing.
    _markerSubscription = markers->OnMarkerTrigger.Subscribe([h = engine::Handle<TitleScene>(this)] {
      if (TitleScene* title = h.Get()) title->OnAudioMarker();
    });
  }
  _timeOnStartScene = engine::Time::time();
}

// Gives up the marker callback from Setup and the touch callback from ShowGUI, so neither reaches
// a room that has been left.
void TitleScene::Unsetup() {
  _markerSubscription.Reset();
  _registration.Leave();
}

// The clock restarts with every switch because the half-second pause in HidingGUI and the
// one-second mark in Idle both count from entry.
void TitleScene::SwitchToState(State state) {
  _state = state;
  _timeInState = 0.0f;
}

void TitleScene::Tick() {
  Room::Tick();
  // The time before this frame is kept so that IdleTick can tell when a mark is crossed.
  const float t0 = _timeInState;
  _timeInState += engine::Time::deltaTime();
  if (!_logoAppearSoundHasPlayed && engine::Time::time() - _timeOnStartScene > logoAppearSoundStartTime) {
    if (Game::IsMusicEnabled()) PlayLogoSound();
    // Set even when music is off, so turning music on later does not play the sound late.
    _logoAppearSoundHasPlayed = true;
  }
  StateTick(t0);
}

void TitleScene::PlayLogoSound() {
  auto* hub = dynamic_cast<TitleAudioHub*>(audioHub.Get());
  if (hub != nullptr) AudioManager::PlayEffect(hub->logoAppear.Get(), 0.0f);
}

void TitleScene::StateTick(float t0) {
  LevelManager* levels = LevelManager::Instance();
  const bool transitioning = levels != nullptr && levels->IsTransitioning();
  switch (_state) {
    case State::FadingIn:
      // Both the level transition and the camera's intro must be over. Without a title camera the
      // scene stays in this state.
      if (!transitioning && titleCamera && titleCamera->IsIntroDone()) {
        ShowGUI();
        PlayRoomMusic();
        if (MusicPlayer* music = MusicPlayer::Instance(); music != nullptr && _currentLevel) {
          music->SetClipVolumeImmediately(_currentLevel->musicVolume);
        }
        _isPlayingMusic = true;
        SwitchToState(State::Idle);
      }
      break;
    case State::Idle:
      IdleTick(t0);
      break;
    case State::HidingGUI:
      if (_timeInState > 0.5f) SwitchToState(State::FadingOut);
      break;
    case State::FadingOut:
      // A transition still running holds the load back. The overlay time is set before the load is
      // requested, and the switch to LoadingScene keeps the next tick from requesting it again.
      if (!transitioning && levels != nullptr) {
        levels->SetSpecialTransitionTime(logoOutroSpecialTransitionOverlayTime);
        const engine::Vector3 entrance = doorEntrancePosition ? doorEntrancePosition->position() : engine::Vector3();
        levels->LoadLevelWithTransition(lobbyLevel.Get(), entrance, true);
        SwitchToState(State::LoadingScene);
      }
      break;
    case State::LoadingScene:
      break;
  }
}

void TitleScene::IdleTick(float t0) {
  // True on one frame per stay in Idle: going from 0.98 to 1.01 shows the promotion, and the next
  // frame starts at 1.01 and fails the first test.
  if (t0 < 1.0f && _timeInState >= 1.0f) ShowCrossPromo();
  if (_isPlayingMusic && playButton) {
    const float bpm = titleMusicAudioMarkerData ? titleMusicAudioMarkerData->bpm : 120.0f;
    // At 120 bpm the phase gains 1 per second, at 90 bpm 0.75. Taking off the floor keeps it in 0
    // to 1, so 1.25 becomes 0.25.
    _startButtonIdleTime += engine::Time::deltaTime() * (bpm / 120.0f);
    _startButtonIdleTime -= std::floor(_startButtonIdleTime);
    playButton->SetIdleTime(_startButtonIdleTime);
  }
  UpdatePlayButtonTouch();
}

// Follows the touch that ReceiveTouch gave to the button. While it is held only the on-button look
// changes; the position at release decides between leaving the title and cancelling.
void TitleScene::UpdatePlayButtonTouch() {
  if (!playButton || playButton->touch == nullptr) return;
  STTouch* touch = playButton->touch;
  const bool onButton = playButton->InterestedInTouch(*touch, false, _touchCamera.Get());
  if (touch->State != STTouchState::Release) {
    playButton->UpdateOnButton(onButton);
    return;
  }
  if (onButton) {
    LeaveIdle();
  } else {
    playButton->ReleaseOutside(true);
  }
  // Needed after both outcomes, since OnTouch turns new touches away while the button still holds
  // one.
  playButton->ReleaseTouch();
}

void TitleScene::LeaveIdle() {
  engine::Debug::Log("TitleScene: play button pressed");
  playButton->Release(false);
  _isPlayingMusic = false;
  HideCrossPromo();
  if (frontDoor) frontDoor->Open();
  if (titleCamera) titleCamera->Outro();
  if (logo) logo->Outro();
  if (SimplyTouch* touch = SimplyTouch::Instance()) touch->Deactivate();
  // Leaving Idle also makes ShouldReceiveTouch refuse further presses.
  SwitchToState(State::HidingGUI);
}

void TitleScene::ShowGUI() {
  if (playButton) {
    playButton->Show();
    playButton->Appear();
  }
  _registration.Join(engine::Bind<&TitleScene::OnTouch>(this), STTouchPriority::MAX);
}

// Claims at most one touch per call, the first that qualifies, and marks it used before the button
// takes it.
void TitleScene::OnTouch(SimplyTouch::TouchList& touches) {
  if (playButton && playButton->touch != nullptr) return;
  for (STTouch* t : touches) {
    if (ShouldReceiveTouch(*t)) {
      t->Used = true;
      ReceiveTouch(t);
      return;
    }
  }
}

bool TitleScene::ShouldReceiveTouch(const STTouch& touch) const {
  if (Facade::IsParentalLockVisible() || Facade::IsModalOpen()) return false;
  if (_state != State::Idle || !playButton) return false;
  if (!playButton->InterestedInTouch(touch, true, _touchCamera.Get())) return false;
  // A touch the camera already holds must not press the button as well.
  return !(titleCamera && titleCamera->HasThisTouch(&touch));
}

// Needs a play button; OnTouch gets here only after ShouldReceiveTouch has checked for one.
void TitleScene::ReceiveTouch(STTouch* touch) {
  playButton->TakeTouch(touch);
  playButton->Press(false, true);
}

void TitleScene::ShowCrossPromo() {
  if (_renderCrosspromo) Facade::ShowGUI(true, false);
}

// Not tied to the testing switch, so hiding works whatever its value.
void TitleScene::HideCrossPromo() { Facade::HideGUI(true); }

void TitleScene::SetPlayButtonVisibility() {
  if (playButton) playButton->SetRendered(_renderPlayButton);
}

void TitleScene::SetTitleVisibility() {
  if (logo) logo->SetActiveDebug(_renderTitle);
}

void TitleScene::SetCrosspromoVisibility() {
  if (_renderCrosspromo) {
    ShowCrossPromo();
  } else {
    HideCrossPromo();
  }
}

}  // namespace zanthe
