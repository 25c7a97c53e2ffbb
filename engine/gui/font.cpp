/*
 * Opens font files through FreeType and answers with line metrics, glyph boxes and glyph bitmaps
 * in pixels. Loading reads the file, hands the bytes to a face that owns them, and wraps that face
 * in a font only once it has proved usable. Measuring goes through a cache of unscaled glyph
 * metrics, scaled per request, while rasterizing renders anew on each call. One process-wide lock
 * covers the cache and the face state that loading a glyph overwrites.
 */
#include "engine/gui/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "engine/base/log.h"
#include "engine/platform/files.h"

#ifndef ZANTHE_DEFAULT_FONT
#define ZANTHE_DEFAULT_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace engine {
namespace {

constexpr std::size_t kMaxFontBytes = 64u * 1024u * 1024u;

// One FreeType library for the process. FreeType objects are not safe to share between
// threads, and fonts may load on a worker, so every call into it holds this lock.
std::mutex& FreeTypeLock() {
  // Never deleted, so a font destroyed during program exit can still take the lock.
  static auto* lock = new std::mutex;
  return *lock;
}

FT_Library Library() {
  // Started once, on first use; a failed start stays null and is not tried again.
  static FT_Library library = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return library;
}

// In font units, unscaled: one entry serves every size.
struct UnitGlyph {
  float advance = 0.0f;
  float bearingX = 0.0f;
  float bearingY = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  bool found = false;
};

}  // namespace

struct Font::Face {
  std::vector<std::uint8_t> bytes;  // FreeType reads from these for the face's whole life
  FT_Face face = nullptr;
  float unitsPerEm = 1.0f;
  mutable std::unordered_map<char32_t, UnitGlyph> glyphs;

  ~Face() {
    // This body runs before the members are destroyed, so FreeType lets go of the face while bytes
    // still exists.
    std::lock_guard lock(FreeTypeLock());
    if (face != nullptr) FT_Done_Face(face);
  }

  // Returns a copy, so no reference into the map outlives the lock. A glyph that fails to load is
  // cached too, with zero metrics.
  UnitGlyph Lookup(char32_t codepoint) const {
    std::lock_guard lock(FreeTypeLock());
    auto it = glyphs.find(codepoint);
    if (it != glyphs.end()) return it->second;
    UnitGlyph g;
    const FT_UInt index = FT_Get_Char_Index(face, codepoint);
    // Index 0 is the font's missing-glyph shape; its metrics are still loaded, so an absent
    // character takes up that shape's space.
    g.found = index != 0;
    // Without scaling, the metrics do not depend on the pixel size RasterizeGlyph last set on this
    // face.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) == 0) {
      const FT_Glyph_Metrics& m = face->glyph->metrics;
      g.advance = static_cast<float>(m.horiAdvance);
      g.bearingX = static_cast<float>(m.horiBearingX);
      g.bearingY = static_cast<float>(m.horiBearingY);
      g.width = static_cast<float>(m.width);
      g.height = static_cast<float>(m.height);
    }
    return glyphs.emplace(codepoint, g).first->second;
  }
};

Font::Font(std::unique_ptr<Face> face, std::string name) : Asset(std::move(name)), face_(std::move(face)) {
  const FT_Face f = face_->face;
  familyName_ = f->family_name != nullptr ? f->family_name : "";
}

Font::~Font() = default;

std::unique_ptr<Font> Font::FromBytes(std::vector<std::uint8_t> bytes, std::string name, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<Font> {
    if (error != nullptr) *error = "'" + name + "' " + why;
    return nullptr;
  };
  // Declared outside the locked block: on a failed return the lock is released first, and then
  // ~Face takes it again. The mutex is not recursive, so the other order would deadlock.
  auto face = std::make_unique<Face>();
  face->bytes = std::move(bytes);
  {
    std::lock_guard lock(FreeTypeLock());
    if (Library() == nullptr) return fail("cannot be read: the font library did not start");
    if (face->bytes.empty() ||
        FT_New_Memory_Face(Library(), face->bytes.data(), static_cast<FT_Long>(face->bytes.size()), 0, &face->face) != 0) {
      // Keeps ~Face from closing a face that was never opened.
      face->face = nullptr;
      return fail("is not a font file");
    }
    // Bitmap-only fonts are refused, and so is a zero em size, which later serves as a divisor.
    if (!FT_IS_SCALABLE(face->face) || face->face->units_per_EM == 0) return fail("has no outlines to measure");
    face->unitsPerEm = static_cast<float>(face->face->units_per_EM);
  }
  return std::unique_ptr<Font>(new Font(std::move(face), std::move(name)));
}

std::unique_ptr<Font> Font::Load(const std::string& file, std::string* error) {
  auto bytes = Files::ReadAll(file, kMaxFontBytes);
  if (!bytes) {
    if (error != nullptr) *error = "cannot read the font file '" + file + "'";
    return nullptr;
  }
  // Without a slash, npos + 1 wraps to 0 and the whole path is the name.
  std::string name = file.substr(file.find_last_of('/') + 1);
  return FromBytes(std::move(*bytes), std::move(name), error);
}

Font* Font::Default() {
  static Font* font = [] {
    std::string error;
    Font* f = Load(ZANTHE_DEFAULT_FONT, &error).release();  // kept for the process
    if (f == nullptr) Debug::LogError("The GUI has no default font: " + error);
    return f;
  }();
  return font;
}

Font::LineMetrics Font::GetLineMetrics(int size) const {
  // Sizes below 1 count as 1. With 2048 units per em and size 16 the scale is 1/128, so an
  // ascender of 1920 gives 15 pixels.
  const float scale = static_cast<float>(std::max(size, 1)) / face_->unitsPerEm;
  const FT_Face f = face_->face;
  LineMetrics m;
  m.ascent = static_cast<float>(f->ascender) * scale;
  // FreeType gives depths below the baseline as negative numbers; the sign is turned to make
  // descent positive.
  m.descent = -static_cast<float>(f->descender) * scale;
  m.lineHeight = static_cast<float>(f->height) * scale;
  return m;
}

Font::Bitmap Font::RasterizeGlyph(char32_t codepoint, int size) const {
  std::lock_guard lock(FreeTypeLock());
  Bitmap out;
  const FT_Face f = face_->face;
  if (FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(std::max(size, 1))) != 0) return out;
  if (FT_Load_Glyph(f, FT_Get_Char_Index(f, codepoint), FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) return out;
  const FT_Bitmap& b = f->glyph->bitmap;
  // A glyph without pixels, such as a space, returns the bitmap as constructed.
  if (b.pixel_mode != FT_PIXEL_MODE_GRAY || b.width == 0 || b.rows == 0) return out;
  out.width = static_cast<int>(b.width);
  out.height = static_cast<int>(b.rows);
  out.left = f->glyph->bitmap_left;
  // FreeType measures the top upwards from the baseline; here y runs down.
  out.top = -f->glyph->bitmap_top;
  out.coverage.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
  for (int y = 0; y < out.height; ++y) {
    // Rows lie pitch bytes apart, which can be more than the width, so they are copied one by one
    // into a packed array.
    const unsigned char* row = b.buffer + static_cast<std::ptrdiff_t>(y) * b.pitch;
    std::copy(row, row + out.width, out.coverage.begin() + static_cast<std::ptrdiff_t>(y) * out.width);
  }
  return out;
}

Font::Glyph Font::GetGlyph(char32_t codepoint, int size) const {
  const float scale = static_cast<float>(std::max(size, 1)) / face_->unitsPerEm;
  const UnitGlyph u = face_->Lookup(codepoint);
  Glyph g;
  g.advance = u.advance * scale;
  // The box is relative to the pen position on the baseline, y down: at scale 1/128 a bearingY of
  // 1536 puts its top at -12.
  g.box = Rect(u.bearingX * scale, -u.bearingY * scale, u.width * scale, u.height * scale);
  g.found = u.found;
  return g;
}

}  // namespace engine
