// The layered music: which stems sound follows the puzzle's masks one step change at a time,
// stems ramp towards a common level, and no stem of the room plays on after the room is gone.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/scene/asset_database.h"
#include "kits/audio/music_player.h"
#include "tests/rooms/topfloor/topfloor_fixture.h"

using namespace topfloor_tests;

namespace {

constexpr const char* kStems[] = {"melody", "bass", "arpeggio", "pedal_steel", "tovvi", "drums", "drums_fiddly"};
constexpr int kInitial = 34;  // bass and drums, as the room starts

class MusicSequencerTest : public TopFloorFixture {
 protected:
  MusicSequencerTest() {
    std::string list;
    for (const char* stem : kStems) {
      list += std::string(list.empty() ? "" : ", ") + "\"audio/topfloor/instruments/" + stem + ".instrument.json\"";
      // The stems' volumes stay on the assets for the process; every test starts them silent.
      if (auto* instrument = Instrument(stem)) instrument->targetVolume = 0.0f;
    }
    sequencerFields = R"(, "topFloorInstruments": [)" + list +
                      R"(], "corridorInstrument": "audio/topfloor/instruments/drums.instrument.json", "initialInstrumentsPlaying": 34)";
  }

  static TopFloorInstrument* Instrument(const std::string& stem) {
    return engine::AssetDatabase::Load<TopFloorInstrument>("audio/topfloor/instruments/" + stem + ".instrument.json");
  }
  void LoadMusic(const std::string& puzzleFields = "", const std::string& extraSequencer = "") {
    sequencerFields += extraSequencer;
    Load(R"(, "puzzleMusic": "audio/topfloor/placeholder_puzzle.track.json")" + puzzleFields, "",
         R"(, {"id": 9, "name": "Music", "components": [{"type": "MusicPlayer"}]})");
  }
  TopFloorMusicSequencer* Music() const { return Room()->musicSequencer.Get(); }
  void Complete(int step) { Puzzle()->steps[static_cast<std::size_t>(step)]->SetState(TopFloorSequenceState::Completed); }
};

TEST_F(MusicSequencerTest, EachStepChangeSelectsTheNextMaskAndTheEndOfTheListKeepsTheLast) {
  // The placeholder track's six masks, for a puzzle of eight steps: steps 6 and 7, the finish
  // and the ceremony's end find no entry of their own.
  LoadMusic(R"(, "stepCount": 8)");
  EXPECT_EQ(Music()->currentInstrumentsPlaying, kInitial);
  Puzzle()->StartSequence();
  const int expected[] = {35, 39, 47, 63, 127, 34, 34, 34};
  for (int step = 0; step < 8; ++step) {
    EXPECT_EQ(Music()->currentInstrumentsPlaying, expected[step]) << "step " << step;
    Complete(step);
    Frames(1);
  }
  EXPECT_EQ(Music()->currentInstrumentsPlaying, 34) << "the finish";
  Music()->NextPuzzleTrackSequence();  // the ceremony's show ended
  EXPECT_EQ(Music()->currentInstrumentsPlaying, 34);
  Music()->ResetPuzzleTracks();
  EXPECT_EQ(Music()->currentInstrumentsPlaying, kInitial);
}

TEST_F(MusicSequencerTest, AShortPuzzleReachesTheFinishAndTheCeremonysEndMasks) {
  LoadMusic();
  Puzzle()->StartSequence();
  for (int step = 0; step < 3; ++step) {
    Complete(step);
    Frames(1);
  }
  EXPECT_EQ(Music()->currentInstrumentsPlaying, 63) << "entry n after the finish";
  Music()->NextPuzzleTrackSequence();
  EXPECT_EQ(Music()->currentInstrumentsPlaying, 127) << "entry n + 1 when the show ends";
}

TEST_F(MusicSequencerTest, InDebugModeThePuzzleCallsChangeNothing) {
  LoadMusic("", R"(, "inDebugMode": true)");
  Puzzle()->StartSequence();
  Complete(0);
  Frames(1);
  Music()->ResetPuzzleTracks();
  EXPECT_EQ(Music()->currentInstrumentsPlaying, kInitial);
  EXPECT_EQ(Music()->currentPuzzleTrackIndex(), -1);
}

TEST_F(MusicSequencerTest, AStemSwitchedOnReachesFullVolumeInFourTenthsOfASecond) {
  LoadMusic();
  TopFloorInstrument* melody = Instrument("melody");
  ASSERT_NE(melody, nullptr);
  ASSERT_NE(melody->musicLoopRef, nullptr) << "the sequencer gave the stem a track of the music player";
  EXPECT_EQ(melody->targetVolume, 0.0f) << "not in the initial mask";
  Puzzle()->StartSequence();  // mask 35 adds the melody
  Frames(10);
  EXPECT_NEAR(melody->targetVolume, 0.2f, 1e-4f);
  Frames(10);
  EXPECT_NEAR(melody->targetVolume, 0.4f, 1e-4f);
  Frames(10);
  EXPECT_NEAR(melody->targetVolume, 0.4f, 1e-6f) << "held at the common level";
  EXPECT_EQ(melody->musicLoopRef->volume, melody->targetVolume);
  EXPECT_EQ(Instrument("tovvi")->targetVolume, 0.0f) << "a stem outside the mask stays silent";
}

TEST_F(MusicSequencerTest, NoStemOfTheRoomPlaysOnAfterTheRoomIsGoneButTheCorridorStem) {
  LoadMusic();
  Frames(60);
  MusicPlayer* player = MusicPlayer::Instance();
  ASSERT_NE(player, nullptr);
  MusicLoop* bass = Instrument("bass")->musicLoopRef;
  MusicLoop* drums = Instrument("drums")->musicLoopRef;
  ASSERT_NE(bass, nullptr);
  ASSERT_NE(drums, nullptr);
  ASSERT_TRUE(bass->source && bass->source->isPlaying()) << "the bass plays in the room";
  engine::Object::Destroy(Room()->gameObject());
  Frames(2);
  EXPECT_FALSE(bass->source && bass->source->isPlaying());
  EXPECT_FALSE(bass->clip) << "the track is empty again";
  EXPECT_TRUE(drums->clip) << "the corridor's stem is kept";
  EXPECT_EQ(Instrument("bass")->musicLoopRef, nullptr);
}

}  // namespace
