/*
 * Plays the note at a kept index, then moves the index on, wrapping or turning at the ends.
 */
#include "rooms/basement/instrument_note_sequence.h"

#include "kits/audio/audio_manager.h"

namespace zanthe {

void InstrumentNoteSequence::Play() {
  const int count = static_cast<int>(noteSequences.size());
  if (count == 0) return;
  // An edited list may have shrunk under a note kept from before.
  if (_currentNote < 0 || _currentNote >= count) _currentNote = 0;
  AudioManager::PlayEffect(noteSequences[static_cast<std::size_t>(_currentNote)].Get(), 0.0f);
  Step();
}

void InstrumentNoteSequence::Step() {
  const int count = static_cast<int>(noteSequences.size());
  // A single note stays put; the ping-pong step would otherwise take it to -1.
  if (count < 2) return;
  if (noteSequenceBehaviour == NoteSequenceBehaviour::Linear) {
    _currentNote = (_currentNote + 1) % count;
    return;
  }
  // Three notes run 0, 1, 2, 1, 0, 1.
  if (_currentNote >= count - 1) _pingPongBack = true;
  else if (_currentNote <= 0) _pingPongBack = false;
  _currentNote += _pingPongBack ? -1 : 1;
}

}  // namespace zanthe
