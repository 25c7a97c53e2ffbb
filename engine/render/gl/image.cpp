/*
 * Reads single pixels from an RGBA image held in memory and writes such an image to a PNG file
 * through libpng. Both functions first check that the buffer is as large as the stated size needs.
 */
#include "engine/render/gl/image.h"

#include <png.h>

#include <algorithm>

namespace engine {

Color32 PixelImage::Pixel(int x, int y) const {
  // A buffer too short for its size reads as clear, as an empty image does, which keeps the index
  // below in range.
  if (empty() || rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) return {0, 0, 0, 0};
  x = std::clamp(x, 0, width - 1), y = std::clamp(y, 0, height - 1);
  // Four bytes a pixel: in an image 4 wide, (1, 2) starts at (2 * 4 + 1) * 4 = 36.
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool WritePng(const std::string& path, const PixelImage& image, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = "cannot write the picture '" + path + "': " + why;
    return false;
  };
  const auto w = static_cast<std::size_t>(image.width), h = static_cast<std::size_t>(image.height);
  if (image.empty() || image.rgba.size() < w * h * 4) return fail("the picture is empty");
  std::vector<std::uint8_t> rgb(w * h * 3);
  for (std::size_t row = 0; row < h; ++row) {
    // Flips the rows: with h = 3, output row 0 comes from source row 2.
    const std::uint8_t* from = image.rgba.data() + (h - 1 - row) * w * 4;
    std::uint8_t* to = rgb.data() + row * w * 3;
    for (std::size_t x = 0; x < w; ++x) std::copy_n(from + x * 4, 3, to + x * 3);
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(w);
  png.height = static_cast<png_uint_32>(h);
  png.format = PNG_FORMAT_RGB;
  const bool ok = png_image_write_to_file(&png, path.c_str(), 0, rgb.data(), static_cast<png_int_32>(w * 3), nullptr) != 0;
  const std::string why = png.message;
  png_image_free(&png);
  return ok ? true : fail(why.empty() ? "unknown libpng error" : why);
}

}  // namespace engine
