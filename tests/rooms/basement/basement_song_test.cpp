// The basement's song as the player hears it: it picks up the elevator's music, a spin of the
// brain switches to the neighbouring song once its clips are in, and leaving winds it down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/save/achievements.h"
#include "kits/audio/music_player.h"
#include "platform/tracking.h"
#include "tests/rooms/basement/basement_song_fixture.h"

using namespace zanthe;

namespace {

// Runs the level with real frames and queued touches, then compares the sources, clips, mixer
// values and sent events with what the spin or the level change should have caused. A spin moves
// the track index first and swaps the clips later, so the tests wait for both the end of the spin
// and `_isReadyToPlayNext` before they look at the new song. The switcher is reached through the
// current sequencer, which can be null around a level change, so a test that crosses one checks
// for that first.
class BasementSongTest : public testing_support::BasementSongFixture {};

TEST_F(BasementSongTest, ArrivingFromTheElevatorTheStemsGoOnFromTheElevatorMusicWhichStops) {
  LoadLevel(kElevator);
  MusicPlayer* music = MusicPlayer::Instance();
  ASSERT_NE(music, nullptr);
  Frames(2.0f);
  ASSERT_TRUE(music->IsPlaying());
  LevelManager* levels = LevelManager::Instance();
  // The level change is started by hand because GoTo() would run two seconds on, and the music
  // time just before the takeover would be missed.
  levels->LoadLevelWithTransition(levels->levels[kBasement].Get(), {}, false);
  // The elevator's music runs on through the fade; its time before the frame in which the
  // song takes over is where the stems must start.
  float musicTime = 0.0f;
  const bool started = FramesUntil(
      [&] {
        // Readiness is checked before the time is read, so the frame that starts the song leaves
        // the last reading untouched. The null check has to come first because Switcher()
        // dereferences the sequencer.
        if (Sequencer() != nullptr && Switcher().IsReadyToStart()) return true;
        musicTime = music->GetMusicTime();
        return false;
      },
      5.0f);
  ASSERT_TRUE(started);
  EXPECT_FALSE(music->IsPlaying()) << "the elevator's music stops in the frame the song starts";
  EXPECT_EQ(BundleClip(0, kDrums)->loadState(), engine::AudioDataLoadState::Loaded)
      << "the clips it shares with the song stay in";
  for (int track : {kDrums, kBass, kMelody, kTransition}) {
    SCOPED_TRACE(track);
    ASSERT_NE(Source(track), nullptr);
    EXPECT_TRUE(Source(track)->isPlaying());
    const float length = Clip(track)->length();
    // The last reading is one frame old, hence the added frame. The remainder covers music that
    // has run past the end of a stem: with a reading of 10 seconds and a stem of 8, the stem
    // should be about 2 seconds in.
    const float expected = std::fmod(musicTime + kDt, length);
    EXPECT_NEAR(Source(track)->time(), expected, 2 * kDt);
  }
}

TEST_F(BasementSongTest, ASpinSwitchesToTheNeighbouringSongWrappingAtBothEnds) {
  LoadLevel(kBasement);
  ASSERT_TRUE(FramesUntil([] { return Switcher().IsReadyToStart(); }, 3.0f));
  struct Step {
    const char* what;
    bool tap;  // else a flick to the right
    int song;
  };
  // The steps build on each other from song 0: up to 1, back to 0, down to 2, up to 0. Changing
  // their order changes the expected songs.
  const Step steps[] = {{"a tap goes on to the next song", true, 1},
                        {"a flick to the right goes back", false, 0},
                        {"before the first is the last", false, 2},
                        {"past the last is the first", true, 0}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    ASSERT_TRUE(Brain()->canSpin);
    ASSERT_TRUE(SpinAndSwitch(s.tap));
    EXPECT_EQ(Sequencer()->GetCurrentTrack(), s.song);
    for (int track : {kDrums, kBass, kMelody}) {
      EXPECT_EQ(Clip(track), BundleClip(s.song, track)) << track;
      EXPECT_TRUE(Source(track)->isPlaying()) << track;
      EXPECT_NEAR(Source(track)->time(), Source(kDrums)->time(), 1e-3) << "the stems start together";
    }
    EXPECT_TRUE(Brain()->canSpin) << "the brain may spin again once the next song plays";
  }
}

TEST_F(BasementSongTest, TheSwitchReportsOnceAndUnlocksTheAchievementOnce) {
  LoadLevel(kBasement);
  ASSERT_TRUE(FramesUntil([] { return Switcher().IsReadyToStart(); }, 3.0f));
  // The count further down means something only if the achievement is still open here. The clear
  // that follows drops events sent while the level was starting.
  ASSERT_FALSE(Achievements::IsAchievementCompleted(Achievements::AchievementsList::trackSwitch));
  Tracking::ClearSentEvents();
  ASSERT_TRUE(SpinAndSwitch(true));
  ASSERT_TRUE(SpinAndSwitch(true));
  EXPECT_TRUE(Achievements::IsAchievementCompleted(Achievements::AchievementsList::trackSwitch));
  std::vector<std::string> completed;
  for (const std::string& e : Tracking::SentEvents()) {
    if (e == Tracking::AchievementCompleted) completed.push_back(e);
  }
  EXPECT_EQ(completed.size(), 1u);
  // Leaving sends the room's features: two brain switches, and time on the second song.
  Tracking::ClearSentEvents();
  GoTo(kElevator);
  const auto& sent = Tracking::SentEvents();
  EXPECT_NE(std::find(sent.begin(), sent.end(), std::string(Tracking::BasementMusic)), sent.end());
}

TEST_F(BasementSongTest, TheTransitionStemFollowsTheSpinAndFadesOutAfterTheSwitch) {
  LoadLevel(kBasement);
  ASSERT_TRUE(FramesUntil([] { return Switcher().IsReadyToStart(); }, 3.0f));
  TapBrain();
  Frames(0.5f);
  ASSERT_TRUE(Brain()->IsSpinning());
  // The spin time serves directly as the stem's volume: a spin time of 0.5 gives a volume of 0.5.
  EXPECT_NEAR(Track(kTransition)->audioVolume, Brain()->GetCurrentSpinTime(), 1e-5);
  ASSERT_TRUE(FramesUntil([] { return !Brain()->IsSpinning() && Switcher()._isReadyToPlayNext; }, 5.0f));
  const float atSwitch = Switcher()._transitionVolume;
  EXPECT_GT(atSwitch, 0.9f);
  Frames(0.5f);
  // The fade is linear. With a fade-out time of 2 seconds, for example, half a second takes off
  // 0.25.
  EXPECT_NEAR(Switcher()._transitionVolume, atSwitch - 0.5f / Switcher().transitionVolumeFadeOutTime, 0.05f);
  // Half a second of the fade has already gone, so another full fade time runs past its end, and
  // the exact zeros show that the volume stops there instead of going negative.
  Frames(Switcher().transitionVolumeFadeOutTime);
  EXPECT_FLOAT_EQ(Switcher()._transitionVolume, 0.0f);
  EXPECT_FLOAT_EQ(Source(kTransition)->volume(), 0.0f);
}

TEST_F(BasementSongTest, AClipTwoSongsShareStaysLoadedAndTheOthersAreFreed) {
  LoadLevel(kBasement);
  ASSERT_TRUE(FramesUntil([] { return Switcher().IsReadyToStart(); }, 3.0f));
  // The first two songs share the drums and the bass, not the melody.
  ASSERT_EQ(BundleClip(0, kDrums), BundleClip(1, kDrums));
  // If both songs used the same melody clip, it would have to stay in, and the check for Unloaded
  // after the switch would be wrong.
  ASSERT_NE(BundleClip(0, kMelody), BundleClip(1, kMelody));
  ASSERT_TRUE(SpinAndSwitch(true));
  EXPECT_EQ(BundleClip(0, kDrums)->loadState(), engine::AudioDataLoadState::Loaded);
  EXPECT_EQ(BundleClip(0, kBass)->loadState(), engine::AudioDataLoadState::Loaded);
  EXPECT_EQ(BundleClip(0, kMelody)->loadState(), engine::AudioDataLoadState::Unloaded);
  EXPECT_EQ(BundleClip(1, kMelody)->loadState(), engine::AudioDataLoadState::Loaded);
}

TEST_F(BasementSongTest, ASwitchDueDuringALevelTransitionIsHeld) {
  LoadLevel(kBasement);
  ASSERT_TRUE(FramesUntil([] { return Switcher().IsReadyToStart(); }, 3.0f));
  const engine::AudioClip* melody = Clip(kMelody);
  TapBrain();
  // The spin ends while the level fades out.
  ASSERT_TRUE(FramesUntil([] { return Brain()->GetCurrentSpinTime() > 0.85f; }, 3.0f));
  LevelManager* levels = LevelManager::Instance();
  levels->LoadLevelWithTransition(levels->levels[kElevator].Get(), {}, false);
  ASSERT_TRUE(FramesUntil([] { return !Brain()->IsSpinning(); }, 1.0f));
  // The hold is put to the test only when the spin is over and the level is still fading. These
  // frames give a switch that was not held the time to happen, and the next line makes sure the
  // fade has not ended meanwhile.
  Frames(3 * kDt);
  ASSERT_TRUE(levels->IsTransitioning());
  ASSERT_NE(Sequencer(), nullptr);
  EXPECT_EQ(Sequencer()->GetCurrentTrack(), 1) << "the index moves when the spin is let go";
  EXPECT_FALSE(Switcher()._isReadyToPlayNext);
  EXPECT_EQ(Clip(kMelody), melody) << "the next song is not switched in while the level fades";
  EXPECT_FALSE(Brain()->canSpin);
}

TEST_F(BasementSongTest, LeavingWindsTheSongDown) {
  LoadLevel(kBasement);
  ASSERT_TRUE(FramesUntil([] { return Switcher().IsReadyToStart(); }, 3.0f));
  Frames(0.5f);
  const float volume = Mixer("MasterVolume");
  EXPECT_FLOAT_EQ(volume, Switcher().startMixerVolume);
  const float pitch = Brain()->trackObject->masterPitch;
  LevelManager* levels = LevelManager::Instance();
  levels->LoadLevelWithTransition(levels->levels[kElevator].Get(), {}, false);
  // This frame already winds the song down one step, so the first pass of the loop below expects
  // two steps.
  runtime.Frame(kDt);
  ASSERT_TRUE(Switcher()._haltTrack);
  // Each frame: the volume falls 80 dB a second, the pitch by the frame time, the low-pass
  // closes to 540 Hz and stays there.
  for (int frame = 1; frame <= 12; ++frame) {
    runtime.Frame(kDt);
    ASSERT_NE(Sequencer(), nullptr);
    const float n = static_cast<float>(frame + 1);  // the frame that left already wound down once
    EXPECT_NEAR(Mixer("MasterVolume"), volume - 80.0f * kDt * n, 1e-3) << frame;
    EXPECT_NEAR(Mixer("MasterPitch"), pitch - kDt * n, 1e-4) << frame;
    EXPECT_GE(Mixer("MasterLowpass"), 540.0f) << frame;
  }
  EXPECT_FLOAT_EQ(Mixer("MasterLowpass"), 540.0f);
  // At that pace -80 dB comes within (start + 80) / 80 seconds.
  const int frames = static_cast<int>(std::ceil((volume + 80.0f) / 80.0f / kDt));
  // The level change may take the sequencer away before the volume reaches the bottom. The loop
  // and the check after it both ask for it first, since Mixer() goes through it.
  for (int frame = 13; frame <= frames && Sequencer() != nullptr; ++frame) runtime.Frame(kDt);
  if (Sequencer() != nullptr) {
    EXPECT_LE(Mixer("MasterVolume"), -80.0f + 1e-3f);
  }
}

TEST_F(BasementSongTest, ASecondVisitStartsTheSongWithTheValuesTheStemsKept) {
  LoadLevel(kBasement);
  ASSERT_TRUE(FramesUntil([] { return Switcher().IsReadyToStart(); }, 3.0f));
  Frames(0.2f);
  // The volume is set on the track object, which survives the level change, and not on the source,
  // which does not. That is what lets the second visit find it again.
  Track(kBass)->SetAudioVolume(0.3f);
  Frames(0.2f);
  EXPECT_FLOAT_EQ(Source(kBass)->volume(), 0.3f);
  GoTo(kElevator);
  GoTo(kBasement);
  ASSERT_NE(Sequencer(), nullptr);
  ASSERT_TRUE(FramesUntil([] { return Switcher().IsReadyToStart(); }, 3.0f));
  Frames(0.2f);
  EXPECT_FLOAT_EQ(Source(kBass)->volume(), 0.3f) << "the new source gets the kept volume";
  EXPECT_FLOAT_EQ(Source(kDrums)->volume(), Track(kDrums)->audioVolume);
  EXPECT_FLOAT_EQ(Mixer("MasterPitch"), Brain()->trackObject->masterPitch) << "not the pitch the wind-down left";
  EXPECT_FLOAT_EQ(Mixer("MasterVolume"), Switcher().startMixerVolume);
  Track(kBass)->SetAudioVolume(0.5f);  // the asset outlives this test
}

}  // namespace
