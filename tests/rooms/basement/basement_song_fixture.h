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
#include <vector>

#include "engine/object/game_object.h"
#include "rooms/basement/interaction_instrument_drag.h"
#include "rooms/basement/basement_monster.h"
#include "rooms/basement/interaction_instrument_spin.h"
#include "rooms/basement/interaction_instrument_top_head.h"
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
  static void Touch(engine::TouchPhase phase, const engine::Vector2& at, int finger = 0) {
    engine::Input::Queue(engine::TouchEvent{finger, phase, at});
  }
  // The scene's head, even where a test has put a stand-in in the room's slot.
  zanthe::BasementMonster* Head() {
    auto heads = runtime.FindObjectsOfType<zanthe::BasementMonster>();
    return heads.empty() ? nullptr : heads.front();
  }
  static engine::Vector2 OnScreen(const engine::Transform& t) {
    const engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(t.position());
    return {p.x, p.y};
  }
  zanthe::InteractionInstrumentTopHead* Scalp() {
    return Head()->gameObject()->GetComponentInChildren<zanthe::InteractionInstrumentTopHead>();
  }
  // The ears, left first.
  std::vector<zanthe::InteractionInstrumentDrag*> Ears() {
    return Head()->gameObject()->GetComponentsInChildren<zanthe::InteractionInstrumentDrag>();
  }
  void Tap(const engine::Vector2& at, int finger = 0) {
    Touch(engine::TouchPhase::Began, at, finger);
    Frames(2 * kDt);
    Touch(engine::TouchPhase::Ended, at, finger);
    Frames(kDt);
  }
  // A poke on the sleeping head wakes it; the camera's move in is over after two seconds.
  void WakeHead() {
    if (Head() == nullptr || Head()->InstrumentsAreActive()) return;
    Tap(OnScreen(*Head()->transform()) - engine::Vector2{0.0f, 60.0f}, 2);
    Frames(2.0f);
  }
  // A second finger pulls the scalp up `pixels` and holds it there.
  void OpenScalp(float pixels = 150.0f) {
    WakeHead();
    const engine::Vector2 at = OnScreen(*Scalp()->transform());
    Touch(engine::TouchPhase::Began, at, 1);
    Frames(kDt);
    for (int i = 1; i <= 5; ++i) {
      Touch(engine::TouchPhase::Moved, {at.x, at.y + pixels * static_cast<float>(i) / 5.0f}, 1);
      Frames(kDt);
    }
    Frames(0.3f);
    scalpAt_ = {at.x, at.y + pixels};
  }
  void CloseScalp() {
    Touch(engine::TouchPhase::Ended, scalpAt_, 1);
    Frames(kDt);
  }
  // A still tap spins the brain the positive way.
  void TapBrain() {
    OpenScalp();
    TapBrainOnly();
    CloseScalp();
  }
  void TapBrainOnly() {
    const engine::Vector2 at = BrainOnScreen();
    Touch(engine::TouchPhase::Began, at);
    Frames(2 * kDt);
    Touch(engine::TouchPhase::Ended, at);
    Frames(kDt);
  }
  // A flick to the right spins it the negative way.
  void FlickBrainRight() {
    OpenScalp();
    FlickBrainRightOnly();
    CloseScalp();
  }
  void FlickBrainRightOnly() {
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

 private:
  engine::Vector2 scalpAt_;
};

}  // namespace testing_support
