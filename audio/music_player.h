#pragma once
// The scene-surviving music player. Only what the level flow calls is here yet: it records the
// tracks it is handed and the door-transition loop, and reports each step to the log.
#include <vector>

#include "core/framework/single_behaviour.h"
#include "engine/audio/audio_clip.h"

namespace zanthe {

class MusicPlayer : public SingleBehaviour<MusicPlayer> {
  ENGINE_OBJECT(MusicPlayer, engine::Behaviour)

 public:
  template <class V>
  void Visit(V&) {}

  void SetMusicTrack(engine::AudioClip* clip, bool playNow);
  void SetMasterVolume(float volume, float smoothing);
  // The door-transition loop; `fast` fades quickly (towards the title scene).
  void StartTransitioningLoop(bool fast);
  void StopTransitioningLoop();
  void StopCurrentSong(bool unloadAudioData);

  bool isTransitioningLoopPlaying() const { return transitioning_; }
  const std::vector<engine::AudioClip*>& tracks() const { return tracks_; }
  float masterVolume() const { return masterVolume_; }

 protected:
  void Awake() override;

 private:
  std::vector<engine::AudioClip*> tracks_;
  float masterVolume_ = 1.0f;
  bool transitioning_ = false;
};

}  // namespace zanthe
