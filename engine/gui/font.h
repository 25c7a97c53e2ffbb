#pragma once
// A TrueType or OpenType font, for measuring text now and drawing it in a renderer later.
// Sizes are pixels per em. Measurements come from the font's own outlines and metrics, scaled
// and unhinted: fractional pixels that do not depend on a rasteriser. No kerning is applied.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/geometry.h"
#include "engine/scene/asset.h"

namespace engine {

class Font : public Asset {
  ENGINE_OBJECT(Font, Asset)

 public:
  static constexpr int kDefaultSize = 13;

  ~Font() override;

  // Null with a reason when the file cannot be read or is not a font.
  static std::unique_ptr<Font> Load(const std::string& file, std::string* error);
  static std::unique_ptr<Font> FromBytes(std::vector<std::uint8_t> bytes, std::string name, std::string* error);
  // The GUI's own font (DejaVu Sans), loaded on first use and kept for the process; null, with
  // one error logged, when the system font is missing.
  static Font* Default();

  struct LineMetrics {
    float ascent = 0.0f;      // baseline to the top of the line
    float descent = 0.0f;     // baseline to the bottom of the line (positive)
    float lineHeight = 0.0f;  // baseline to baseline
  };
  struct Glyph {
    float advance = 0.0f;
    // The ink box from the pen position on the baseline, y down; empty for blank glyphs.
    Rect box;
    bool found = false;  // false: the font has no glyph for it and shows its missing-glyph box
  };

  // Sizes below 1 count as 1.
  LineMetrics GetLineMetrics(int size) const;
  Glyph GetGlyph(char32_t codepoint, int size) const;

  // A glyph's coverage for a renderer: a byte a pixel, top row first, unhinted like the
  // measurements. `left` and `top` place it from the pen position on the baseline, y down.
  struct Bitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<std::uint8_t> coverage;
  };
  // Empty for blanks; the missing-glyph box for codepoints the font lacks.
  Bitmap RasterizeGlyph(char32_t codepoint, int size) const;
  const std::string& familyName() const { return familyName_; }

 private:
  struct Face;
  Font(std::unique_ptr<Face> face, std::string name);

  std::unique_ptr<Face> face_;
  std::string familyName_;
};

}  // namespace engine
