#pragma once
// Colour sets read out of a texture: the monster renderer's own table (9 colours a row) and the
// laboratory's table of 64 four-colour sets used for the lights, the flash and the flask.
#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/texture.h"
#include "framework/behaviour/master_behaviour.h"

namespace zanthe {

struct ColorSetInfo {
  struct ColorSet {
    std::vector<engine::Color> colors;
  };

  engine::Handle<engine::Texture2D> colorSetTexture;
  std::vector<ColorSet> colorSets;

  template <class V>
  void Visit(V& v) {
    v("colorSetTexture", colorSetTexture);
  }

  // height x columns sets of width colours; set i, colour j = pixel
  // (i div height) x width + (i mod height) x texture width + j, rows from the bottom.
  void Setup(int width, int height, int columns);
};

class LabMonsterColorSetController : public MasterBehaviour {
  ENGINE_OBJECT(LabMonsterColorSetController, MasterBehaviour)

 public:
  engine::Handle<engine::Texture2D> colorSetTexture;
  std::int32_t colorSetColors = 4;
  std::int32_t colorSetRows = 16;
  std::int32_t colorSetColumns = 4;
  std::int32_t defaultColorSet = 5;
  engine::Color defaultEmptyMixColor;
  engine::Color defaultLiquidMixColor;

  template <class V>
  void Visit(V& v) {
    v("colorSetTexture", colorSetTexture);
    v("colorSetColors", colorSetColors);
    v("colorSetRows", colorSetRows);
    v("colorSetColumns", colorSetColumns);
    v("defaultColorSet", defaultColorSet);
    v("defaultEmptyMixColor", defaultEmptyMixColor);
    v("defaultLiquidMixColor", defaultLiquidMixColor);
  }

  void Setup() override;
  // A negative index means the default set; one past the table clamps to its last set.
  const std::vector<engine::Color>& ColorSetToColors(int colorSet) const;
  std::size_t size() const { return _colorSets.size(); }

 private:
  std::vector<ColorSetInfo::ColorSet> _colorSets;
};

}  // namespace zanthe
