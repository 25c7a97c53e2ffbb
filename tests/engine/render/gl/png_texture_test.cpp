/*
 * Writes a four-pixel picture to a temporary folder, loads it back and checks size, pixel order
 * and wrap mode, then feeds the loader input it must refuse. Both tests depend on the loader's
 * contract: a texture on success, or null with the reason in the error string.
 */
#include "engine/render/gl/png_texture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/render/gl/picture.h"
#include "tests/engine/platform/test_support.h"

namespace engine {
namespace {

TEST(PngTextureTest, ThePicturesTopRowIsTheTexturesTopRow) {
  test_support::TempDir dir;
  // Two columns, two rows; the picture keeps its bottom row first: red, green above blue, white.
  Picture picture{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}};
  std::string error;
  ASSERT_TRUE(WritePng(dir / "square.png", picture, &error)) << error;
  // The four pixels have different colours, so a flip along either axis or a swapped channel makes
  // at least one comparison below fail.
  const auto texture = LoadPngTexture(dir / "square.png", &error);
  ASSERT_NE(texture, nullptr) << error;
  EXPECT_EQ(texture->width(), 2);
  EXPECT_EQ(texture->height(), 2);
  EXPECT_EQ(texture->GetPixel32(0, 0), Color32(255, 0, 0, 255));
  EXPECT_EQ(texture->GetPixel32(1, 0), Color32(0, 255, 0, 255));
  EXPECT_EQ(texture->GetPixel32(0, 1), Color32(0, 0, 255, 255));
  EXPECT_EQ(texture->GetPixel32(1, 1), Color32(255, 255, 255, 255));
  EXPECT_EQ(texture->wrapMode(), TextureWrapMode::Clamp);
}

TEST(PngTextureTest, AFileThatIsNotAPngIsRefusedWithTheReason) {
  test_support::TempDir dir;
  std::ofstream(dir / "fake.png") << "not a picture";
  for (const std::string& file : {dir / "fake.png", dir / "missing.png"}) {
    std::string error;
    EXPECT_EQ(LoadPngTexture(file, &error), nullptr) << file;
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with the path.
    EXPECT_EQ(error.rfind("cannot read the picture '" + file + "': ", 0), 0u) << error;
  }
}

}  // namespace
}  // namespace engine
