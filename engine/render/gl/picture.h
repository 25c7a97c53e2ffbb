#pragma once
// A picture read back from the renderer (rows bottom to top, as GL reads them) and its PNG file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/color.h"

namespace engine {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, the bottom row first

  bool empty() const { return width <= 0 || height <= 0; }
  // Clamped to the picture; clear for an empty one.
  Color32 Pixel(int x, int y) const;
};

// An 8-bit RGB file, top row first as PNG stores it; the alpha channel is dropped (what a
// screen shows). False with the reason in *error when the file cannot be written.
bool WritePng(const std::string& path, const Picture& image, std::string* error);

// A PNG file of any colour type as 8-bit RGBA, turned bottom row first. An empty picture with
// the reason in *error when the file cannot be read, is not a PNG, or is larger than maxPixels.
Picture ReadPng(const std::string& path, std::size_t maxPixels, std::string* error);

}  // namespace engine
