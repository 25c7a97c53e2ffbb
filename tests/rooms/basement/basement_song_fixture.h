#pragma once
// The basement level as a player reaches it, with the brain tapped and flicked through the
// touch input, and the song's stems, clips and mixer read back.
#include <string>

#include "core/game/game.h"
#include "core/level/level_manager.h"
#include "engine/audio/audio_mixer.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "rooms/basement/basement_background.h"
#include "rooms/basement/basement_rooms.h"
#include "rooms/basement/basement_song_sequencer.h"
#include "rooms/basement/interaction_instrument_spin.h"
#include "tests/rooms/basement/elevator_level_fixture.h"

namespace testing_support {

class BasementSongFixture : public LevelFixture {
 protected:
  static constexpr int kDrums = 0, kBass = 1, kMelody = 2, kTransition = 3;

  // Walks to the level as a door does, and runs `seconds` on.
  void GoTo(int index, float seconds = 2.0f) {
    zanthe::LevelManager* levels = zanthe::LevelManager::Instance();
    ASSERT_NE(levels, nullptr);
    levels->LoadLevelWithTransition(levels->levels[static_cast<std::size_t>(index)].Get(), {}, false);
    Frames(seconds);
  }
  // Runs frames until `done` holds, at most `seconds`; whether it came to hold.
  template <class F>
  bool FramesUntil(F&& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
      if (done()) return true;
      runtime.Frame(kDt);
    }
    return done();
  }

  static zanthe::BasementSongSequencer* Sequencer() { return zanthe::CurrentSongSequencer(); }
  static zanthe::TrackSwitcher& Switcher() { return Sequencer()->trackSwitcher; }
  static zanthe::InteractionInstrumentSpin* Brain() { return Switcher().spinSwitch.Get(); }
  static zanthe::BasementBackground* Background() { return zanthe::CurrentBasementBackground(); }
  static engine::AudioSource* Source(int track) { return Sequencer()->tracks[static_cast<std::size_t>(track)]._source.Get(); }
  static const engine::AudioClip* Clip(int track) { return Source(track) != nullptr ? Source(track)->clip() : nullptr; }
  static zanthe::InstrumentTrackObject* Track(int track) {
    return Sequencer()->tracks[static_cast<std::size_t>(track)].trackObject.Get();
  }
  static const engine::AudioClip* BundleClip(int bundle, int track) {
    const zanthe::TrackSwitcherBundle* b = Switcher().trackBundles[static_cast<std::size_t>(bundle)].Get();
    return b->trackSwitcherObjects[static_cast<std::size_t>(track)]->switchClip.Get();
  }
  static float Mixer(const char* name) {
    float v = -1.0f;
    EXPECT_TRUE(Switcher().audioMixer->GetFloat(name, v)) << name;
    return v;
  }

  static engine::Vector2 BrainOnScreen() {
    const engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(Brain()->transform()->position());
    return {p.x, p.y};
  }
  static void Touch(engine::TouchPhase phase, const engine::Vector2& at) {
    engine::Input::Queue(engine::TouchEvent{0, phase, at});
  }
  // A still tap spins the brain the positive way.
  void TapBrain() {
    const engine::Vector2 at = BrainOnScreen();
    Touch(engine::TouchPhase::Began, at);
    Frames(2 * kDt);
    Touch(engine::TouchPhase::Ended, at);
    Frames(kDt);
  }
  // A flick to the right spins it the negative way.
  void FlickBrainRight() {
    const engine::Vector2 at = BrainOnScreen();
    Touch(engine::TouchPhase::Began, at);
    Frames(kDt);
    Touch(engine::TouchPhase::Moved, {at.x + 250.0f, at.y});
    Frames(kDt);
    Touch(engine::TouchPhase::Moved, {at.x + 500.0f, at.y});
    Frames(kDt);
    Touch(engine::TouchPhase::Ended, {at.x + 500.0f, at.y});
    Frames(kDt);
  }
  // Spins and runs on until the next song plays.
  bool SpinAndSwitch(bool tap) {
    if (tap) TapBrain();
    else FlickBrainRight();
    Frames(kDt);
    return FramesUntil([] { return !Brain()->IsSpinning() && Switcher()._isReadyToPlayNext; }, 5.0f);
  }
};

}  // namespace testing_support
