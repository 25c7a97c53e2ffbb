// A stem as the song sequencer plays it, on the basement's mixer: the values its instruments set
// reach the source and the mixer once, and a start wraps the play head into the clip.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/object/game_object.h"
#include "engine/scene/asset_database.h"
#include "rooms/basement/instrument_track.h"
#include "tests/rooms/basement/elevator_level_fixture.h"

using namespace zanthe;

namespace {

// The track is put together by hand around a track object on the mixer's Bass group. The tests
// call Initialize and FrameUpdate themselves, so they decide exactly when a value is passed on.
class InstrumentTrackTest : public testing_support::LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    std::string error;
    mixer = engine::AssetDatabase::Load<engine::AudioMixer>("audio/placeholder/basement_mixer.json", &error);
    ASSERT_NE(mixer, nullptr) << error;
    trackObject.mixerGroup = mixer->FindGroup("Bass");
    track.trackObject = &trackObject;
  }
  float Param(const char* name) const {
    // An unknown name is reported as a failure but does not stop the test, since a gtest ASSERT
    // cannot be used in a function that returns a value. The -1 then makes the caller's comparison
    // fail too.
    float v = -1.0f;
    EXPECT_TRUE(mixer->GetFloat(name, v)) << name;
    return v;
  }

  engine::AudioMixer* mixer = nullptr;
  InstrumentTrackObject trackObject;
  InstrumentTrack track;
};

TEST_F(InstrumentTrackTest, ChangedValuesReachTheSourceAndTheMixerOnce) {
  track.Initialize(engine::GameObject::Create("sequencer"));
  engine::AudioSource* source = track._source.Get();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(trackObject.audioSource.Get(), source);
  EXPECT_TRUE(source->loop());
  EXPECT_FLOAT_EQ(source->volume(), 0.0f) << "silent until its volume is set";

  trackObject.SetAudioVolume(0.7f);
  trackObject.SetMasterPitch(1.5f);
  trackObject.SetMasterHighpass(0.1f);
  trackObject.SetMasterLowpass(0.5f);
  trackObject.SetFlangeDepth(0.3f);
  trackObject.SetMuffleBass(0.25f);
  // The two pitches go to different places: this one to the source alone, the master pitch of 1.5
  // to the mixer.
  trackObject.SetClipPitch(0.8f);
  track.FrameUpdate();
  EXPECT_FLOAT_EQ(source->volume(), 0.7f);
  EXPECT_FLOAT_EQ(source->pitch(), 0.8f);
  EXPECT_FLOAT_EQ(Param("MasterPitch"), 1.5f);
  // The filter values are shares of 22000 Hz: 0.1 becomes 2200, 0.5 becomes 11000 and 0.25 becomes
  // 5500. Master pitch and flange depth pass through unscaled.
  EXPECT_NEAR(Param("MasterHighpass"), 2200.0f, 0.5f);
  EXPECT_NEAR(Param("MasterLowpassAdvanced"), 11000.0f, 0.5f);
  EXPECT_NEAR(Param("FlangeDepth"), 0.3f, 1e-4f);
  EXPECT_NEAR(Param("MuffleBass"), 5500.0f, 0.5f);

  // Written once: a value set on the mixer meanwhile stays until the stem changes it again.
  ASSERT_TRUE(mixer->SetFloat("MasterPitch", 1.0f));
  // Changed behind the track's back. An update that wrote its stored 0.7 every frame would undo
  // this 0.2.
  source->SetVolume(0.2f);
  track.FrameUpdate();
  EXPECT_FLOAT_EQ(Param("MasterPitch"), 1.0f);
  EXPECT_FLOAT_EQ(source->volume(), 0.2f);
  trackObject.SetMasterPitch(1.25f);
  track.FrameUpdate();
  EXPECT_FLOAT_EQ(Param("MasterPitch"), 1.25f);
}

TEST_F(InstrumentTrackTest, AnEffectChannelGetsNoSourceButStillDrivesTheMixer) {
  // Set before Initialize, which decides by the type whether to make a source.
  trackObject.instrumentType = InstrumentType::Effect;
  track.Initialize(engine::GameObject::Create("sequencer"));
  EXPECT_EQ(track._source.Get(), nullptr);
  trackObject.SetFlangeDepth(0.6f);
  // A changed volume has no source to go to here, and the update must still get through and
  // deliver the flange.
  trackObject.SetAudioVolume(0.5f);
  track.FrameUpdate();
  EXPECT_NEAR(Param("FlangeDepth"), 0.6f, 1e-4f);
  track.PlaySource(3.0f);  // nothing to play
  EXPECT_FALSE(track.SourceIsPlaying());
}

TEST_F(InstrumentTrackTest, AStartWrapsThePlayHeadIntoTheClip) {
  std::string error;
  auto* clip = engine::AssetDatabase::Load<engine::AudioClip>("audio/placeholder/music_bass.ogg", &error);
  ASSERT_NE(clip, nullptr) << error;
  const float length = clip->length();
  // The cases expect 0.25 and 0.5 to lie inside the clip; in a shorter one they would wrap
  // themselves.
  ASSERT_GT(length, 0.5f);
  track.Initialize(engine::GameObject::Create("sequencer"));
  track._source->SetClip(clip);
  struct Case {
    float playHead, expected;
  };
  // Whole lengths are dropped, so three lengths and a half second start at 0.5. A negative play
  // head counts back from the end, where a plain remainder would stay at -0.25.
  const Case cases[] = {{0.25f, 0.25f}, {length + 0.25f, 0.25f}, {3 * length + 0.5f, 0.5f}, {-0.25f, length - 0.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playHead);
    track.PlaySource(c.playHead);
    EXPECT_TRUE(track.SourceIsPlaying());
    EXPECT_NEAR(track._source->time(), c.expected, 1e-3f);
  }
}

}  // namespace
