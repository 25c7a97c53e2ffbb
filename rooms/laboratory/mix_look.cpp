/*
 * Looks a mix up through the current laboratory's mixing controller and writes the resulting
 * colour set and texture to a material, which stays untouched when the lab, its controller or the
 * material is absent.
 */
#include "rooms/laboratory/mix_look.h"

#include "engine/math/seeded_random.h"
#include "rooms/laboratory/lab_mixing_controller.h"
#include "rooms/laboratory/laboratory.h"

namespace zanthe {

void ApplyMixLook(engine::Material* material, const LabMix& mix) {
  Laboratory* lab = Laboratory::Current();
  const LabMixingController* mixing = lab != nullptr ? lab->mixingController.Get() : nullptr;
  if (material == nullptr || mixing == nullptr) return;
  const LabMixResult result = mixing->GetLabMixResult(mix);
  engine::SeededRandom rand(mix.id());
  // Both choices share one seeded generator, so swapping these calls could change the look a mix
  // gets.
  const int colorSet = LabMixingController::ChooseColorSet(result.renderingModification, -1, rand);
  bool keep = true;
  engine::Texture* texture = LabMixingController::ChooseTexture(result.renderingModification, mixing->mixingValues.Get(), rand, keep);
  material->SetInt("_ActColorSet", colorSet);
  material->SetTexture("_MainTex", texture);
  material->SetFloat("_MainTexOpacity", texture != nullptr ? 1.0f : 0.0f);
}

}  // namespace zanthe
