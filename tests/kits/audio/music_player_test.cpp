/*
 * Steps a music player through simulated 1/60 s frames and checks what reaches its audio sources
 * and the mixer. Tests take a player from MakePlayer, give it clips that the fixture keeps alive,
 * and call Frames to let starts, easing and fades run; checks made with no frame in between pin
 * down what a call does at once. The runtime, mixer and clip list belong to the fixture, so each
 * test begins with fresh ones. Expected values are mostly worked out as speed times frames times
 * kFrame, which ties them to the step size.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/platform/player_prefs.h"
#include "kits/audio/music_player.h"
#include "tests/kits/audio/music_test_support.h"

using namespace zanthe;
using engine::AudioDataLoadState;
using music_test::kFrame;

namespace {

class MusicPlayerTest : public music_test::MusicTest {};

}  // namespace

TEST_F(MusicPlayerTest, ASongStartsInOneFrameOnlyOnceEveryTrackHasLoaded) {
  MusicPlayer* player = MakePlayer();
  engine::AudioClip* drums = Keep(music_test::MadeClip("drums"));
  // Must exist before the bass clip: it swaps in a one-worker decode pool whose first job blocks,
  // so any decode queued later waits behind it. The drums need no decode, as their samples are set
  // in code.
  music_test::GatedDecodes gate;
  engine::AudioClip* bass = FileClip("music_bass.ogg", false);
  MusicLoop* first = player->SetMusicTrack(drums, false);
  MusicLoop* second = player->SetMusicTrack(bass, false);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first->source.Get(), second->source.Get());
  EXPECT_TRUE(first->source->loop());
  EXPECT_EQ(first->source->outputAudioMixerGroup(), mixer->FindGroup("Music"));
  // Five frames with one track ready and one held back. Starting each track as it became ready
  // would show here as drums playing alone.
  Frames(5);
  EXPECT_FALSE(player->IsAllTracksLoaded());
  EXPECT_FALSE(player->IsPlaying()) << "the loaded track waits for the other";
  EXPECT_FLOAT_EQ(player->GetMusicTime(), 0.0f);
  // Open releases the worker and waits for its queue to drain, so the bass is decoded before the
  // next frame and that single frame has to start both tracks.
  gate.Open();
  Frames(1);
  EXPECT_TRUE(player->IsAllTracksLoaded());
  EXPECT_TRUE(first->source->isPlaying());
  EXPECT_TRUE(second->source->isPlaying());
  Frames(3);
  // The tolerance is 1 ms against a frame of about 16.7 ms, so a track started even one frame
  // after the other would fail.
  EXPECT_NEAR(first->source->time(), second->source->time(), 1e-3f) << "started together, they stay in step";
  EXPECT_GT(player->GetMusicTime(), 0.0f);
}

TEST_F(MusicPlayerTest, AddingAClipAgainKeepsItsTrackAndPlaysItOnlyWhenAsked) {
  MusicPlayer* player = MakePlayer();
  engine::AudioClip* clip = Keep(music_test::MadeClip("song"));
  MusicLoop* loop = player->SetMusicTrack(clip, false);
  // Puts the source in a known stopped state. No frame runs in the rest of the test, so from here
  // only the second argument of SetMusicTrack can start it.
  loop->source->Stop();  // the sync start has not run yet
  EXPECT_EQ(player->SetMusicTrack(clip, false), loop);
  EXPECT_FALSE(loop->source->isPlaying());
  EXPECT_EQ(player->SetMusicTrack(clip, true), loop);
  EXPECT_TRUE(loop->source->isPlaying());
  EXPECT_EQ(player->musicLoops().size(), 1u);
  EXPECT_EQ(player->GetMusicLoopWithAudioClip(clip), loop);
  // A null clip matches no track and, in the next check, creates none.
  EXPECT_EQ(player->GetMusicLoopWithAudioClip(nullptr), nullptr);
  EXPECT_EQ(player->SetMusicTrack(nullptr, true), nullptr);
}

TEST_F(MusicPlayerTest, AStoppedSongsTrackAndSourceServeTheNextSong) {
  MusicPlayer* player = MakePlayer();
  engine::AudioClip* a = Keep(music_test::MadeClip("a"));
  engine::AudioClip* b = Keep(music_test::MadeClip("b"));
  MusicLoop* loop = player->SetMusicTrack(a, true);
  engine::AudioSource* source = loop->source.Get();
  Frames(2);
  // The track object outlives the song: the loop pointer is still read below, and only its clip is
  // emptied, on the track and on the source alike.
  player->StopCurrentSong(false);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_FALSE(loop->clip);
  EXPECT_EQ(source->clip(), nullptr);
  EXPECT_EQ(player->SetMusicTrack(b, true), loop);
  EXPECT_EQ(loop->source.Get(), source);
  EXPECT_EQ(player->musicLoops().size(), 1u);
  // Counts the components on the player's own object. Adding a source for every song instead of
  // reusing the free one would give 3 here.
  EXPECT_EQ(player->gameObject()->GetComponents<engine::AudioSource>().size(), 2u) << "one track source, one door loop";
}

TEST_F(MusicPlayerTest, StoppingASongWhileItLoadsKeepsItOutOfTheNextSong) {
  MusicPlayer* player = MakePlayer();
  engine::AudioClip* drums = Keep(music_test::MadeClip("drums"));
  music_test::GatedDecodes gate;
  engine::AudioClip* bass = FileClip("music_bass.ogg", false);
  MusicLoop* d = player->SetMusicTrack(drums, false);
  MusicLoop* b = player->SetMusicTrack(bass, false);
  // The start is now pending: drums are ready, bass is still behind the gate.
  Frames(2);
  player->StopCurrentSong(true);  // a quick exit before the song could start
  // The decode has not been allowed to finish yet, so the unload has to take effect on a clip that
  // is still loading.
  EXPECT_EQ(bass->loadState(), AudioDataLoadState::Unloaded) << "the asked-for unload is not skipped";
  engine::AudioClip* next = Keep(music_test::MadeClip("next room"));
  MusicLoop* n = player->SetMusicTrack(next, false);
  // Lets the abandoned bass decode finish while the next song is starting. A start still waiting
  // on the old tracks would become ready now and play them over the new one.
  gate.Open();
  Frames(3);
  EXPECT_TRUE(n->source->isPlaying());
  for (MusicLoop* old : {d, b}) {
    // A stopped track may be handed out again for the next song, so n can be the same object as d
    // or b and is then meant to play.
    if (old == n) continue;
    EXPECT_FALSE(old->source->isPlaying());
    EXPECT_EQ(old->source->clip(), nullptr);
  }
  int playing = 0;
  for (const auto& loop : player->musicLoops()) playing += loop->source->isPlaying() ? 1 : 0;
  EXPECT_EQ(playing, 1) << "never two songs at once";
}

TEST_F(MusicPlayerTest, TrackVolumesEaseAtTheGivenSpeedAndPansAtTenPerSecond) {
  MusicPlayer* player = MakePlayer();
  player->SetMasterVolume(1.0f, 10.0f);  // no track yet: ignored
  MusicLoop* loop = player->SetMusicTrack(Keep(music_test::MadeClip("song")), true);
  player->SetMasterVolume(0.8f, 3.0f);
  player->SetMasterPan(-1.0f);
  Frames(6);
  // The volume rises from 0, so six frames at 3 per second give 6 * 3 / 60 = 0.3, still short of
  // the 0.8 target.
  EXPECT_NEAR(loop->source->volume(), 6 * 3.0f * kFrame, 1e-4f);
  // Six frames at 10 per second cover exactly 1, the whole way from the centre to -1.
  EXPECT_NEAR(loop->source->panStereo(), -1.0f, 1e-4f);
  Frames(60);
  EXPECT_NEAR(loop->source->volume(), 0.8f, 1e-5f);
  // A caller that writes the source itself is eased on from there.
  loop->source->SetVolume(0.2f);
  // The target of 0.8 and the speed of 3 still stand, so one frame takes 0.2 to 0.2 + 3 / 60 =
  // 0.25.
  Frames(1);
  EXPECT_NEAR(loop->source->volume(), 0.2f + 3.0f * kFrame, 1e-4f);
  // No frame follows, so both the source and the track's own volume have to change inside the
  // call.
  player->SetClipVolumeImmediately(0.4f);
  EXPECT_FLOAT_EQ(loop->source->volume(), 0.4f);
  EXPECT_FLOAT_EQ(loop->volume, 0.4f);
}

TEST_F(MusicPlayerTest, TargetsOutsideTheSourcesRangeEaseBackFromItsEdge) {
  MusicPlayer* player = MakePlayer();
  MusicLoop* loop = player->SetMusicTrack(Keep(music_test::MadeClip("song")), true);
  // Each case drives the target past one end of the 0 to 1 range, then turns back. From 1.5 the
  // way back starts at 1.0 and reaches 0.7 in six frames; from -1 it starts at 0 and reaches 0.3.
  struct Case {
    float beyond, back, expected;
  } cases[] = {{1.5f, 0.5f, 1.0f - 6 * 3.0f * kFrame}, {-1.0f, 1.0f, 6 * 3.0f * kFrame}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.beyond);
    player->SetMasterVolume(c.beyond, 10.0f);
    // One second at 10 per second is ample to arrive at the out-of-range target. If the easing
    // kept 1.5 as its position, six frames back would reach only 1.2 and the source would still
    // read 1.0.
    Frames(60);
    player->SetMasterVolume(c.back, 3.0f);
    Frames(6);
    EXPECT_NEAR(loop->source->volume(), c.expected, 1e-4f);
  }
  // The immediate setter has to respect the same edge: easing on from a stored 2.0 would leave 1.7
  // after six frames, not 0.7.
  player->SetClipVolumeImmediately(2.0f);
  player->SetMasterVolume(0.5f, 3.0f);
  Frames(6);
  EXPECT_NEAR(loop->source->volume(), 1.0f - 6 * 3.0f * kFrame, 1e-4f);
}

TEST_F(MusicPlayerTest, ValuesThatAreNotNumbersLeaveTheMusicAsItWas) {
  MusicPlayer* player = MakePlayer();
  MusicLoop* loop = player->SetMusicTrack(Keep(music_test::MadeClip("song")), true);
  player->SetMasterVolume(0.8f, 10.0f);
  player->SetMasterPan(-0.5f);
  player->SetLowpassCutoff(0.5f, true);
  player->SetHighpassCutoff(0.25f, true);
  player->SetReverb(0.5f, true);
  // Lets volume and pan settle, so that any later movement comes from the rejected values.
  Frames(60);
  // NaN fails every ordered comparison and infinity passes some range checks, so each is tried on
  // its own. Volume gets them both as target and as speed, and the filters both eased and at once.
  for (float bad : {std::nanf(""), INFINITY, -INFINITY}) {
    player->SetMasterVolume(bad, 10.0f);
    player->SetMasterVolume(0.8f, bad);
    player->SetClipVolumeImmediately(bad);
    player->SetMasterPan(bad);
    player->SetLowpassCutoff(bad, false);
    player->SetHighpassCutoff(bad, true);
    player->SetReverb(bad, false);
  }
  // Half a second for a bad target or speed to show itself. A NaN taken into an eased value would
  // stay there, since arithmetic on it gives NaN again.
  Frames(30);
  EXPECT_NEAR(loop->source->volume(), 0.8f, 1e-5f);
  EXPECT_NEAR(loop->source->panStereo(), -0.5f, 1e-5f);
  // The filters scale 0 to 1 onto 22000, so 0.5 is 11000 and 0.25 is 5500; reverb 0.5 is -10000 +
  // 0.5 * 12000 = -4000.
  EXPECT_NEAR(Mixer("lowpassfreq"), 11000.0f, 1e-2f);
  EXPECT_NEAR(Mixer("highpassfreq"), 5500.0f, 1e-2f);
  EXPECT_NEAR(Mixer("reverb"), -4000.0f, 1e-2f);
  player->SetMasterVolume(0.2f, 3.0f);
  Frames(1);
  // One frame at 3 per second moves 0.8 to 0.75, which shows that the easing state is still finite
  // and usable.
  EXPECT_NEAR(loop->source->volume(), 0.8f - 3.0f * kFrame, 1e-4f) << "the smoothing speed was kept too";
}

TEST_F(MusicPlayerTest, TheMusicLevelScalesTheEasedVolumeWithoutCompounding) {
  MusicPlayer* player = MakePlayer();
  MusicLoop* loop = player->SetMusicTrack(Keep(music_test::MadeClip("song")), true);
  player->SetMasterVolume(1.0f, 10.0f);
  Frames(30);
  // Multiplying the level into the eased volume on each frame would shrink 0.5 towards 0 over the
  // 120 frames. Ending on 1.0 shows that the full volume was not lost at the low levels.
  for (float level : {0.5f, 0.001f, 1.0f}) {
    player->DebugSetMusicVolume(level);
    Frames(120);
    // The tolerance scales with the level: at 0.001 it is 1e-6, where a fixed 1e-3 would also
    // accept silence.
    EXPECT_NEAR(loop->source->volume(), level, level * 1e-3f) << "level " << level;
  }
}

TEST_F(MusicPlayerTest, TheMusicSwitchIsReadAtStartAndAgainOnResume) {
  // Written before the player exists, because the switch is read when the player starts, in its
  // first frame.
  engine::PlayerPrefs::SetInt("music_enabled", 0);
  MusicPlayer* player = MakePlayer();
  MusicLoop* loop = player->SetMusicTrack(Keep(music_test::MadeClip("song")), true);
  player->SetMasterVolume(1.0f, 10.0f);
  Frames(60);
  EXPECT_FALSE(MusicPlayer::IsMusicEnabled());
  EXPECT_TRUE(loop->source->isPlaying()) << "switched off, the song plays on nearly silent";
  EXPECT_NEAR(loop->source->volume(), 0.001f, 1e-6f);

  engine::PlayerPrefs::SetInt("music_enabled", 1);  // the host's settings screen, while away
  Frames(5);
  EXPECT_NEAR(loop->source->volume(), 0.001f, 1e-6f) << "read only on resume";
  // The pause and the resume are each posted and then given a frame in which to reach the player.
  runtime.PostApplicationPause(true);
  Frames(1);
  runtime.PostApplicationPause(false);
  Frames(1);
  EXPECT_TRUE(MusicPlayer::IsMusicEnabled());
  // One frame brings back the full volume, so the switch acts as a factor on the eased volume and
  // is not eased itself.
  EXPECT_NEAR(loop->source->volume(), 1.0f, 1e-6f);

  engine::PlayerPrefs::SetInt("music_enabled", 0);
  // A resume with no pause before it still makes the player read the switch again.
  runtime.PostApplicationPause(false);
  Frames(1);
  EXPECT_NEAR(loop->source->volume(), 0.001f, 1e-6f);
}

TEST_F(MusicPlayerTest, FiltersEaseAtTenPerSecondOrSetAtOnce) {
  MusicPlayer* player = MakePlayer();
  player->SetMusicTrack(Keep(music_test::MadeClip("song")), true);
  // Pointers to members let one body check both filters, which differ only in their mixer
  // parameter and in the resting value they start from: 1 for the low-pass, 0 for the high-pass.
  struct Case {
    const char* parameter;
    void (MusicPlayer::*set)(float, bool);
    float (MusicPlayer::*current)() const;
    float from;
  } cases[] = {{"lowpassfreq", &MusicPlayer::SetLowpassCutoff, &MusicPlayer::GetCurrentLowpassCutoff, 1.0f},
               {"highpassfreq", &MusicPlayer::SetHighpassCutoff, &MusicPlayer::GetCurrentHighpassCutoff, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameter);
    Frames(1);
    EXPECT_NEAR((player->*c.current)(), c.from, 1e-6f);
    (player->*c.set)(0.5f, false);
    Frames(1);
    // One frame at 10 per second moves the value by 1/6 towards 0.5. The low-pass falls from 22000
    // to about 18333 and the high-pass rises from 0 to about 3667.
    EXPECT_NEAR(Mixer(c.parameter), 22000.0f * (c.from + (c.from > 0.5f ? -1.0f : 1.0f) * 10.0f * kFrame), 1.0f);
    Frames(2);  // 0.05 s at 10 per second covers the half
    EXPECT_NEAR(Mixer(c.parameter), 11000.0f, 1.0f);
    (player->*c.set)(0.25f, true);
    // Read with no frame in between: the true flag has to write the mixer inside the call.
    EXPECT_NEAR(Mixer(c.parameter), 5500.0f, 1e-3f);
    EXPECT_FLOAT_EQ((player->*c.current)(), 0.25f);
    (player->*c.set)(c.from, true);
  }
}

TEST_F(MusicPlayerTest, ReverbMapsOntoTheMixerRangeAndANewTrackResetsIt) {
  MusicPlayer* player = MakePlayer();
  player->SetMusicTrack(Keep(music_test::MadeClip("a")), true);
  player->SetReverb(1.0f, true);
  EXPECT_FLOAT_EQ(Mixer("reverb"), 2000.0f);
  player->SetReverb(0.0f, false);
  Frames(3);
  // Three frames at 10 per second cover half the way from 1 to 0, and half of the 12000 span above
  // -10000 is -4000.
  EXPECT_NEAR(Mixer("reverb"), -10000.0f + 12000.0f * (1.0f - 3 * 10.0f * kFrame), 1.0f);
  player->SetReverb(0.5f, true);
  EXPECT_FLOAT_EQ(Mixer("reverb"), -4000.0f);
  player->SetMusicTrack(Keep(music_test::MadeClip("b")), true);
  // No frame has run since the track was added, so the reset happens within SetMusicTrack and does
  // not ease.
  EXPECT_FLOAT_EQ(Mixer("reverb"), -10000.0f);
}

TEST_F(MusicPlayerTest, AttachedMarkersFollowThePlayingTrack) {
  MusicPlayer* player = MakePlayer();
  auto markers = AudioMarkerData::New();
  markers->AddMarker(100, 0);
  // A frame plays 48000 / 60 = 800 samples, so ten frames put this marker at sample 8000.
  markers->AddMarker(48000 / 60 * 10, 0);  // about ten frames in
  markers->markers[1].triggered = true;    // left over from an earlier user of the asset
  int calls = 0;
  auto id = markers->OnMarkerTrigger.Add([&] { ++calls; });
  player->SetAudioMarkerData(markers.get());
  EXPECT_FALSE(markers->markers[1].triggered) << "attaching re-arms";
  player->SetMusicTrack(Keep(music_test::MadeClip("beat")), true);
  // Three frames play at most 2400 samples: past the marker at 100, well short of the one at 8000.
  Frames(3);
  EXPECT_EQ(calls, 1);
  // Fifteen frames in all come to about 12000 samples. That passes the second marker but not the
  // end of the 48000-sample clip, so neither marker can fire again after a wrap.
  Frames(12);
  EXPECT_EQ(calls, 2);
  // The callback refers to the local counter and the player holds a plain pointer to the markers.
  // Both are let go here, because the player lives on until the fixture shuts the runtime down,
  // after these locals are gone.
  markers->OnMarkerTrigger.Remove(id);
  player->SetAudioMarkerData(nullptr);
  Frames(2);
}

TEST_F(MusicPlayerTest, TheDoorLoopRisesWithTheOverlayAndFadesAtTheChosenSpeed) {
  struct Case {
    bool fast;
    float fadePerSecond;
  } cases[] = {{false, 0.3f}, {true, 1.3f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fast ? "fast" : "slow");
    MusicPlayer* player = MakePlayer();
    engine::AudioClip* clip = FileClip("loop_hum.wav", true);
    player->doorTransitioningLoop = {clip};
    Frames(1);
    player->StartTransitioningLoop(c.fast);
    EXPECT_TRUE(player->isTransitioningLoopPlaying());
    engine::AudioSource* source = player->transitionLoopSource();
    EXPECT_EQ(source->clip(), clip);
    // The pitch is checked only against its range, as its exact value is not fixed.
    EXPECT_GE(player->transitionLoopPitch(), 0.95f);
    EXPECT_LE(player->transitionLoopPitch(), 1.02f);
    player->SetTransitionAlpha(0.5f);
    Frames(1);
    EXPECT_TRUE(source->isPlaying());
    // Three seconds for the volume to settle at half alpha: 0.9 * 0.5 = 0.45.
    Frames(180);
    EXPECT_NEAR(player->transitioningLoopVolume(), 0.45f, 0.01f) << "0.9 x the overlay alpha";
    player->SetTransitionAlpha(1.0f);
    Frames(240);
    // The window accepts a rise still closing in on 0.9 but no overshoot beyond it.
    EXPECT_GT(player->transitioningLoopVolume(), 0.85f);
    EXPECT_LE(player->transitioningLoopVolume(), 0.9f);
    EXPECT_FLOAT_EQ(source->volume(), player->transitioningLoopVolume());

    player->StopTransitioningLoop();
    const float before = player->transitioningLoopVolume();
    Frames(15);
    // Fifteen frames are 0.25 s, so the slow fade loses 0.075 and the fast one 0.325.
    EXPECT_NEAR(before - player->transitioningLoopVolume(), 15 * kFrame * c.fadePerSecond, 1e-4f);
    // Enough frames for the whole fade from its starting level, for example 0.9 / 0.3 = 3 s or 180
    // frames. The 15 already run are slack for the frame that notices the end.
    Frames(static_cast<int>(std::ceil(before / c.fadePerSecond / kFrame)));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(clip->loadState(), AudioDataLoadState::Unloaded) << "its data is freed";
    EXPECT_FLOAT_EQ(source->volume(), 0.0f);
    // The next case makes its own player on the same runtime, so this one has to go first.
    engine::Object::Destroy(player->gameObject());
    Frames(1);
  }
}

TEST_F(MusicPlayerTest, DoorLoopClipsAreUsedInTurnAndReloadedWhenNeeded) {
  MusicPlayer* player = MakePlayer();
  engine::AudioClip* a = FileClip("loop_hum.wav", true);
  engine::AudioClip* b = FileClip("loop_wind.wav", true);
  player->doorTransitioningLoop = {a, b};
  Frames(1);
  // The third round comes back to the first clip. A finished fade unloads a clip's data, so a has
  // to be loaded again before it can play.
  for (engine::AudioClip* expected : {a, b, a}) {
    player->StartTransitioningLoop(true);
    EXPECT_EQ(player->transitionLoopSource()->clip(), expected);
    player->SetTransitionAlpha(1.0f);
    Frames(30);
    EXPECT_TRUE(player->transitionLoopSource()->isPlaying());
    player->StartTransitioningLoop(false);  // already playing: same clip, new fade choice
    EXPECT_EQ(player->transitionLoopSource()->clip(), expected);
    player->StopTransitioningLoop();
    // The slow choice made last decides the fade: from at most 0.9 at 0.3 per second it needs up
    // to 3 s, and 200 frames give 3.3 s.
    Frames(200);
    EXPECT_FALSE(player->transitionLoopSource()->isPlaying());
  }
}

TEST_F(MusicPlayerTest, NoDoorLoopClipOrAVeryShortOneIsSafe) {
  MusicPlayer* player = MakePlayer();
  int warnings = 0;
  auto sub = engine::Debug::SubscribeMain([&](const engine::LogMessage& m) {
    if (m.type == engine::LogType::Warning) ++warnings;
  });
  Frames(1);
  // Two full rounds with an empty clip list, so that a warning given on every start would be
  // counted twice.
  for (int i = 0; i < 2; ++i) {
    player->StartTransitioningLoop(false);
    Frames(10);
    player->StopTransitioningLoop();
    Frames(10);
  }
  EXPECT_FALSE(player->transitionLoopSource()->isPlaying());
  EXPECT_EQ(warnings, 1) << "said once";
  // The subscriber writes to the local counter, so it must not outlive this test.
  engine::Debug::Unsubscribe(sub);

  engine::AudioClip* blip = Keep(music_test::MadeClip("blip", 2400));  // 0.05 s
  player->doorTransitioningLoop = {blip};
  player->StartTransitioningLoop(false);
  EXPECT_FLOAT_EQ(player->transitionLoopSource()->time(), 0.0f);
  player->SetTransitionAlpha(1.0f);
  // Five frames last 0.083 s, longer than the 0.05 s clip, so still playing means that it wraps.
  Frames(5);
  EXPECT_TRUE(player->transitionLoopSource()->isPlaying());
}
