/*
 * Turns drags and collisions of the flask into sounds whose pitch follows how full it is. Setup
 * caches the Flask on the same object, and Pitch reads its level afresh for each sound the two
 * handlers play.
 */
#include "rooms/laboratory/mixing_flask.h"

#include "kits/drag/object_dragger.h"
#include "rooms/laboratory/flask.h"
#include "rooms/laboratory/lab_sounds.h"

namespace zanthe {

void MixingFlask::Setup() { _flask = gameObject()->GetComponent<Flask>(); }

float MixingFlask::Pitch() const {
  const SAEffect* tapped = LabEffect(&LabAudioHub::mixFlaskTapped);
  const Flask* flask = _flask.Get();
  const float level = flask != nullptr ? flask->GetNormalizedLiquidLevel() : 0.0f;
  // The curve's value scales the effect's own pitch: 1.2 from the curve and 0.9 from the effect
  // give 1.08.
  return toneCurveToFillAmmount.Evaluate(level) * (tapped != nullptr ? tapped->GetPitch() : 1.0f);
}

void MixingFlask::OnDragEnd(engine::Vector3 /*dragPosition*/, ObjectDragger* objectDragger) {
  const Flask* flask = _flask.Get();
  // A missing flask counts as empty, and an empty one gives the tap sound even after a real drag.
  const bool empty = flask == nullptr || flask->GetNormalizedLiquidLevel() < 1e-5f;
  if ((objectDragger != nullptr && objectDragger->IsTapped()) || empty) {
    PlayLabEffect(&LabAudioHub::mixFlaskTapped, "mixFlaskTapped", AudioManager::kDefaultVolume, Pitch());
  } else {
    PlayLabEffect(&LabAudioHub::mixFlaskWobbelingeffect, "mixFlaskWobbelingeffect", AudioManager::kDefaultVolume, Pitch());
  }
}

void MixingFlask::OnCollisionEnter(const engine::Collision& collision) {
  const SAEffect* tapped = LabEffect(&LabAudioHub::mixFlaskTapped);
  if (tapped == nullptr) return;
  const float volume = velocityToSound.Evaluate(collision.relativeVelocity.Magnitude()) * tapped->GetVolume();
  PlayLabEffect(&LabAudioHub::mixFlaskTapped, "mixFlaskTapped", volume, Pitch());
}

}  // namespace zanthe
