#pragma once
// One visual show of the ceremony: the screen fades to the show's colour on the back quad, the
// sky switches off and the show's effects run until the ceremony ends the eating and pattern
// phases; then the front quad fades in, the sky comes back behind it, the quads swap and the
// colour fades out, and the show is over.
#include <vector>

#include "engine/base/text.h"
#include "engine/math/color.h"
#include "framework/behaviour/master_behaviour.h"
#include "rooms/topfloor/topfloor_end_of_sequence_particles.h"

namespace zanthe {

class TopFloorEndOfSequenceManager;

enum class TopFloorEndOfSequenceType : int { None = 0, Spacial = 1, Phase = 2, Fl3x = 3 };
ENGINE_ENUM_NAMES(TopFloorEndOfSequenceType, {TopFloorEndOfSequenceType::None, "None"},
                  {TopFloorEndOfSequenceType::Spacial, "Spacial"}, {TopFloorEndOfSequenceType::Phase, "Phase"},
                  {TopFloorEndOfSequenceType::Fl3x, "Fl3x"})

class TopFloorEndOfSequence : public MasterBehaviour {
  ENGINE_OBJECT(TopFloorEndOfSequence, MasterBehaviour)

 public:
  enum class State : int { None = 0, Intro = 1, Middle = 2, Outro = 3 };

  TopFloorEndOfSequenceType sequenceType = TopFloorEndOfSequenceType::None;
  engine::Color backgroundColor{0, 0, 0, 1};
  float fadeTime = 4.0f;  // seconds
  std::vector<engine::Handle<TopFloorEndOfSequenceParticles>> particles;

  template <class V>
  void Visit(V& v) {
    v("sequenceType", sequenceType);
    v("backgroundColor", backgroundColor);
    v("fadeTime", fadeTime);
    v("particles", particles);
  }

  void Setup() override;
  void _Tick() override;

  void StartSequence();
  void StopSequence();
  bool HasFullyStopped() const { return _state == State::None; }

  virtual void OnSequenceStart() {}
  virtual void OnSequenceUpdate() {}
  virtual void OnSequenceStop() {}
  virtual void OnIntroStart();
  virtual bool IsStartFinnished();
  virtual void OnMiddleStart();
  virtual void OnOutroStart();
  virtual bool IsOutroFinished();

  State state() const { return _state; }

 private:
  void SwapQuadsOnceFrontIsIn();
  template <class F>
  void ForEachEffect(F&& f) {
    for (const auto& handle : particles) {
      if (TopFloorEndOfSequenceParticles* effect = handle.Get()) f(*effect);
    }
  }

  State _state = State::None;
  bool _frontQuadFadeDone = true;
  engine::Handle<TopFloorEndOfSequenceManager> _manager;
};

}  // namespace zanthe
