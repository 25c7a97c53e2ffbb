/*
 * Raises the semitone ratio to the note's power, so negative notes lower the pitch.
 */
#include "kits/audio/note_sequence.h"

#include <cmath>

namespace zanthe {

float NoteSequence::GetPitchFromNote(float note) { return std::pow(1.05946f, note); }

}  // namespace zanthe
