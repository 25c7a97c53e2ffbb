#pragma once
// Draws a frame's GUI draw list over the screen: rects (plain or textured) and text runs, in
// the list's order, alpha blended, in GUI pixels (origin top-left, y down) across the whole
// screen. Glyphs are rasterised once into an atlas texture. Internal to the GL renderer; needs
// its context current.
#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/math/color.h"

namespace engine {

class Font;
class GlResources;
class GuiDrawList;
struct GuiDrawCommand;

class GuiPainter {
 public:
  GuiPainter() = default;
  ~GuiPainter();
  GuiPainter(const GuiPainter&) = delete;
  GuiPainter& operator=(const GuiPainter&) = delete;

  // False with the reason in *error when the program does not build.
  bool Build(std::string* error);
  // Onto the bound framebuffer, whose viewport covers a screen of `width` x `height` GUI pixels.
  void Draw(const GuiDrawList& list, GlResources& resources, int width, int height);

 private:
  struct Vertex {
    float x, y, u, v;
  };
  struct Slot {
    int x = 0, y = 0, width = 0, height = 0, left = 0, top = 0;
  };
  using GlyphKey = std::tuple<std::uint64_t, int, char32_t>;

  void DrawRect(const GuiDrawCommand& command, GlResources& resources);
  void DrawText(const GuiDrawCommand& command);
  // False when the atlas has no room left for it.
  bool Place(const Font& font, std::uint64_t fontId, int size, char32_t codepoint, Slot* slot);
  void ClearAtlas();
  void Submit(const std::vector<Vertex>& vertices, GLuint texture, const Color& color, bool coverage);

  GLuint program_ = 0;
  GLint screen_ = -1, color_ = -1, texture_ = -1, coverage_ = -1;
  GLuint vertexArray_ = 0, vertexBuffer_ = 0;
  GLuint atlas_ = 0;
  int penX_ = 0, penY_ = 0, rowHeight_ = 0;  // where the next glyph goes in the atlas
  std::map<GlyphKey, Slot> glyphs_;
  std::vector<Vertex> vertices_;
};

}  // namespace engine
