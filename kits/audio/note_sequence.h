#pragma once
// A named run of note names for the musical props, and the semitone table and pitch rule they
// share.
#include <map>
#include <string>
#include <vector>

#include "engine/scene/asset.h"

namespace zanthe {

class NoteSequence : public engine::Asset {
  ENGINE_OBJECT(NoteSequence, engine::Asset)

 public:
  std::string sequenceName;
  std::vector<std::string> notes;

  template <class V>
  void Visit(V& v) {
    v("sequenceName", sequenceName);
    v("notes", notes);
  }

  // Note name -> semitones above the base note (B2).
  static inline const std::map<std::string, int> noteDictionary{
      {"B2", 0}, {"F#3", 1}, {"A3", 2}, {"C#4", 3}, {"E4", 4}, {"F#4", 5}};

  // The playback-rate factor of a note `note` semitones above the base: 0 -> 1, 12 -> about 2.
  static float GetPitchFromNote(float note);
};

}  // namespace zanthe
