/*
 * Loads a PNG file into a Texture2D by way of ReadPng, and registers that loader with the asset
 * database for the ".png" extension.
 */
#include "engine/render/gl/png_texture.h"

#include "engine/render/gl/picture.h"
#include "engine/scene/asset_database.h"

namespace engine {
namespace {

// Bounds the pixel count, not the sides: 8192 x 2048 is also 16,777,216 pixels and passes.
constexpr std::size_t kMaxPixels = 4096u * 4096u;

}  // namespace

std::unique_ptr<Texture2D> LoadPngTexture(const std::string& file, std::string* error) {
  const Picture picture = ReadPng(file, kMaxPixels, error);
  // ReadPng has already written the reason to error.
  if (picture.empty()) return nullptr;
  auto texture = std::make_unique<Texture2D>(picture.width, picture.height);
  std::vector<Color32> pixels(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const std::uint8_t* p = picture.rgba.data() + i * 4;
    pixels[i] = Color32(p[0], p[1], p[2], p[3]);
  }
  texture->SetPixels32(pixels);
  texture->SetWrapMode(TextureWrapMode::Clamp);
  // Comes last, after the pixels and wrap mode are set.
  texture->Apply();
  return texture;
}

void RegisterPngTextures() {
  AssetDatabase::RegisterFileType(".png", [](const std::string& file, AssetLoadContext&, std::string* e) -> std::unique_ptr<Asset> {
    return LoadPngTexture(file, e);
  });
}

}  // namespace engine
