/*
 * Turns a node's voice type and note number into a pitch, then plays loops and one-shots at that
 * pitch, panned by where the node is on screen. Setup looks up the voice bank entry and the
 * camera; until it has found an entry, both play methods return without a sound. Both refresh the
 * pan before playing.
 */
#include "rooms/kitchen/kitchen_monster_voice.h"

#include "core/game/game.h"
#include "engine/base/time.h"
#include "kits/audio/audio_hub.h"
#include "kits/audio/audio_manager.h"
#include "kits/audio/note_sequence.h"
#include "rooms/kitchen/kitchen_all.h"

namespace zanthe {

namespace {
constexpr float kOneShotGap = 0.1f;
constexpr float kPanRange = 0.8f;
}  // namespace

void KitchenMonsterVoice::Setup() {
  _audioHub = AudioHub::kitchen.Get();
  KitchenAudioHub* bank = _audioHub.Get();
  _voiceCharacteristic = bank != nullptr ? bank->GetVoiceOfType(voiceType) : nullptr;
  if (_voiceCharacteristic != nullptr) {
    _screamingSoundLoop = bank->SlimeVoiceDraggedAppart;
    _pitchNote = NoteSequence::GetPitchFromNote(static_cast<float>(_voiceCharacteristic->characteristicID + basePitchNote));
  }
  const Game* game = Game::Instance();
  _camera = game != nullptr ? game->mainCamera.Get() : nullptr;
}

// A strength of 2 gives volume 0.6 and raises the pitch by 0.5.
void KitchenMonsterVoice::PulledApart(const PulledInfo& pulledInfo) {
  PlayVoiceLoop(_screamingSoundLoop.Get(), pulledInfo.pulledStrength * 0.3f, pulledInfo.pulledStrength * 0.25f);
}

void KitchenMonsterVoice::PlayVoiceLoop(SALoop* soundLoop, float volume, float extraPitch) {
  if (_voiceCharacteristic == nullptr) return;
  SetPan();
  _voiceLoopSource = AudioManager::PlayLoop(soundLoop, _voiceLoopSource, _soundPan, volume, _pitchNote + extraPitch);
}

void KitchenMonsterVoice::PlayVoiceOneShot(SAEffect* soundEffect, float volume, float extraPitch) {
  const float now = engine::Time::time();
  // The time is stored only when a sound is sent, so dropped requests don't stretch the gap.
  if (_voiceCharacteristic == nullptr || now - _lastTimePlayedOneShot <= kOneShotGap) return;
  SetPan();
  AudioManager::PlayEffect(soundEffect, _soundPan, volume, _pitchNote + extraPitch);
  _lastTimePlayedOneShot = now;
}

void KitchenMonsterVoice::SetPan() {
  const std::int64_t frame = engine::Time::frameCount();
  const engine::Camera* camera = _camera.Get();
  // Without a camera the last pan stays and the frame isn't marked, so a later call in the same
  // frame tries again.
  if (frame == _frameSetPan || camera == nullptr || !trans) return;
  _frameSetPan = frame;
  _viewportPosition = camera->WorldToViewportPoint(trans->position());
  _soundPan = (_viewportPosition.x - 0.5f) * kPanRange;
}

}  // namespace zanthe
