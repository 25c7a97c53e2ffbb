// Song bundles with the stems' clips from files: loading and freeing them together, a clip two
// songs share kept through the switch, and switching a song in onto its stems.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/object/game_object.h"
#include "engine/scene/asset_database.h"
#include "kits/audio/audio_marker_data.h"
#include "rooms/basement/track_switcher_bundle.h"
#include "tests/rooms/basement/elevator_level_fixture.h"

using namespace zanthe;
using engine::AudioDataLoadState;

namespace {

// Builds song bundles from stems that share one track, then reads load states and the audio source
// to see what preloading, unloading and switching did. Clip hands out database clips in the
// unloaded state, and Stem wraps a clip in a switcher object that objects_ keeps alive for the
// length of the test. Decoding runs in the background, so a test calls PreloadAll and then
// WaitLoaded before it expects a clip to be Loaded.
class TrackSwitcherBundleTest : public testing_support::LevelFixture {
 protected:
  engine::AudioClip* Clip(const std::string& path) {
    std::string error;
    engine::AudioClip* clip = engine::AssetDatabase::Load<engine::AudioClip>(path, &error);
    EXPECT_NE(clip, nullptr) << error;
    // The database may hand back a clip that is already decoded, so it is unloaded here to give
    // each test a known start.
    if (clip != nullptr) clip->UnloadAudioData();
    return clip;
  }
  TrackSwitcherObject* Stem(engine::AudioClip* clip) {
    // Each object sits behind its own unique_ptr, so the returned pointer stays valid when later
    // stems make the vector grow.
    objects_.push_back(std::make_unique<TrackSwitcherObject>());
    objects_.back()->switchClip = clip;
    objects_.back()->trackObject = &track;
    return objects_.back().get();
  }
  // Polls until the bundle's clips are decoded (the decode runs in the background).
  static bool WaitLoaded(const TrackSwitcherBundle& bundle) {
    // At most 500 waits of 10 ms, about 5 seconds, after which the caller gets false instead of a
    // hang.
    for (int i = 0; i < 500 && !bundle.IsAllLoaded(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return bundle.IsAllLoaded();
  }

  InstrumentTrackObject track;
  std::vector<std::unique_ptr<TrackSwitcherObject>> objects_;
};

TEST_F(TrackSwitcherBundleTest, SwitchingKeepsTheClipsTheNextSongSharesAndFreesTheRest) {
  engine::AudioClip* shared = Clip("audio/placeholder/music_drums.ogg");
  engine::AudioClip* first = Clip("audio/placeholder/music_bass.ogg");
  engine::AudioClip* second = Clip("audio/placeholder/loop_hum.wav");
  ASSERT_TRUE(shared && first && second);
  TrackSwitcherBundle one, two;
  one.trackSwitcherObjects = {Stem(shared), Stem(first)};
  two.trackSwitcherObjects = {Stem(shared), Stem(second)};
  EXPECT_FALSE(one.IsAllLoaded());

  one.PreloadAll();
  ASSERT_TRUE(WaitLoaded(one));
  EXPECT_FALSE(two.IsAllLoaded()) << "the next song's own stem is not loaded yet";
  two.PreloadAll();
  ASSERT_TRUE(WaitLoaded(two));
  // The shared clip is in both bundles through two separate stems, so the clip decides what is
  // kept, not the stem object.
  one.UnloadAllNotUsedBy(two);
  EXPECT_EQ(shared->loadState(), AudioDataLoadState::Loaded);
  EXPECT_EQ(second->loadState(), AudioDataLoadState::Loaded);
  EXPECT_EQ(first->loadState(), AudioDataLoadState::Unloaded);
  two.UnloadAll();
  EXPECT_EQ(shared->loadState(), AudioDataLoadState::Unloaded);
}

TEST_F(TrackSwitcherBundleTest, SwitchingInPutsEachClipOnItsStemsSourceWithItsMarkers) {
  engine::AudioClip* clip = Clip("audio/placeholder/music_bass.ogg");
  ASSERT_NE(clip, nullptr);
  auto* source = engine::GameObject::Create("stem")->AddComponent<engine::AudioSource>();
  track.audioSource = source;
  AudioMarkerData markers;
  TrackSwitcherBundle bundle;
  bundle.trackSwitcherObjects = {Stem(clip)};
  // back() is still the stem made for the clip above, so this must come before the trackless stem
  // is added.
  objects_.back()->audioMarkerData = &markers;
  objects_.push_back(std::make_unique<TrackSwitcherObject>());  // a stem with no track: skipped
  bundle.trackSwitcherObjects.push_back(objects_.back().get());
  bundle.SwitchAll();
  EXPECT_EQ(source->clip(), clip);
  EXPECT_EQ(track.audioMarkerData.Get(), &markers);
}

}  // namespace
