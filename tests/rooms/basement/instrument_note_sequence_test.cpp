// The order in which an instrument's note sequence plays its notes.
#include <gtest/gtest.h>

#include <vector>

#include "rooms/basement/instrument_note_sequence.h"

using namespace zanthe;

namespace {

// The notes played by `plays` calls of a fresh sequence of `count` notes.
std::vector<int> Played(NoteSequenceBehaviour behaviour, int count, int plays) {
  InstrumentNoteSequence sequence;
  sequence.noteSequenceBehaviour = behaviour;
  sequence.noteSequences.resize(static_cast<std::size_t>(count));
  std::vector<int> played;
  for (int i = 0; i < plays; ++i) {
    if (count > 0) played.push_back(sequence._currentNote);
    sequence.Play();
  }
  return played;
}

TEST(InstrumentNoteSequenceTest, PlaysItsNotesInTheOrderOfItsBehaviour) {
  using B = NoteSequenceBehaviour;
  struct Case {
    B behaviour;
    int count;
    int plays;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {B::Linear, 3, 7, {0, 1, 2, 0, 1, 2, 0}},
      {B::PingPong, 3, 9, {0, 1, 2, 1, 0, 1, 2, 1, 0}},  // each end note once per sweep
      {B::PingPong, 2, 5, {0, 1, 0, 1, 0}},
      {B::Linear, 1, 3, {0, 0, 0}},
      {B::PingPong, 1, 3, {0, 0, 0}},
      {B::PingPong, 0, 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.behaviour) << " x" << c.count);
    EXPECT_EQ(Played(c.behaviour, c.count, c.plays), c.expected);
  }
}

TEST(InstrumentNoteSequenceTest, ANoteKeptFromALongerListStartsOverAtTheFirst) {
  InstrumentNoteSequence sequence;
  sequence.noteSequences.resize(4);
  for (int i = 0; i < 3; ++i) sequence.Play();
  ASSERT_EQ(sequence._currentNote, 3);
  sequence.noteSequences.resize(2);
  sequence.Play();  // plays the first note rather than reading past the list
  EXPECT_EQ(sequence._currentNote, 1);
}

}  // namespace
