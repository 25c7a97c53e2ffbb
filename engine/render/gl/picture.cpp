/*
 * Moves RGBA pictures between memory and PNG files with libpng's simplified API, and reads single
 * pixels from them. Memory holds the bottom row first and files the top row first, so WritePng and
 * ReadPng both turn the rows over. Failures come back as false or an empty picture, with a message
 * naming the path if the caller passed a string.
 */
#include "engine/render/gl/picture.h"

#include <png.h>

#include <algorithm>

namespace engine {

Color32 Picture::Pixel(int x, int y) const {
  // Tests the buffer as well as the size, since the fields are public and can disagree.
  if (empty() || rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) return {0, 0, 0, 0};
  x = std::clamp(x, 0, width - 1), y = std::clamp(y, 0, height - 1);
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool WritePng(const std::string& path, const Picture& image, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = "cannot write the picture '" + path + "': " + why;
    return false;
  };
  const auto w = static_cast<std::size_t>(image.width), h = static_cast<std::size_t>(image.height);
  if (image.empty() || image.rgba.size() < w * h * 4) return fail("the picture is empty");
  std::vector<std::uint8_t> rgb(w * h * 3);
  for (std::size_t row = 0; row < h; ++row) {
    // Walks the source from its last row: with h = 3, file rows 0, 1, 2 come from picture rows 2,
    // 1, 0.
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

Picture ReadPng(const std::string& path, std::size_t maxPixels, std::string* error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = "cannot read the picture '" + path + "': " + why;
    // An abandoned read still holds libpng's state, so every failure path frees it here.
    png_image_free(&png);
    return Picture{};
  };
  // Reads just the header, so the size can be checked before memory for the pixels is set aside.
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) return fail(png.message);
  const auto w = static_cast<std::size_t>(png.width), h = static_cast<std::size_t>(png.height);
  if (w == 0 || h == 0 || w * h > maxPixels) return fail("it is " + std::to_string(w) + " x " + std::to_string(h) + " pixels");
  // Asking for RGBA makes libpng convert grey, palette and 16-bit files, so four bytes a pixel is
  // right for all of them.
  png.format = PNG_FORMAT_RGBA;
  Picture picture{static_cast<int>(w), static_cast<int>(h), std::vector<std::uint8_t>(w * h * 4)};
  // A negative row stride writes the file's top row last: bottom row first, as a picture keeps it.
  const auto stride = -static_cast<png_int_32>(w * 4);
  if (png_image_finish_read(&png, nullptr, picture.rgba.data(), stride, nullptr) == 0) return fail(png.message);
  png_image_free(&png);
  return picture;
}

}  // namespace engine
