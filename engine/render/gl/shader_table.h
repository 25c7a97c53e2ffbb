#pragma once
// How each authored shader is drawn: one of a few generic programs plus its render state, and
// which material properties feed the program's colour, texture and alpha. Loaded from a data
// table keyed by shader name; properties the program does not read are ignored.
//
// Table file: {"type": "ShaderTable", "default": "UnlitTexture",
//              "shaders": {"Zanthe/Unlit": {"program": "UnlitTexture"}, ...}}
// Entry fields (all optional but "program"): "blend" ("Auto", "Opaque", "Alpha", "Additive"),
// "cull" (bool), "zwrite" (bool), "ztest" (bool), "stencil" ("None", "Write", "Test"),
// "stencilRef" (0..255; a Write with 0 clears), "color" (default "_Color"), "texture" ("_MainTex"),
// "alpha" ("_Alpha"), "colorSet" (an int property naming a row of the texture "colorSetTexture",
// default "_ColorSetTex"; that row's pixel "colorSetColumn", default 0, multiplies the colour),
// "bandStart" and "bandEnd" (two float properties: only the part of the mesh between them is
// drawn, measured along its own y from 0 at y = 0.5 down to 1 at y = -0.5; nothing when start
// lies past end), "panner" (a float property added to the texture's v), "passes" (a list of entries: the looks of passes 0, 1, ... when a material's
// pass is chosen for hand drawing; a pass past the list is drawn with the entry itself).
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/text.h"
#include "engine/platform/json.h"

namespace engine {

enum class GlProgram {
  UnlitColor,
  UnlitTexture,
  VertexColor,
  Lit,
  Additive,
  AlphaBlend,
  ScreenColor,  // a colour over everything the quad covers: no depth test or write
  Reveal,       // the loading icon: "_StartColor", "_Invert" and "_Progress"
  StencilWrite,
  StencilTest,
  BlobField,  // the summed field of "_BlobPositions" (xy, radius² in w) stretched by "_BlobDeforms"
  Slime,      // "_MainTex" read through "_PixelCorrector" and cut at the field's edge
};
ENGINE_ENUM_NAMES(GlProgram, {GlProgram::UnlitColor, "UnlitColor"}, {GlProgram::UnlitTexture, "UnlitTexture"},
                  {GlProgram::VertexColor, "VertexColor"}, {GlProgram::Lit, "Lit"},
                  {GlProgram::Additive, "Additive"}, {GlProgram::AlphaBlend, "AlphaBlend"},
                  {GlProgram::ScreenColor, "ScreenColor"}, {GlProgram::Reveal, "Reveal"},
                  {GlProgram::StencilWrite, "StencilWrite"}, {GlProgram::StencilTest, "StencilTest"},
                  {GlProgram::BlobField, "BlobField"}, {GlProgram::Slime, "Slime"})

// Auto: opaque in the opaque queues, alpha-blended from the transparent queue on.
enum class GlBlend { Auto, Opaque, Alpha, Additive };
ENGINE_ENUM_NAMES(GlBlend, {GlBlend::Auto, "Auto"}, {GlBlend::Opaque, "Opaque"}, {GlBlend::Alpha, "Alpha"},
                  {GlBlend::Additive, "Additive"})

enum class GlStencil { None, Write, Test };
ENGINE_ENUM_NAMES(GlStencil, {GlStencil::None, "None"}, {GlStencil::Write, "Write"}, {GlStencil::Test, "Test"})

struct ShaderLook {
  GlProgram program = GlProgram::UnlitTexture;
  GlBlend blend = GlBlend::Auto;
  bool cull = true;
  bool zwrite = true;  // blended draws never write depth
  bool ztest = true;
  GlStencil stencil = GlStencil::None;
  int stencilRef = 1;
  std::string color = "_Color";
  std::string texture = "_MainTex";
  std::string alpha = "_Alpha";
  std::string colorSet;  // empty: the colour is not looked up in a table
  std::string colorSetTexture = "_ColorSetTex";
  int colorSetColumn = 0;
  std::string bandStart;  // both empty: the whole mesh is drawn
  std::string bandEnd;
  std::string panner;
  std::vector<ShaderLook> passes;

  // The program's own render state.
  static ShaderLook For(GlProgram program);
  // The look of a chosen pass (this one for -1 or a pass past the list).
  const ShaderLook& Pass(int pass) const {
    return pass >= 0 && static_cast<std::size_t>(pass) < passes.size() ? passes[static_cast<std::size_t>(pass)] : *this;
  }
};

class ShaderTable {
 public:
  // The program names alone, default UnlitTexture.
  ShaderTable() = default;

  static std::optional<ShaderTable> Load(const std::string& path, std::string* error);
  static std::optional<ShaderTable> Parse(const Json& json, std::string* error);

  // The shader's entry; else, for a name that is a program's, that program; else the default.
  const ShaderLook& Find(std::string_view shaderName) const;
  // An entry or a program's name: Find gives more than the default.
  bool Knows(std::string_view shaderName) const;
  void Set(std::string shaderName, ShaderLook look) { entries_[std::move(shaderName)] = std::move(look); }

 private:
  std::map<std::string, ShaderLook, std::less<>> entries_;
  ShaderLook fallback_;
};

}  // namespace engine
