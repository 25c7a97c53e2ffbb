/*
 * Holds pixels on the CPU as one row-major array and computes sprite boxes from pixel rectangles.
 * Reads go through Index and Wrap, so an outside coordinate still lands on a stored pixel, while
 * writes outside are dropped. The base class raises sizes to at least 1, and the pixel array must
 * always match width() * height().
 */
#include "engine/render/texture.h"

#include <algorithm>

#include "engine/base/log.h"

namespace engine {
namespace {

// Mirror folds over a period of twice the size: with size 4, v = 5 gives m = 5 and pixel 2, and v
// = -1 gives m = 7 and pixel 0. Repeat adds the size to a negative remainder, so -1 reads pixel 3.
int Wrap(int v, int size, TextureWrapMode mode) {
  if (mode == TextureWrapMode::Clamp || mode == TextureWrapMode::MirrorOnce) {
    return std::clamp(v, 0, size - 1);
  }
  if (mode == TextureWrapMode::Mirror) {
    const int period = size * 2;
    int m = v % period;
    if (m < 0) m += period;
    return m < size ? m : period - 1 - m;
  }
  int m = v % size;
  return m < 0 ? m + size : m;
}

}  // namespace

Texture::Texture(std::string name, int width, int height)
    : Asset(std::move(name)), width_(std::max(width, 1)), height_(std::max(height, 1)) {}

void Texture::Resize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

Texture2D::Texture2D(int width, int height, std::string name)
    : Texture(std::move(name), width, height),
      pixels_(static_cast<std::size_t>(this->width()) * static_cast<std::size_t>(this->height()),
              Color32(0, 0, 0, 0)) {}

int Texture2D::Index(int x, int y) const {
  return Wrap(y, height(), wrapMode()) * width() + Wrap(x, width(), wrapMode());
}

Color32 Texture2D::GetPixel32(int x, int y) const {
  return pixels_[static_cast<std::size_t>(Index(x, y))];
}

// floor keeps negative coordinates in the cell to their left. With width 4, u = 1 gives x = 4,
// which Repeat reads as column 0 and Clamp as column 3.
Color Texture2D::GetPixelBilinear(float u, float v) const {
  if (!(u == u) || !(v == v)) return GetPixel(0, 0);  // NaN reads the first pixel
  const auto x = static_cast<int>(std::floor(u * static_cast<float>(width())));
  const auto y = static_cast<int>(std::floor(v * static_cast<float>(height())));
  return GetPixel(x, y);
}

void Texture2D::SetPixel32(int x, int y, const Color32& c) {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return;
  pixels_[static_cast<std::size_t>(y * width() + x)] = c;
}

bool Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
  if (pixels.size() != pixels_.size()) return false;
  pixels_ = pixels;
  return true;
}

void Texture2D::Reinitialize(int width, int height) {
  // Resize comes first because the array is sized from the corrected members, not the raw
  // arguments.
  Resize(width, height);
  pixels_.assign(static_cast<std::size_t>(this->width()) * static_cast<std::size_t>(this->height()),
                 Color32(0, 0, 0, 0));
}

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format, std::string name)
    : Texture(std::move(name), width, height), depth_(depth) {
  // Goes through SetFormat so that a format given at construction gets the same device check as a
  // later change.
  SetFormat(format);
}

void RenderTexture::SetFormat(RenderTextureFormat format) {
  if (!SystemInfo::SupportsRenderTextureFormat(format)) {
    Debug::LogError(std::string("RenderTexture: the device has no render-texture format ") + RenderTextureFormatName(format) +
                    "; Default is used (pick one with SystemInfo.SupportsRenderTextureFormat)");
    format = RenderTextureFormat::Default;
  }
  format_ = format;
}

Sprite::Sprite(Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit, std::string name)
    : Asset(std::move(name)),
      texture_(texture),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 1e-6f ? pixelsPerUnit : 100.0f) {}

Bounds Sprite::bounds() const {
  const Vector2 size = rect_.size() / pixelsPerUnit_;
  // The centre is the offset from the pivot to the rect's middle: a 200 x 100 rect at 100 pixels
  // per unit with pivot (0, 0) has size (2, 1) and centre (1, 0.5).
  const Vector2 center = Vector2(0.5f - pivot_.x, 0.5f - pivot_.y) * size;
  return Bounds(Vector3(center.x, center.y, 0.0f), Vector3(size.x, size.y, 0.0f));
}

}  // namespace engine
