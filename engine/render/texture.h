#pragma once
// Textures as data: sizes and sampling settings, readable pixels for Texture2D, and render
// targets. Rows run bottom to top, as texture coordinates do.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/math/vector2.h"
#include "engine/platform/system_info.h"
#include "engine/scene/asset.h"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp, Mirror, MirrorOnce };

class Texture : public Asset {
  ENGINE_OBJECT(Texture, Asset)

 public:
  int width() const { return width_; }
  int height() const { return height_; }
  FilterMode filterMode() const { return filterMode_; }
  void SetFilterMode(FilterMode mode) { filterMode_ = mode; }
  TextureWrapMode wrapMode() const { return wrapMode_; }
  void SetWrapMode(TextureWrapMode mode) { wrapMode_ = mode; }

 protected:
  Texture(std::string name, int width, int height);
  void Resize(int width, int height);

 private:
  int width_ = 0;
  int height_ = 0;
  FilterMode filterMode_ = FilterMode::Bilinear;
  TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
};

class Texture2D : public Texture {
  ENGINE_OBJECT(Texture2D, Texture)

 public:
  // Sizes below 1 become 1 (so every texture has a pixel to read); all pixels start clear.
  Texture2D(int width, int height, std::string name = {});

  // Coordinates outside the texture are clamped (Clamp) or wrapped (the other modes).
  Color32 GetPixel32(int x, int y) const;
  Color GetPixel(int x, int y) const { return Color(GetPixel32(x, y)); }
  // u, v in 0..1, nearest pixel (point sampling; enough for logic that reads colour tables).
  Color GetPixelBilinear(float u, float v) const;
  // Writes outside the texture are ignored.
  void SetPixel(int x, int y, const Color& c) { SetPixel32(x, y, Color32(c)); }
  void SetPixel32(int x, int y, const Color32& c);
  const std::vector<Color32>& GetPixels32() const { return pixels_; }
  // False (pixels unchanged) when the count is not width * height.
  bool SetPixels32(const std::vector<Color32>& pixels);
  // Uploads to the GPU in a real renderer; headless it only counts.
  void Apply() { ++applyCount_; }
  int applyCount() const { return applyCount_; }
  // Drops the pixels and takes the new size.
  void Reinitialize(int width, int height);

 private:
  int Index(int x, int y) const;
  std::vector<Color32> pixels_;
  int applyCount_ = 0;
};

// A render target. Headless it keeps its description and whether it was "created". Its colour
// format is one the device supports (SystemInfo::SupportsRenderTextureFormat); an unsupported one
// is refused with an error and Default taken instead.
class RenderTexture : public Texture {
  ENGINE_OBJECT(RenderTexture, Texture)

 public:
  RenderTexture(int width, int height, int depth = 24, RenderTextureFormat format = RenderTextureFormat::Default,
                std::string name = {});
  int depth() const { return depth_; }
  RenderTextureFormat format() const { return format_; }
  void SetFormat(RenderTextureFormat format);
  bool IsCreated() const { return created_; }
  bool Create() { return created_ = true; }
  void Release() { created_ = false; }

 private:
  int depth_;
  RenderTextureFormat format_ = RenderTextureFormat::Default;
  bool created_ = false;
};

// A rectangle of a texture drawn as a quad; size in world units = rect size / pixelsPerUnit.
class Sprite : public Asset {
  ENGINE_OBJECT(Sprite, Asset)

 public:
  // pivot in 0..1 of the rect; pixelsPerUnit below a tiny positive value becomes 100.
  Sprite(Texture2D* texture, Rect rect, Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
         std::string name = {});

  Texture2D* texture() const { return texture_.Get(); }
  const Rect& rect() const { return rect_; }
  Vector2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // In the sprite's local space (pivot at the origin, z extent 0).
  Bounds bounds() const;

 private:
  Handle<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_;
};

}  // namespace engine
