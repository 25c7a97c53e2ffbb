#pragma once
// What the mixing flask does when an item enters it: which particle effects play, and the
// colour the table lighting takes.
#include <cstdint>

#include "engine/base/text.h"
#include "engine/math/color.h"

namespace zanthe {

// Bit flags. All is a flag of its own, not the union of the others.
enum class LabFlaskParticleReaction : std::int32_t {
  None = 0,
  Fizz = 1,
  FoamTop = 2,
  FoamSub = 4,
  PuffSmall = 8,
  PuffBig = 16,
  All = 32,
  SuctionTop = 64,
  SuctionBottom = 128,
  Overfill = 256,
  Transform = 512,
};
ENGINE_ENUM_NAMES(LabFlaskParticleReaction, {LabFlaskParticleReaction::None, "None"},
                  {LabFlaskParticleReaction::Fizz, "Fizz"}, {LabFlaskParticleReaction::FoamTop, "FoamTop"},
                  {LabFlaskParticleReaction::FoamSub, "FoamSub"}, {LabFlaskParticleReaction::PuffSmall, "PuffSmall"},
                  {LabFlaskParticleReaction::PuffBig, "PuffBig"}, {LabFlaskParticleReaction::All, "All"},
                  {LabFlaskParticleReaction::SuctionTop, "SuctionTop"},
                  {LabFlaskParticleReaction::SuctionBottom, "SuctionBottom"},
                  {LabFlaskParticleReaction::Overfill, "Overfill"}, {LabFlaskParticleReaction::Transform, "Transform"})

// True when the two flag sets share a flag.
inline bool SharesFlag(LabFlaskParticleReaction a, LabFlaskParticleReaction b) {
  return (static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b)) != 0;
}

struct FlaskEffectReaction {
  LabFlaskParticleReaction flaskParticleReaction = LabFlaskParticleReaction::None;
  engine::Color color = engine::Color::White();

  template <class V>
  void Visit(V& v) {
    v("flaskParticleReaction", flaskParticleReaction);
    v("color", color);
  }
};

}  // namespace zanthe
