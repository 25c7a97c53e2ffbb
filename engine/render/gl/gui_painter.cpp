/*
 * Turns a GUI draw list into OpenGL triangles, two per rect or glyph. Build makes the program,
 * vertex buffer and glyph atlas, and must succeed before Draw issues anything. Draw sets the
 * shared GL state once, then walks the commands in order, handing text to DrawText and the rest to
 * DrawRect; both fill vertices_ and end in Submit, which relies on the bindings Draw made.
 * DrawText gets atlas slots from Place, which rasterises a glyph when its font, size and codepoint
 * are not yet in glyphs_. That map, the pen position and the atlas texels describe one another and
 * are reset together by ClearAtlas.
 */
#include "engine/render/gl/gui_painter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/gui/draw_list.h"
#include "engine/gui/font.h"
#include "engine/render/gl/gl_programs.h"
#include "engine/render/gl/gl_resources.h"

namespace engine {
namespace {

// Side of the square atlas in texels; at one byte each it takes 1,048,576 bytes.
constexpr int kAtlasSize = 1024;

// Maps GUI pixels to clip space and flips y. On an 800 x 600 screen (0, 0) becomes (-1, 1), (400,
// 300) becomes (0, 0) and (800, 600) becomes (1, -1).
const char* const kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vUv;
void main() {
  vUv = aUv;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Text samples the atlas's coverage as alpha; rects tint their texture.
const char* const kFragment = R"(
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform int uCoverage;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  fragColor = uCoverage == 1 ? vec4(uColor.rgb, uColor.a * t.r) : uColor * t;
}
)";

}  // namespace

// The zero checks keep a painter that was never built from making any GL call.
GuiPainter::~GuiPainter() {
  if (program_ != 0) glDeleteProgram(program_);
  if (vertexBuffer_ != 0) glDeleteBuffers(1, &vertexBuffer_);
  if (vertexArray_ != 0) glDeleteVertexArrays(1, &vertexArray_);
  if (atlas_ != 0) glDeleteTextures(1, &atlas_);
}

bool GuiPainter::Build(std::string* error) {
  // On failure no other GL object has been made, and program_ stays 0, which Draw takes as a
  // reason to do nothing.
  program_ = BuildProgram("", kVertex, kFragment, error);
  if (program_ == 0) return false;
  screen_ = glGetUniformLocation(program_, "uScreen");
  color_ = glGetUniformLocation(program_, "uColor");
  texture_ = glGetUniformLocation(program_, "uTexture");
  coverage_ = glGetUniformLocation(program_, "uCoverage");
  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glBindVertexArray(vertexArray_);
  // glVertexAttribPointer records the buffer bound at the time of the call, so this must come
  // before the pointers are set. A vertex is four floats: stride 16 bytes, position at 0, uv at 8.
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, u)));
  glBindVertexArray(0);
  glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  // The atlas has no mipmaps, and GL's default minifying filter needs them; without this setting
  // the texture would be incomplete. Nearest sampling also keeps neighbouring glyphs from bleeding
  // in.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  ClearAtlas();
  return true;
}

void GuiPainter::Draw(const GuiDrawList& list, GlResources& resources, int width, int height) {
  if (list.empty() || program_ == 0 || width < 1 || height < 1) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  // Alpha has its own factors so the target gathers opacity properly: half-opaque paint over alpha
  // 0 gives 0.5, and a second coat gives 0.5 + 0.5 * 0.5 = 0.75. Using the colour factors would
  // give 0.25 after the first coat.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glUniform2f(screen_, static_cast<float>(width), static_cast<float>(height));
  glUniform1i(texture_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vertexArray_);
  // A vertex array does not remember the GL_ARRAY_BUFFER binding, and Submit uploads to whatever
  // is bound there.
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  for (const GuiDrawCommand& c : list.commands()) {
    if (c.kind == GuiDrawKind::Text) {
      DrawText(c);
    } else {
      DrawRect(c, resources);
    }
  }
  glBindVertexArray(0);
  // Blending is switched off again, but the depth, cull, stencil and scissor tests stay off, so
  // later drawing has to enable what it needs.
  glDisable(GL_BLEND);
}

void GuiPainter::DrawRect(const GuiDrawCommand& c, GlResources& resources) {
  const float x0 = c.rect.x, y0 = c.rect.y, x1 = c.rect.x + c.rect.width, y1 = c.rect.y + c.rect.height;
  // Texture rows run bottom up, so the rect's top edge shows the part's top.
  const float u0 = c.uv.x, u1 = c.uv.x + c.uv.width, vTop = c.uv.y + c.uv.height, vBottom = c.uv.y;
  vertices_ = {{x0, y0, u0, vTop}, {x0, y1, u0, vBottom}, {x1, y1, u1, vBottom},
               {x0, y0, u0, vTop}, {x1, y1, u1, vBottom}, {x1, y0, u1, vTop}};
  // A null texture comes back as white, which leaves the plain colour after the shader's multiply.
  // TextureOf runs before Submit binds, so any binding it changes does no harm.
  Submit(vertices_, resources.TextureOf(c.texture.Get()), c.color, false);
}

void GuiPainter::DrawText(const GuiDrawCommand& c) {
  const Font* font = c.text.font.Get();
  if (font == nullptr) return;
  // Going through 32 bits stops sign extension: an id of -1 becomes 4294967295 in the key.
  const auto fontId = static_cast<std::uint64_t>(static_cast<std::uint32_t>(font->GetInstanceID()));
  // A full atlas starts over once; what is already drawn stays drawn.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // A retry must start empty, because quads gathered before the atlas was cleared hold uvs of
    // slots that no longer exist.
    vertices_.clear();
    bool placed = true;
    for (const PlacedGlyph& g : c.text.glyphs) {
      if (g.rect.width <= 0.0f || g.rect.height <= 0.0f) continue;
      Slot s;
      if (!Place(*font, fontId, c.text.fontSize, g.codepoint, &s)) {
        placed = false;
        break;
      }
      // A slot of width 0 marks a glyph with no pixels, or one too big for the atlas; it counts as
      // placed.
      if (s.width == 0) continue;
      // The origin is rounded to whole pixels so atlas texels are not resampled at fractional
      // positions. With origin.x 10.4, left 1 and width 7, the quad runs from 11 to 18.
      const float x0 = std::round(g.origin.x) + static_cast<float>(s.left);
      const float y0 = std::round(g.origin.y) + static_cast<float>(s.top);
      const float x1 = x0 + static_cast<float>(s.width), y1 = y0 + static_cast<float>(s.height);
      const float k = 1.0f / kAtlasSize;
      const float u0 = static_cast<float>(s.x) * k, u1 = static_cast<float>(s.x + s.width) * k;
      // The smaller v goes with the top edge, the reverse of DrawRect, because glyph rows are
      // uploaded in coverage order rather than bottom up.
      const float v0 = static_cast<float>(s.y) * k, v1 = static_cast<float>(s.y + s.height) * k;
      vertices_.insert(vertices_.end(), {{x0, y0, u0, v0}, {x0, y1, u0, v1}, {x1, y1, u1, v1},
                                         {x0, y0, u0, v0}, {x1, y1, u1, v1}, {x1, y0, u1, v0}});
    }
    if (placed) break;
    ClearAtlas();
  }
  Submit(vertices_, atlas_, c.color, true);
}

// Packs glyphs left to right in rows as high as their tallest glyph. With penX_ 1000, penY_ 50 and
// rowHeight_ 25, a 30 x 20 glyph needs 31 columns and 1031 is past 1024, so it goes to (0, 75);
// then penX_ is 31 and rowHeight_ 21. A false return caches nothing, so the same glyph can be
// tried again after ClearAtlas.
bool GuiPainter::Place(const Font& font, std::uint64_t fontId, int size, char32_t codepoint, Slot* slot) {
  const GlyphKey key{fontId, size, codepoint};
  if (auto it = glyphs_.find(key); it != glyphs_.end()) {
    *slot = it->second;
    return true;
  }
  const Font::Bitmap b = font.RasterizeGlyph(codepoint, size);
  Slot s;
  s.left = b.left;
  s.top = b.top;
  if (b.width > 0) {
    // Such a glyph would not fit even an empty atlas, so returning false would make the caller
    // clear it for nothing. With the one-texel gap the longest side kept is 1023. Caching the
    // empty slot avoids rasterising it again.
    if (b.width + 1 > kAtlasSize || b.height + 1 > kAtlasSize) {
      glyphs_[key] = Slot{};  // too big to keep: drawn as nothing
      *slot = Slot{};
      return true;
    }
    if (penX_ + b.width + 1 > kAtlasSize) {
      penX_ = 0;
      penY_ += rowHeight_;
      rowHeight_ = 0;
    }
    if (penY_ + b.height + 1 > kAtlasSize) return false;
    s.x = penX_;
    s.y = penY_;
    s.width = b.width;
    s.height = b.height;
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // Coverage rows are packed without padding. Under GL's default alignment of 4, a glyph 5 wide
    // would be read as 8 bytes a row and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, s.x, s.y, b.width, b.height, GL_RED, GL_UNSIGNED_BYTE, b.coverage.data());
    penX_ += b.width + 1;
    rowHeight_ = std::max(rowHeight_, b.height + 1);
  }
  glyphs_[key] = s;
  *slot = s;
  return true;
}

// Also gives the texture its storage, so Build must call it before Place can upload into it. GL
// keeps command order, so quads drawn earlier still show the old texels.
void GuiPainter::ClearAtlas() {
  glyphs_.clear();
  penX_ = penY_ = rowHeight_ = 0;
  const std::vector<std::uint8_t> blank(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, blank.data());
}

void GuiPainter::Submit(const std::vector<Vertex>& vertices, GLuint texture, const Color& color, bool coverage) {
  if (vertices.empty()) return;
  // Fresh storage for every batch lets the driver keep the old contents for draws still in flight
  // instead of waiting for them.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STREAM_DRAW);
  glBindTexture(GL_TEXTURE_2D, texture);
  glUniform4f(color_, color.r, color.g, color.b, color.a);
  glUniform1i(coverage_, coverage ? 1 : 0);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
}

}  // namespace engine
