// The colour-set tables read out of a texture whose every pixel says where it sits.
#include <gtest/gtest.h>

#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "rooms/laboratory/lab_monster_color_sets.h"

namespace {

// Pixel (x, y) of a w-wide texture carries its index y * w + x in red and green.
std::unique_ptr<engine::Texture2D> IndexedTexture(int w, int h) {
  auto texture = std::make_unique<engine::Texture2D>(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int p = y * w + x;
      texture->SetPixel32(x, y, engine::Color32(static_cast<std::uint8_t>(p % 256), static_cast<std::uint8_t>(p / 256), 0));
    }
  }
  return texture;
}

int IndexOf(const engine::Color& c) {
  const engine::Color32 c32(c);
  return c32.r + 256 * c32.g;
}

TEST(LabMonsterColorSets, RendererTableIsTheFirstNinePixelsOfEachRow) {
  auto texture = IndexedTexture(9, 16);
  zanthe::ColorSetInfo info;
  info.colorSetTexture = texture.get();
  info.Setup(9, 16, 1);
  ASSERT_EQ(info.colorSets.size(), 16u);
  struct Case { int set, colour, pixel; };
  for (const Case& c : {Case{0, 0, 0}, Case{0, 8, 8}, Case{1, 0, 9}, Case{15, 8, 143}}) {
    EXPECT_EQ(IndexOf(info.colorSets[c.set].colors[c.colour]), c.pixel) << "set " << c.set << " colour " << c.colour;
  }
}

TEST(LabMonsterColorSets, LaboratoryTableReadsSixtyFourSetsInColumnBlocks) {
  engine::Runtime runtime;
  auto texture = IndexedTexture(16, 16);
  engine::GameObject* holder = engine::GameObject::Create("Color Sets");
  auto* sets = holder->AddComponent<zanthe::LabMonsterColorSetController>();
  sets->colorSetTexture = texture.get();
  sets->Setup();
  ASSERT_EQ(sets->size(), 64u);
  // Set i lies in row i mod 16 and column block i div 16: pixel (i mod 16) x 16 + (i div 16) x 4 + j.
  struct Case { int set, colour, pixel; };
  for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 16}, Case{16, 0, 4}, Case{17, 3, 23}, Case{63, 3, 255}}) {
    EXPECT_EQ(IndexOf(sets->ColorSetToColors(c.set)[static_cast<std::size_t>(c.colour)]), c.pixel) << "set " << c.set;
  }
  // A negative index is the default set (5); past the table clamps to the last set.
  EXPECT_EQ(IndexOf(sets->ColorSetToColors(-1)[0]), 5 * 16);
  EXPECT_EQ(IndexOf(sets->ColorSetToColors(64)[0]), 15 * 16 + 12);
  engine::Object::Destroy(holder);
  runtime.Shutdown();
}

}  // namespace
