#pragma once
// PNG files as textures: once registered, a ".png" asset loads as a Texture2D (bilinear,
// clamped), so resources can name pictures drawn with ordinary tools.
#include <memory>
#include <string>

#include "engine/render/texture.h"

namespace engine {

// Null with the reason in *error when the file is not a readable PNG of at most 4096 x 4096.
std::unique_ptr<Texture2D> LoadPngTexture(const std::string& file, std::string* error);

void RegisterPngTextures();

}  // namespace engine
