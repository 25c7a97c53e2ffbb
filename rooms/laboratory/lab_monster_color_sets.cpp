/*
 * Cuts a texture into short lists of colours, one list per set, and serves them by index. Both
 * Setup methods clear the old table, then turn a set and colour number into one running pixel
 * number that PixelAt splits into x and y. Sets are stacked upward in a column, and the next
 * column starts to the right. Without a texture the table stays empty.
 */
#include "rooms/laboratory/lab_monster_color_sets.h"

#include <algorithm>

#include "engine/base/log.h"

namespace zanthe {

namespace {

// Pixel p of the texture counted row by row from the bottom; clear outside it.
engine::Color PixelAt(const engine::Texture2D& texture, int p, int rowLength) {
  // A zero row length is refused here, before it is used as a divisor.
  if (p < 0 || rowLength <= 0) return engine::Color(0, 0, 0, 0);
  const int x = p % rowLength;
  const int y = p / rowLength;
  // The row length may differ from the texture's real width, so x needs its own check.
  if (x >= texture.width() || y >= texture.height()) return engine::Color(0, 0, 0, 0);
  return texture.GetPixel(x, y);
}

}  // namespace

void ColorSetInfo::Setup(int width, int height, int columns) {
  colorSets.clear();
  const engine::Texture2D* texture = colorSetTexture.Get();
  if (texture == nullptr) return;
  const int rowLength = texture->width();
  for (int i = 0; i < height * columns; ++i) {
    ColorSet set;
    for (int j = 0; j < width; ++j) {
      // With width 9, height 8 and a texture 18 wide, set 9 starts at 1 x 9 + 1 x 18 = 27, which
      // is x 9, y 1: second column, second row.
      set.colors.push_back(PixelAt(*texture, (i / height) * width + (i % height) * rowLength + j, rowLength));
    }
    colorSets.push_back(std::move(set));
  }
}

void LabMonsterColorSetController::Setup() {
  _colorSets.clear();
  const engine::Texture2D* texture = colorSetTexture.Get();
  if (texture == nullptr) {
    engine::Debug::LogWarning("LabMonsterColorSetController: no colour-set texture");
    return;
  }
  const int rows = colorSetRows;
  const int colors = colorSetColors;
  // The texture's row length is taken to be the number of rows.
  for (int i = 0; i < rows * colorSetColumns; ++i) {
    ColorSetInfo::ColorSet set;
    for (int j = 0; j < colors; ++j) {
      // The middle term takes back the rows climbed in earlier columns and steps right by one set.
      // With 16 rows and 4 colours, set 17 starts at 272 - 252 = 20, which is x 4, y 1.
      set.colors.push_back(PixelAt(*texture, i * rows + (i / rows) * (colors - rows * rows) + j, rows));
    }
    _colorSets.push_back(std::move(set));
  }
}

const std::vector<engine::Color>& LabMonsterColorSetController::ColorSetToColors(int colorSet) const {
  // A static empty list gives the returned reference something lasting to point at.
  static const std::vector<engine::Color> kNone;
  if (_colorSets.empty()) return kNone;
  const int index = colorSet < 0 ? defaultColorSet : colorSet;
  const int last = static_cast<int>(_colorSets.size()) - 1;
  // The default index is clamped as well. The reference points into the table, so it does not
  // survive another Setup.
  return _colorSets[static_cast<std::size_t>(std::clamp(index, 0, last))].colors;
}

}  // namespace zanthe
