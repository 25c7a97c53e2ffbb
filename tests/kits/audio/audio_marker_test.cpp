/*
 * Feeds marker lists with playback positions by hand, with no audio playing, and checks which
 * markers count as passed and how often the trigger event fires. An update compares its position
 * with the one before: moving forward triggers the markers newly passed, moving back re-arms the
 * list first, and an explicit jump marks markers without firing. The later tests cover changes to
 * the handlers during a call, edits to the list, and the note-to-pitch sums.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kits/audio/audio_marker_data.h"
#include "kits/audio/note_sequence.h"

using namespace zanthe;

namespace {

// The type is the sample's parity, so odd samples are of type 1 and even ones of type 0. The
// removal by type further down relies on this.
std::unique_ptr<AudioMarkerData> Markers(std::initializer_list<int> samples) {
  auto data = AudioMarkerData::New();
  for (int s : samples) data->AddMarker(s, s % 2);
  return data;
}

std::vector<int> Triggered(const AudioMarkerData& d) {
  std::vector<int> out;
  for (const auto& m : d.markers) {
    if (m.triggered) out.push_back(m.sample);
  }
  return out;
}

std::vector<int> Samples(const AudioMarkerData& d) {
  std::vector<int> out;
  for (const auto& m : d.markers) out.push_back(m.sample);
  return out;
}

}  // namespace

// A marker triggers once the position is strictly greater than its sample, and one update makes at
// most one call however many markers it passes. The step to 1000 is lower than 90500, so the flags
// are cleared first and 0 and 500 trigger again within that same update.
TEST(AudioMarkerData, UpdatesFireOncePerPassAndReArmWhenPlaybackGoesBack) {
  auto data = Markers({0, 500, 40000, 80000});
  int calls = 0;
  data->OnMarkerTrigger.Add([&] { ++calls; });
  struct Step {
    int position;
    int callsAfter;
    std::vector<int> triggered;
  } steps[] = {
      {0, 0, {}},                          // a marker at 0 waits until playback is past it
      {1, 1, {0}},
      {1, 1, {0}},                         // the same position again fires nothing
      {90000, 2, {0, 500, 40000, 80000}},  // three passed in one frame: one call
      {90500, 2, {0, 500, 40000, 80000}},
      {1000, 3, {0, 500}},                 // the loop wrapped: re-armed, and the early ones fire at once
  };
  for (const Step& s : steps) {
    data->AudioMarkerUpdate(s.position);
    EXPECT_EQ(calls, s.callsAfter) << "at " << s.position;
    EXPECT_EQ(Triggered(*data), s.triggered) << "at " << s.position;
  }
  EXPECT_EQ(data->previousSample(), 1000);
}

TEST(AudioMarkerData, WithoutASubscriberNothingChangesAndPassedMarkersFireOnceOneIsAdded) {
  auto data = Markers({100, 200});
  data->AudioMarkerUpdate(5000);
  EXPECT_TRUE(Triggered(*data).empty());
  // The update leaves the stored position alone too, not just the flags. The second update at 5000
  // therefore still finds both markers unpassed and fires for them.
  EXPECT_EQ(data->previousSample(), 0);
  int calls = 0;
  auto id = data->OnMarkerTrigger.Add([&] { ++calls; });
  data->AudioMarkerUpdate(5000);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Triggered(*data), (std::vector<int>{100, 200}));
  EXPECT_TRUE(data->OnMarkerTrigger.Remove(id));
  // Clears the flags left by the earlier pass; otherwise the last check would see 100 and 200
  // still triggered and could not show that an update without a subscriber does nothing.
  data->ResetTriggers();
  data->AudioMarkerUpdate(6000);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(Triggered(*data).empty());
}

// The jump uses the same strict comparison as an update: at 50000 the marker at 49999 is marked as
// passed, while the one at 50000 stays armed and fires on the next update.
TEST(AudioMarkerData, AJumpMarksOnlyTheMarkersBehindTheNewPosition) {
  auto data = Markers({10000, 49999, 50000, 60000});
  int calls = 0;
  data->OnMarkerTrigger.Add([&] { ++calls; });
  data->SetAudioMarkersToAudioSample(50000);
  EXPECT_EQ(Triggered(*data), (std::vector<int>{10000, 49999}));
  EXPECT_EQ(calls, 0) << "marking fires nothing";
  data->AudioMarkerUpdate(55000);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Triggered(*data), (std::vector<int>{10000, 49999, 50000}));
  data->AudioMarkerUpdate(60001);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(Triggered(*data), (std::vector<int>{10000, 49999, 50000, 60000}));
}

TEST(AudioMarkerData, AJumpBackMarksTheMarkersBehindItAndIsNotTakenForALoop) {
  auto data = Markers({10000, 49999, 60000});
  int calls = 0;
  data->OnMarkerTrigger.Add([&] { ++calls; });
  data->AudioMarkerUpdate(90000);
  ASSERT_EQ(calls, 1);
  // The jump has to clear 60000, mark the two markers below 50000 and move the stored position as
  // well. Were that position still 90000, the update to 50800 would look like a wrap and fire
  // 10000 and 49999 again.
  data->SetAudioMarkersToAudioSample(50000);  // a rewind, e.g. a stem resynced to the song
  data->AudioMarkerUpdate(50800);
  EXPECT_EQ(calls, 1) << "nothing below 50000 fires again";
  EXPECT_EQ(Triggered(*data), (std::vector<int>{10000, 49999}));
  data->AudioMarkerUpdate(60001);
  EXPECT_EQ(calls, 2);
  data->AudioMarkerUpdate(20000);  // a real wrap still re-arms
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(Triggered(*data), (std::vector<int>{10000}));
}

TEST(AudioMarkerData, HandlersMayRemoveThemselvesOrOthersWhileFiring) {
  auto data = Markers({10, 20});
  int first = 0, second = 0;
  // The ids are declared before the handlers because the first handler captures them by reference.
  // They hold their real values by the time the event fires.
  engine::Event<>::Id firstId = 0, secondId = 0;
  firstId = data->OnMarkerTrigger.Add([&] {
    ++first;
    data->OnMarkerTrigger.Remove(firstId);
    data->OnMarkerTrigger.Remove(secondId);  // removed before its turn: not called this pass
  });
  secondId = data->OnMarkerTrigger.Add([&] { ++second; });
  int late = 0;
  // Each firing adds one more late handler. The pass at 15 adds the first, and the pass at 25
  // calls it once and adds another that has yet to run, so late ends at 1 and not 2.
  data->OnMarkerTrigger.Add([&] { data->OnMarkerTrigger.Add([&] { ++late; }); });
  data->AudioMarkerUpdate(15);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(late, 0) << "a handler added while firing waits for the next call";
  data->AudioMarkerUpdate(25);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(late, 1);
}

TEST(AudioMarkerData, EditingKeepsTheRightMarkers) {
  auto data = Markers({99, 100, 150, 200, 201});
  // Both bounds are inclusive: 100 and 200 stay, 99 and 201 go.
  data->TrimMarkers(100, 200);
  EXPECT_EQ(Samples(*data), (std::vector<int>{100, 150, 200}));

  data = Markers({0, 1, 2, 3, 4, 5});
  data->RemoveMarkers({1, 3, 4, 99});  // indexes of the list before any removal
  EXPECT_EQ(Samples(*data), (std::vector<int>{0, 2, 5}));
  // Three markers are left, so 3 is the first index past the end; indexes out of range are
  // ignored.
  for (int bad : {-1, 3, 1000}) data->RemoveMarker(bad);
  EXPECT_EQ(Samples(*data), (std::vector<int>{0, 2, 5}));
  data->RemoveMarker(0);
  EXPECT_EQ(Samples(*data), (std::vector<int>{2, 5}));

  // The last argument is the index. An index past the end appends, as with 9 at 100, while a
  // negative one drops the marker, so 8 does not appear.
  data->InsertMarker(7, 1, 1);
  data->InsertMarker(9, 1, 100);
  data->InsertMarker(8, 1, -1);
  EXPECT_EQ(Samples(*data), (std::vector<int>{2, 7, 5, 9}));
  data->SortMarkersBySample();
  EXPECT_EQ(Samples(*data), (std::vector<int>{2, 5, 7, 9}));
  data->RemoveMarkersOfType(1);  // 5, 7 and 9 are odd, of type 1 here
  EXPECT_EQ(Samples(*data), (std::vector<int>{2}));
}

TEST(AudioMarkerData, MarkersByTypeAreFreshCopiesInListOrder) {
  auto data = AudioMarkerData::New();
  data->AddMarker(300, 2);
  data->AddMarker(100, 1);
  data->AddMarker(200, 2);
  // Set on the original so that the copy's clear flag proves the copies start untriggered.
  data->markers[0].triggered = true;
  auto twos = data->GetMarkersByType(2);
  ASSERT_EQ(twos.size(), 2u);
  EXPECT_EQ(twos[0].sample, 300);
  EXPECT_FALSE(twos[0].triggered);
  EXPECT_EQ(twos[1].sample, 200);
  twos[1].sample = 1;
  EXPECT_EQ(data->markers[2].sample, 200);
  EXPECT_TRUE(data->GetMarkersByType(7).empty());
}

TEST(NoteSequence, PitchRisesBySemitonesAndTheTableNamesTheNotes) {
  struct Case {
    float note, pitch;
  } cases[] = {{0, 1.0f}, {1, 1.05946f}, {12, 2.0f}, {-12, 0.5f}};
  // The pitch doubles every 12 notes, that is 2^(note / 12), so -12 gives 0.5.
  for (const Case& c : cases) EXPECT_NEAR(NoteSequence::GetPitchFromNote(c.note), c.pitch, 1e-4f) << c.note;
  const std::pair<const char*, int> table[] = {{"B2", 0}, {"F#3", 1}, {"A3", 2}, {"C#4", 3}, {"E4", 4}, {"F#4", 5}};
  // The size check catches surplus entries, which the lookups alone would miss.
  EXPECT_EQ(NoteSequence::noteDictionary.size(), std::size(table));
  for (const auto& [name, index] : table) EXPECT_EQ(NoteSequence::noteDictionary.at(name), index) << name;
}
