#pragma once
// A node monster's voice: the voice bank entry of its type and a note of its own from it, sounds
// panned by where the node is on screen, and a scream while the node is pulled apart.
#include <cstdint>

#include "effects/monster.h"
#include "engine/math/vector3.h"
#include "engine/render/camera.h"
#include "kits/audio/sa_effect.h"
#include "kits/audio/sa_source.h"
#include "rooms/kitchen/kitchen_audio_hubs.h"
#include "rooms/kitchen/kitchen_enums.h"
#include "rooms/kitchen/kitchen_pull_info.h"

namespace zanthe {

class KitchenNodeMonster;

class KitchenMonsterVoice : public MonsterSubComponent<KitchenNodeMonster> {
 public:
  KitchenMonsterVoiceType voiceType = KitchenMonsterVoiceType::None;
  int basePitchNote = 0;

  void Setup() override;

  // Every frame of a pull after the first: louder and higher the harder the pull.
  void PulledApart(const PulledInfo& pulledInfo);
  void PlayVoiceLoop(SALoop* soundLoop, float volume, float extraPitch);
  // Dropped within 0.1 s of the last one.
  void PlayVoiceOneShot(SAEffect* soundEffect, float volume, float extraPitch);
  // At most once a frame: -0.4 at the screen's left edge to 0.4 at its right.
  void SetPan();

  // Reactions the face animator calls; the voice has nothing to add to them.
  void Happy() {}
  void Hit() {}
  void PickedUp() {}
  void Anticipation() {}
  void Tickle() {}
  void SayName() {}

  float pitchNote() const { return _pitchNote; }
  float soundPan() const { return _soundPan; }
  const KitchenMonsterVoiceCharacteristic* voiceCharacteristic() const { return _voiceCharacteristic; }

 private:
  engine::Handle<SALoop> _screamingSoundLoop;
  SASourceHandle _voiceLoopSource;
  engine::Handle<KitchenAudioHub> _audioHub;
  const KitchenMonsterVoiceCharacteristic* _voiceCharacteristic = nullptr;
  engine::Handle<engine::Camera> _camera;
  std::int64_t _frameSetPan = -1;
  engine::Vector3 _viewportPosition;
  float _soundPan = 0.0f;
  float _lastTimePlayedOneShot = -1000.0f;
  float _pitchNote = 1.0f;
};

}  // namespace zanthe
