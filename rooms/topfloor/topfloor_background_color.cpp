/*
 * Samples the chosen set's gradients once per Update and pushes the colours into whichever
 * materials are assigned, using shader property ids kept from Start.
 */
#include "rooms/topfloor/topfloor_background_color.h"

#include <algorithm>

#include "engine/render/shader.h"

namespace zanthe {

void topFloorBackgroundColor::Start() {
  _ColorID = engine::Shader::PropertyToID("_Color");
  _ColorTopID = engine::Shader::PropertyToID("_ColorTop");
  _ColorBottomID = engine::Shader::PropertyToID("_ColorBottom");
  _ColorHaloID = engine::Shader::PropertyToID("_ColorHalo");
  idsKnown_ = true;
}

void topFloorBackgroundColor::Update() { ApplyColors(); }

void topFloorBackgroundColor::ApplyColors() {
  if (colorSets.empty()) return;
  // ApplyColors is public and may run before Start; the ids would then still be 0.
  if (!idsKnown_) Start();
  const int last = static_cast<int>(colorSets.size()) - 1;
  // With three sets, index 5 reads set 2 and index -1 reads set 0.
  const colorSet& set = colorSets[static_cast<std::size_t>(std::clamp(currentColorSet, 0, last))];
  const float t = timeOfTheDay;
  // Sampled once because the sky, window frame and halo share it.
  const engine::Color bottom = set.skyBottom.Evaluate(t);
  if (engine::Material* m = background.Get()) {
    m->SetColor(_ColorTopID, set.skyTop.Evaluate(t));
    m->SetColor(_ColorBottomID, bottom);
  }
  if (engine::Material* m = nebulae.Get()) m->SetColor(_ColorID, set.nebulae.Evaluate(t));
  if (engine::Material* m = stars.Get()) m->SetColor(_ColorID, set.stars.Evaluate(t));
  if (engine::Material* m = windowFrame.Get()) m->SetColor(_ColorHaloID, bottom);
  if (engine::Material* m = windowHalo.Get()) m->SetColor(_ColorID, bottom);
}

}  // namespace zanthe
