/*
 * Reads a JSON table that maps shader names to ShaderLook values, the program and render state to
 * draw with, and answers lookups by name. Load reads and parses the file, Parse checks the top
 * level, and ReadLook fills one entry, starting from the defaults ShaderLook::For gives its
 * program. ReadLook and ReadPasses call each other, so a pass is read by the same rules as a whole
 * entry. The first mistake rejects the whole table, and its message gathers the pass, shader and
 * file names on the way out.
 */
#include "engine/render/gl/shader_table.h"

#include <array>

#include "engine/platform/files.h"

namespace engine {
namespace {

// A missing key is fine and leaves out as it was; a value that is not a string, or not a known
// name, fails.
template <class E>
bool ReadEnum(const Json& entry, const char* key, E& out, std::string* why) {
  const Json* v = FindIgnoreCase(entry, key);
  if (v == nullptr) return true;
  const auto parsed = v->is_string() ? EnumFromString<E>(v->get<std::string>()) : std::nullopt;
  if (!parsed) {
    *why = std::string("\"") + key + "\" is not one of the known names";
    return false;
  }
  out = *parsed;
  return true;
}

// Declared ahead because ReadLook and ReadPasses are mutually recursive.
bool ReadPasses(const Json& entry, ShaderLook& look, std::string* why);

bool ReadLook(const Json& entry, ShaderLook& look, std::string* why) {
  if (!entry.is_object()) {
    *why = "an entry must be an object";
    return false;
  }
  GlProgram program = GlProgram::UnlitTexture;
  // Checked separately because ReadEnum accepts a missing key, which would quietly choose
  // UnlitTexture.
  if (FindIgnoreCase(entry, "program") == nullptr) {
    *why = "an entry needs a \"program\"";
    return false;
  }
  if (!ReadEnum(entry, "program", program, why)) return false;
  // Replaces the whole look, so it has to come before the other keys are read. Each of them falls
  // back to the value set here: an Additive entry without "cull" keeps cull off.
  look = ShaderLook::For(program);
  if (!ReadEnum(entry, "blend", look.blend, why) || !ReadEnum(entry, "stencil", look.stencil, why)) return false;
  look.cull = GetOr(entry, "cull", look.cull);
  look.zwrite = GetOr(entry, "zwrite", look.zwrite);
  look.ztest = GetOr(entry, "ztest", look.ztest);
  look.stencilRef = GetOr(entry, "stencilRef", look.stencilRef);
  // The range of an eight-bit stencil buffer.
  if (look.stencilRef < 0 || look.stencilRef > 255) {
    *why = "\"stencilRef\" must be 0 to 255";
    return false;
  }
  look.color = GetOr(entry, "color", look.color);
  look.texture = GetOr(entry, "texture", look.texture);
  look.alpha = GetOr(entry, "alpha", look.alpha);
  look.colorSet = GetOr(entry, "colorSet", look.colorSet);
  look.colorSetTexture = GetOr(entry, "colorSetTexture", look.colorSetTexture);
  look.colorSetColumn = GetOr(entry, "colorSetColumn", look.colorSetColumn);
  if (look.colorSetColumn < 0) {
    *why = "\"colorSetColumn\" must not be negative";
    return false;
  }
  look.bandStart = GetOr(entry, "bandStart", look.bandStart);
  look.bandEnd = GetOr(entry, "bandEnd", look.bandEnd);
  // One end of the band without the other is refused; both or neither may be given.
  if (look.bandStart.empty() != look.bandEnd.empty()) {
    *why = "\"bandStart\" and \"bandEnd\" come together";
    return false;
  }
  look.panner = GetOr(entry, "panner", look.panner);
  return ReadPasses(entry, look, why);
}

bool ReadPasses(const Json& entry, ShaderLook& look, std::string* why) {
  const Json* passes = FindIgnoreCase(entry, "passes");
  if (passes == nullptr) return true;
  if (!passes->is_array()) {
    *why = "\"passes\" must be a list of entries";
    return false;
  }
  for (const Json& p : *passes) {
    // A pass starts from its own program's defaults and inherits nothing from the entry around it.
    ShaderLook pass;
    if (!ReadLook(p, pass, why)) {
      *why = "pass " + std::to_string(look.passes.size()) + ": " + *why;
      return false;
    }
    look.passes.push_back(std::move(pass));
  }
  return true;
}

}  // namespace

// Gives the state a program is drawn with unless a table entry overrides it. Programs without a
// case keep ShaderLook's own member defaults.
ShaderLook ShaderLook::For(GlProgram program) {
  ShaderLook look;
  look.program = program;
  switch (program) {
    case GlProgram::Additive:
      look.blend = GlBlend::Additive;
      look.cull = false;
      break;
    case GlProgram::AlphaBlend:
    case GlProgram::Reveal:
      look.blend = GlBlend::Alpha;
      look.cull = false;
      break;
    // Differs from AlphaBlend in ignoring depth: it neither tests against it nor writes it.
    case GlProgram::ScreenColor:
      look.blend = GlBlend::Alpha;
      look.cull = false;
      look.ztest = false;
      look.zwrite = false;
      break;
    case GlProgram::BlobField:
      look.blend = GlBlend::Opaque;
      look.cull = false;
      look.ztest = false;
      look.zwrite = false;
      break;
    case GlProgram::Slime:
      look.blend = GlBlend::Alpha;
      look.cull = false;
      break;
    case GlProgram::StencilWrite:
      look.stencil = GlStencil::Write;
      look.zwrite = false;
      break;
    case GlProgram::StencilTest:
      look.stencil = GlStencil::Test;
      break;
    default:
      break;
  }
  return look;
}

std::optional<ShaderTable> ShaderTable::Load(const std::string& path, std::string* error) {
  std::string why;
  const auto text = Files::ReadText(path, Files::kDefaultTextLimit, &why);
  if (!text) {
    if (error != nullptr) *error = "cannot read the shader table '" + path + "': " + why;
    return std::nullopt;
  }
  const auto json = ParseJson(*text, &why);
  // When the JSON does not parse, why already holds the parser's reason, and Parse is skipped so
  // it is kept.
  auto table = json ? Parse(*json, &why) : std::nullopt;
  if (!table && error != nullptr) *error = "shader table '" + path + "': " + why;
  return table;
}

std::optional<ShaderTable> ShaderTable::Parse(const Json& json, std::string* error) {
  std::string why;
  auto fail = [&](const std::string& text) -> std::optional<ShaderTable> {
    if (error != nullptr) *error = text;
    return std::nullopt;
  };
  if (!json.is_object() || GetOr<std::string>(json, "type", "") != "ShaderTable") {
    return fail("not a \"ShaderTable\" object");
  }
  ShaderTable table;
  // Without a "default" key, fallback_ keeps its initial value.
  if (const Json* d = FindIgnoreCase(json, "default")) {
    const auto program = d->is_string() ? EnumFromString<GlProgram>(d->get<std::string>()) : std::nullopt;
    if (!program) return fail("\"default\" is not a program name");
    table.fallback_ = ShaderLook::For(*program);
  }
  const Json* shaders = FindIgnoreCase(json, "shaders");
  if (shaders != nullptr && !shaders->is_object()) return fail("\"shaders\" must be an object");
  // A table without shaders is valid; lookups then rest on program names and the fallback.
  if (shaders == nullptr) return table;
  for (const auto& [name, entry] : shaders->items()) {
    ShaderLook look;
    if (!ReadLook(entry, look, &why)) return fail("shader '" + name + "': " + why);
    table.entries_[name] = std::move(look);
  }
  return table;
}

// False means Find would answer with the fallback look.
bool ShaderTable::Knows(std::string_view shaderName) const {
  return entries_.find(shaderName) != entries_.end() || EnumFromString<GlProgram>(shaderName).has_value();
}

// Tries the table's entries, then the program names, then the fallback, so an entry named like a
// program overrides that program's defaults. References to entries and the fallback live as long
// as the table does.
const ShaderLook& ShaderTable::Find(std::string_view shaderName) const {
  if (auto it = entries_.find(shaderName); it != entries_.end()) return it->second;
  // Built once, on the first lookup that misses the entries, and never freed, so references into
  // it stay valid until the process ends.
  static const auto* byProgram = [] {
    auto* looks = new std::map<GlProgram, ShaderLook>;
    for (const auto& e : EnumNames<GlProgram>::Entries()) (*looks)[e.value] = ShaderLook::For(e.value);
    return looks;
  }();
  if (const auto program = EnumFromString<GlProgram>(shaderName)) return byProgram->at(*program);
  return fallback_;
}

}  // namespace engine
