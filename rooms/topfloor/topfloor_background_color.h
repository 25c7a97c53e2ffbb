#pragma once
// The top floor's sky: four gradients of the chosen colour set, read at the time of day and
// written to the sky, nebula, star and window materials every frame. The puzzle objects choose
// the set and move the time.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/gradient.h"
#include "engine/object/behaviour.h"
#include "engine/render/material.h"

namespace zanthe {

class topFloorBackgroundColor : public engine::Behaviour {
  ENGINE_OBJECT(topFloorBackgroundColor, engine::Behaviour)

 public:
  struct colorSet {
    std::string setName;  // for the editor only
    engine::Gradient skyTop;
    engine::Gradient skyBottom;
    engine::Gradient nebulae;
    engine::Gradient stars;

    colorSet() = default;
    colorSet(engine::Gradient top, engine::Gradient bottom, engine::Gradient neb, engine::Gradient star)
        : skyTop(std::move(top)), skyBottom(std::move(bottom)), nebulae(std::move(neb)), stars(std::move(star)) {}

    template <class V>
    void Visit(V& v) {
      v("setName", setName);
      v("skyTop", skyTop);
      v("skyBottom", skyBottom);
      v("nebulae", nebulae);
      v("stars", stars);
    }
  };

  engine::Handle<engine::Material> background;
  engine::Handle<engine::Material> nebulae;
  engine::Handle<engine::Material> stars;
  engine::Handle<engine::Material> windowFrame;
  engine::Handle<engine::Material> windowHalo;
  std::int32_t currentColorSet = 0;
  float timeOfTheDay = 0.0f;
  std::vector<colorSet> colorSets;

  template <class V>
  void Visit(V& v) {
    v("background", background);
    v("nebulae", nebulae);
    v("stars", stars);
    v("windowFrame", windowFrame);
    v("windowHalo", windowHalo);
    v("currentColorSet", currentColorSet);
    v("timeOfTheDay", timeOfTheDay);
    v("colorSets", colorSets);
  }

  // Writes the six colours now; a set index outside the list reads as the nearest set, and
  // without sets nothing is written.
  void ApplyColors();

 protected:
  void Start() override;
  void Update() override;

 private:
  int _ColorID = 0;
  int _ColorTopID = 0;
  int _ColorBottomID = 0;
  int _ColorHaloID = 0;
  bool idsKnown_ = false;
};

}  // namespace zanthe
