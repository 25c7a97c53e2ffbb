#pragma once
// Sound banks: the current scene's bank and the typed references the audio front fills from it.
// Only the music fields the rooms read are here yet.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/asset.h"

namespace zanthe {

class SceneAudioHub : public engine::Asset {
  ENGINE_OBJECT(SceneAudioHub, engine::Asset)

 public:
  engine::Handle<engine::AudioClip> music;
  std::vector<engine::Handle<engine::AudioClip>> musicTracks;

  template <class V>
  void Visit(V& v) {
    v("music", music);
    v("musicTracks", musicTracks);
  }

  // Records the scene's bank (the top floor's bank when it is one).
  static void SetAudioHub(SceneAudioHub* hub) { current_ = hub; }
  static SceneAudioHub* current() { return current_; }

 private:
  static inline SceneAudioHub* current_ = nullptr;
};

class AudioHub {
 public:
  // Fills the typed bank references from the current room's bank.
  static void SetRefs(SceneAudioHub* hub) { sceneHub_ = hub; }
  static SceneAudioHub* sceneHub() { return sceneHub_; }

 private:
  static inline SceneAudioHub* sceneHub_ = nullptr;
};

}  // namespace zanthe
