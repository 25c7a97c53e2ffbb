/*
 * Sets up looping music stems, a set of short effects and a circling wind source, then drives them
 * from one component's Update. The builder loads everything in order and gives up at the first
 * missing piece; the component owns the mixer and clips while the sources refer to them. Each
 * frame it waits for the stems to decode, then follows the drum stem's sample position to fire
 * effects, and sweeps two mixer parameters from the clock. The drum stem has to be the first one
 * added, since its position is what the beat list is measured against.
 */
#include "app/host/audio_demo.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/platform/files.h"
#include "engine/platform/json.h"

namespace app {
namespace {

using namespace engine;

class AudioDemo : public Behaviour {
  ENGINE_OBJECT(AudioDemo, Behaviour)

 public:
  std::unique_ptr<AudioMixer> mixer;
  std::vector<std::unique_ptr<AudioClip>> clips;  // owned here; the sources hold handles
  std::vector<AudioSource*> stems;
  std::vector<AudioSource*> effects;
  AudioSource* wind = nullptr;
  // The list is walked with a single index, so it has to be in ascending order.
  std::vector<int> beats;  // sample positions in the drum stem

 protected:
  void Update() override {
    if (!started_) StartStemsWhenLoaded();
    if (started_) PlayEffectsOnBeats();
    // At t = 0 the low-pass factor is 0.52 + 0.48 = 1, giving 22000; at t = 4 it is 0.52 - 0.48 =
    // 0.04, giving 880. The reverb at t = 6 is half way, at -5300.
    const float t = Time::time();
    // The low-pass breathes over eight seconds; the reverb rises from the fourth second on.
    mixer->SetFloat("lowpassfreq", 22000.0f * (0.52f + 0.48f * std::cos(2.0f * Mathf::PI * t / 8.0f)));
    mixer->SetFloat("reverb", Mathf::Lerp(-10000.0f, -600.0f, (t - 4.0f) / 4.0f));
    // A circle of radius 3 in the horizontal plane round the world origin, one turn in about 6.28
    // seconds.
    wind->transform()->SetPosition({3.0f * std::cos(t), 0.0f, 3.0f * std::sin(t)});
  }

 private:
  // One stem still decoding sends the whole group back to wait for the next Update, so a stem that
  // never reaches Loaded keeps the music and the beat effects silent.
  void StartStemsWhenLoaded() {
    for (AudioSource* s : stems) {
      if (s->clip()->loadState() != AudioDataLoadState::Loaded) return;
    }
    for (AudioSource* s : stems) s->Play();  // all in one frame: they stay in step
    started_ = true;
    Debug::Log("audio demo: music started");
  }

  void PlayEffectsOnBeats() {
    const int now = stems.front()->timeSamples();
    if (now < lastSample_) nextBeat_ = 0;  // the loop wrapped
    lastSample_ = now;
    // A long frame can pass several beats, and the loop fires them all rather than dropping any.
    // Beat index 5 with four effects picks effect 1 and, being odd, pans it right.
    while (nextBeat_ < beats.size() && beats[nextBeat_] <= now) {
      AudioSource* e = effects[nextBeat_ % effects.size()];
      // The same source comes round again after the others have had their turn and may still be
      // sounding, so it is stopped to restart from the top.
      e->Stop();
      e->SetPanStereo(nextBeat_ % 2 == 0 ? -0.6f : 0.6f);
      e->Play();
      ++nextBeat_;
    }
  }

  bool started_ = false;
  int lastSample_ = 0;
  std::size_t nextBeat_ = 0;
};

AudioSource* AddSource(GameObject* owner, AudioClip* clip, AudioMixerGroup* group) {
  auto* child = GameObject::Create(clip->name(), owner->transform());
  auto* source = child->AddComponent<AudioSource>();
  source->SetPlayOnAwake(false);
  source->SetClip(clip);
  source->SetOutputAudioMixerGroup(group);
  return source;
}

// An unreadable file or bad JSON yields an empty list; a message already in error is kept. A
// marker without a sample field counts as position 0.
std::vector<int> ReadBeats(const std::string& path, std::string* error) {
  std::vector<int> beats;
  const auto text = Files::ReadText(path);
  const auto json = text ? ParseJson(*text, error) : std::nullopt;
  if (!json) {
    if (error != nullptr && error->empty()) *error = "cannot read " + path;
    return beats;
  }
  if (const Json* markers = FindIgnoreCase(*json, "markers"); markers != nullptr && markers->is_array()) {
    for (const Json& m : *markers) beats.push_back(GetOr(m, "sample", 0));
  }
  return beats;
}

}  // namespace

bool BuildAudioDemo(const std::string& assetsRoot, std::string* error) {
  const std::string dir = assetsRoot + "/audio/placeholder/";
  auto* root = GameObject::Create("AudioDemo");
  root->AddComponent<AudioListener>();
  auto* demo = root->AddComponent<AudioDemo>();
  demo->mixer = AudioMixer::Load(dir + "music_mixer.json", error);
  if (!demo->mixer) return false;
  // The clip moves into demo->clips and a raw pointer is returned. It stays valid as the vector
  // grows, because only the unique_ptr is moved, not the clip.
  auto load = [&](const char* name, bool preload) -> AudioClip* {
    auto clip = AudioClip::Load(dir + name, error, preload);
    if (!clip) return nullptr;
    demo->clips.push_back(std::move(clip));
    return demo->clips.back().get();
  };
  AudioMixerGroup* music = demo->mixer->FindGroup("Music");
  AudioMixerGroup* sounds = demo->mixer->FindGroup("Effects");
  for (const char* stem : {"music_drums.ogg", "music_bass.ogg", "music_melody.ogg"}) {
    AudioClip* clip = load(stem, false);
    if (clip == nullptr) return false;
    clip->LoadAudioData();  // decoded on a worker; the stems start once all are in
    demo->stems.push_back(AddSource(root, clip, music));
    demo->stems.back()->SetLoop(true);
    demo->stems.back()->SetVolume(0.35f);
  }
  for (const char* effect : {"effect_tap.wav", "effect_pop.wav", "effect_chime.wav", "effect_splash.wav"}) {
    AudioClip* clip = load(effect, true);
    if (clip == nullptr) return false;
    demo->effects.push_back(AddSource(root, clip, sounds));
    demo->effects.back()->SetVolume(0.4f);
  }
  AudioClip* wind = load("loop_wind.wav", true);
  if (wind == nullptr) return false;
  demo->wind = AddSource(root, wind, sounds);
  demo->wind->SetLoop(true);
  demo->wind->SetSpatialBlend(1.0f);
  demo->wind->SetVolume(0.3f);
  demo->wind->Play();
  demo->beats = ReadBeats(dir + "music_markers.json", error);
  return !demo->beats.empty();
}

}  // namespace app
