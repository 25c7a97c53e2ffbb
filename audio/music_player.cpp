/*
 * Keeps the music state in three fields, the track list, the master volume and the door-loop flag,
 * which the level flow sets and others read back; the code here makes no sound.
 */
#include "audio/music_player.h"

#include "engine/base/log.h"
#include "engine/loop/runtime.h"

namespace zanthe {

void MusicPlayer::Awake() { engine::Runtime::Current().DontDestroyOnLoad(gameObject()); }

void MusicPlayer::SetMusicTrack(engine::AudioClip* clip, bool playNow) {
  // Returns before the clear, so a null clip leaves the list alone. With A and B listed, playing C
  // now leaves C.
  if (clip == nullptr) return;
  if (playNow) tracks_.clear();
  tracks_.push_back(clip);
  engine::Debug::Log("music: track '" + clip->name() + "'" + (playNow ? " plays now" : " queued"));
}

void MusicPlayer::SetMasterVolume(float volume, float) { masterVolume_ = volume; }

void MusicPlayer::StartTransitioningLoop(bool fast) {
  transitioning_ = true;
  engine::Debug::Log(fast ? "music: door-transition loop starts (fast fade)" : "music: door-transition loop starts");
}

void MusicPlayer::StopTransitioningLoop() {
  if (!transitioning_) return;
  transitioning_ = false;
  engine::Debug::Log("music: door-transition loop stops");
}

void MusicPlayer::StopCurrentSong(bool) { tracks_.clear(); }

}  // namespace zanthe
