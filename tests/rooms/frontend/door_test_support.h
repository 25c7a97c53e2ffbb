#pragma once
// Shared by the door tests: the prop scene (a 1000 x 1000 screen, the camera 10 units before
// the origin, a player whose walk records handed-over fingers), the sound engine with a general
// bank whose door sounds have clips of their own names, the scene's squeak player, a level
// manager, and a door on a 4 x 4 hit box at the origin (pixels 327 to 673).
#include <memory>
#include <string>
#include <vector>

#include "core/level/level_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/math/animation_curve.h"
#include "kits/audio/audio_hub.h"
#include "kits/audio/simply_audio.h"
#include "rooms/frontend/door_squeaking.h"
#include "tests/kits/interactibles/prop_test_support.h"

namespace zanthe::door_test {

inline std::unique_ptr<engine::AudioClip> SoundClip(const std::string& name) {
  auto clip = engine::AudioClip::Create(name, 4800, 1, 48000);
  clip->SetData(std::vector<float>(4800, 0.1f), 0);
  return clip;
}

class DoorScene : public prop_test::PropTest {
 public:
  DoorScene() {
    audio = engine::GameObject::Create("SimplyAudio")->AddComponent<SimplyAudio>();
    general.doorOpenInit = Effect("doorOpenInit");
    general.doorClose = Effect("doorClose");
    general.doorSqueakOpenClip = Keep(SoundClip("squeakOpen"));
    general.doorSqueakCloseClip = Keep(SoundClip("squeakClose"));
    bank.general = &general;
    UseBank(&bank);
    squeak = engine::GameObject::Create("squeak")->AddComponent<DoorSqueaking>();
    levels = engine::GameObject::Create("levels")->AddComponent<LevelManager>();
  }

  // Lets the dispatcher start, the doors set up and the level manager's fade-in end (touches
  // are ignored while the screen fades).
  void Start() {
    PropTest::Start();
    while (levels->IsTransitioning()) Frame();
  }

  // The scene's bank, as the game root sets it when the scene wakes.
  void UseBank(SceneAudioHub* hub) {
    SceneAudioHub::SetAudioHub(hub);
    AudioHub::SetRefs(hub);
  }
  SAEffect* Effect(const std::string& name) {
    effects_.push_back(std::make_unique<SAEffect>());
    effects_.back()->Clips.emplace_back(Keep(SoundClip(name)));
    return effects_.back().get();
  }
  engine::AudioClip* Keep(std::unique_ptr<engine::AudioClip> clip) {
    clips_.push_back(std::move(clip));
    return clips_.back().get();
  }

  // A door of type T on the hit box, opening linearly over `openingTime`.
  template <class T>
  T* MakeDoor(float openingTime = 0.5f) {
    T* door = MakeProp<T>("door");
    door->interactionColliders.emplace_back(door->gameObject()->template GetComponent<engine::BoxCollider>());
    door->openingCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    door->openingTime = openingTime;
    return door;
  }

  // The names of the effect clips started since the last call, in play order.
  std::vector<std::string> NewSounds() {
    std::vector<std::pair<int, std::string>> started;
    for (const auto& s : audio->effectSrcPool) {
      if (s && s->PlayID > lastPlayId_ && s->Source && s->Source->clip() != nullptr) {
        started.emplace_back(s->PlayID, s->Source->clip()->name());
      }
    }
    std::sort(started.begin(), started.end());
    std::vector<std::string> names;
    for (const auto& [id, name] : started) {
      names.push_back(name);
      lastPlayId_ = std::max(lastPlayId_, id);
    }
    sounds.insert(sounds.end(), names.begin(), names.end());
    return names;
  }
  // Frames, gathering the sounds they start.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      Frame();
      NewSounds();
    }
  }
  void Press(engine::Vector2 at) {
    Touch(engine::TouchPhase::Began, at);
    NewSounds();
  }
  // Moves the pressed finger by `dy` pixels in `steps` frames.
  void DragBy(engine::Vector2& at, float dy, int steps) {
    for (int i = 0; i < steps; ++i) {
      at.y += dy / static_cast<float>(steps);
      Touch(engine::TouchPhase::Moved, at);
      NewSounds();
    }
  }
  void Release(engine::Vector2 at) {
    Touch(engine::TouchPhase::Ended, at);
    NewSounds();
  }

  SimplyAudio* audio = nullptr;
  AudioHub general;
  SceneAudioHub bank;
  DoorSqueaking* squeak = nullptr;
  LevelManager* levels = nullptr;
  std::vector<std::string> sounds;  // every sound so far

 private:
  std::vector<std::unique_ptr<SAEffect>> effects_;
  std::vector<std::unique_ptr<engine::AudioClip>> clips_;
  int lastPlayId_ = -1;
};

}  // namespace zanthe::door_test
