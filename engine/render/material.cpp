/*
 * Stores a material's values in one map from property id to variant, so setting an id again
 * replaces its value even when the type differs. Getters look there first, accept the closely
 * related type, and then fall back to the shader's declared default or to an empty result. The
 * queue follows the same pattern, with the material's own choice ahead of the shader's. Choosing a
 * pass also passes the material on to Graphics for hand drawing. Property blocks keep separate
 * maps per type and never consult a shader.
 */
#include "engine/render/material.h"

#include "engine/render/graphics.h"

namespace engine {

Material::Material(Shader* shader, std::string name) : Asset(std::move(name)), shader_(shader) {}

// The Asset base is built from the name alone, and lastPass_ stays -1 because a pass choice is not
// copied. Texture values are handles, so both materials refer to the same textures.
Material::Material(const Material& source)
    : Asset(source.name()),
      shader_(source.shader_),
      values_(source.values_),
      keywords_(source.keywords_),
      renderQueue_(source.renderQueue_) {}

int Material::MainColorId() {
  static const int id = Shader::PropertyToID("_Color");
  return id;
}

int Material::MainTextureId() {
  static const int id = Shader::PropertyToID("_MainTex");
  return id;
}

// Asks the shader, not values_: a value set under an undeclared id is stored and can be read back,
// yet this stays false.
bool Material::HasProperty(int nameId) const {
  const Shader* s = shader();
  return s != nullptr && s->FindProperty(nameId) != nullptr;
}

const Material::Value* Material::FindValue(int nameId) const {
  auto it = values_.find(nameId);
  return it == values_.end() ? nullptr : &it->second;
}

void Material::SetFloat(int nameId, float value) { values_[nameId] = value; }
void Material::SetInt(int nameId, int value) { values_[nameId] = value; }
void Material::SetColor(int nameId, const Color& value) { values_[nameId] = value; }
void Material::SetVector(int nameId, const Vector4& value) { values_[nameId] = value; }
void Material::SetTexture(int nameId, Texture* value) { values_[nameId] = Handle<Texture>(value); }
void Material::SetFloatArray(int nameId, std::vector<float> values) {
  values_[nameId] = std::move(values);
}
void Material::SetVectorArray(int nameId, std::vector<Vector4> values) {
  values_[nameId] = std::move(values);
}

// Floats and ints read each other, as shader uniforms do; colours and vectors likewise.
float Material::GetFloat(int nameId) const {
  if (const Value* v = FindValue(nameId)) {
    if (auto* f = std::get_if<float>(v)) return *f;
    if (auto* i = std::get_if<int>(v)) return static_cast<float>(*i);
  }
  const ShaderProperty* p = shader() ? shader()->FindProperty(nameId) : nullptr;
  return p ? p->defaultFloat : 0.0f;
}

// A stored int returns directly, since a trip through float would lose large values: 16777217
// would come back as 16777216. A stored float is cut toward zero, so 2.9 reads as 2.
int Material::GetInt(int nameId) const {
  if (const Value* v = FindValue(nameId)) {
    if (auto* i = std::get_if<int>(v)) return *i;
  }
  return static_cast<int>(GetFloat(nameId));
}

Vector4 Material::GetVector(int nameId) const {
  if (const Value* v = FindValue(nameId)) {
    if (auto* x = std::get_if<Vector4>(v)) return *x;
    if (auto* c = std::get_if<Color>(v)) return {c->r, c->g, c->b, c->a};
  }
  const ShaderProperty* p = shader() ? shader()->FindProperty(nameId) : nullptr;
  return p ? p->defaultVector : Vector4{};
}

Color Material::GetColor(int nameId) const {
  if (const Value* v = FindValue(nameId)) {
    if (auto* c = std::get_if<Color>(v)) return *c;
  }
  // GetVector covers both a stored vector and the shader's default, mapping x, y, z, w to r, g, b,
  // a.
  const Vector4 x = GetVector(nameId);
  return {x.x, x.y, x.z, x.w};
}

Texture* Material::GetTexture(int nameId) const {
  if (const Value* v = FindValue(nameId)) {
    if (auto* t = std::get_if<Handle<Texture>>(v)) return t->Get();
  }
  return nullptr;
}

std::vector<float> Material::GetFloatArray(int nameId) const {
  if (const Value* v = FindValue(nameId)) {
    if (auto* a = std::get_if<std::vector<float>>(v)) return *a;
  }
  return {};
}

std::vector<Vector4> Material::GetVectorArray(int nameId) const {
  if (const Value* v = FindValue(nameId)) {
    if (auto* a = std::get_if<std::vector<Vector4>>(v)) return *a;
  }
  return {};
}

void Material::DisableKeyword(std::string_view keyword) {
  // Finding first lets the string_view be compared without building a string; erasing directly by
  // such a key needs C++23.
  auto it = keywords_.find(keyword);
  if (it != keywords_.end()) keywords_.erase(it);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return keywords_.find(keyword) != keywords_.end();
}

int Material::renderQueue() const {
  // Any negative value means no explicit queue, while 0 counts as explicit.
  if (renderQueue_ >= 0) return renderQueue_;
  return shader() ? shader()->renderQueue() : RenderQueue::Geometry;
}

bool Material::SetPass(int pass) {
  // Without a shader passCount() is 0, so every index is refused. A refusal leaves both lastPass_
  // and the pass active in Graphics as they were.
  if (pass < 0 || pass >= passCount()) return false;
  lastPass_ = pass;
  Graphics::SetActivePass(this, pass);
  return true;
}

std::vector<int> Material::SetPropertyIds() const {
  std::vector<int> ids;
  ids.reserve(values_.size());
  for (const auto& [id, value] : values_) ids.push_back(id);
  return ids;
}

// An unset name reads as 0, the same as a stored 0; HasValue tells them apart.
float MaterialPropertyBlock::GetFloat(std::string_view name) const {
  auto it = floats_.find(Shader::PropertyToID(name));
  return it == floats_.end() ? 0.0f : it->second;
}

Color MaterialPropertyBlock::GetColor(std::string_view name) const {
  auto it = colors_.find(Shader::PropertyToID(name));
  return it == colors_.end() ? Color::Clear() : it->second;
}

Vector4 MaterialPropertyBlock::GetVector(std::string_view name) const {
  auto it = vectors_.find(Shader::PropertyToID(name));
  return it == vectors_.end() ? Vector4{} : it->second;
}

bool MaterialPropertyBlock::HasValue(std::string_view name) const {
  const int id = Shader::PropertyToID(name);
  return floats_.count(id) || colors_.count(id) || vectors_.count(id);
}

}  // namespace engine
