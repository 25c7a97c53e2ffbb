#pragma once
// A run of note effects that an instrument plays one after another: straight through and round
// again, or up and back down, each end note once per sweep.
#include <vector>

#include "engine/base/text.h"
#include "engine/scene/data_asset.h"
#include "kits/audio/sa_effect.h"

namespace zanthe {

enum class NoteSequenceBehaviour : int { Linear = 0, PingPong = 1 };
ENGINE_ENUM_NAMES(NoteSequenceBehaviour, {NoteSequenceBehaviour::Linear, "Linear"},
                  {NoteSequenceBehaviour::PingPong, "PingPong"})

class InstrumentNoteSequence : public engine::DataAsset {
  ENGINE_OBJECT(InstrumentNoteSequence, engine::DataAsset)

 public:
  std::vector<engine::Handle<SAEffect>> noteSequences;
  NoteSequenceBehaviour noteSequenceBehaviour = NoteSequenceBehaviour::Linear;

  template <class V>
  void Visit(V& v) {
    v("noteSequences", noteSequences);
    v("noteSequenceBehaviour", noteSequenceBehaviour);
  }

  // Plays the current note and steps to the next; an empty sequence plays nothing.
  void Play();

  // Kept for the whole run, like the asset.
  int _currentNote = 0;
  bool _pingPongBack = false;

 private:
  void Step();
};

}  // namespace zanthe
