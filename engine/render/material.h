#pragma once
// A material: a shader plus property values by name or id, keywords and a render queue.
// Values not set read the shader's declared default, else zero / clear / none.
// Materials loaded as assets live for the process; those made at run time belong to the code
// that made them (hold them in a unique_ptr), and renderers only refer to them by handle.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector4.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/scene/asset.h"

namespace engine {

class Material : public Asset {
  ENGINE_OBJECT(Material, Asset)

 public:
  explicit Material(Shader* shader, std::string name = {});
  // A copy of every value, keyword and the queue of `source`; the name gets no suffix.
  explicit Material(const Material& source);

  Shader* shader() const { return shader_.Get(); }
  // Keeps the set values; the queue follows the new shader unless it was set explicitly.
  void SetShader(Shader* shader) { shader_ = shader; }

  // True when the shader declares the property.
  bool HasProperty(int nameId) const;
  bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }

  void SetFloat(int nameId, float value);
  void SetInt(int nameId, int value);
  void SetColor(int nameId, const Color& value);
  void SetVector(int nameId, const Vector4& value);
  void SetTexture(int nameId, Texture* value);
  void SetFloatArray(int nameId, std::vector<float> values);
  void SetVectorArray(int nameId, std::vector<Vector4> values);
  float GetFloat(int nameId) const;
  int GetInt(int nameId) const;
  Color GetColor(int nameId) const;
  Vector4 GetVector(int nameId) const;
  Texture* GetTexture(int nameId) const;
  std::vector<float> GetFloatArray(int nameId) const;
  std::vector<Vector4> GetVectorArray(int nameId) const;

  void SetFloat(std::string_view name, float v) { SetFloat(Shader::PropertyToID(name), v); }
  void SetInt(std::string_view name, int v) { SetInt(Shader::PropertyToID(name), v); }
  void SetColor(std::string_view name, const Color& v) { SetColor(Shader::PropertyToID(name), v); }
  void SetVector(std::string_view name, const Vector4& v) { SetVector(Shader::PropertyToID(name), v); }
  void SetTexture(std::string_view name, Texture* v) { SetTexture(Shader::PropertyToID(name), v); }
  void SetFloatArray(std::string_view name, std::vector<float> v) {
    SetFloatArray(Shader::PropertyToID(name), std::move(v));
  }
  void SetVectorArray(std::string_view name, std::vector<Vector4> v) {
    SetVectorArray(Shader::PropertyToID(name), std::move(v));
  }
  float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
  int GetInt(std::string_view name) const { return GetInt(Shader::PropertyToID(name)); }
  Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
  Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
  Texture* GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }
  std::vector<float> GetFloatArray(std::string_view name) const {
    return GetFloatArray(Shader::PropertyToID(name));
  }
  std::vector<Vector4> GetVectorArray(std::string_view name) const {
    return GetVectorArray(Shader::PropertyToID(name));
  }

  // "_Color" and "_MainTex".
  Color color() const { return GetColor(MainColorId()); }
  void SetColor(const Color& c) { SetColor(MainColorId(), c); }
  Texture* mainTexture() const { return GetTexture(MainTextureId()); }
  void SetMainTexture(Texture* t) { SetTexture(MainTextureId(), t); }

  void EnableKeyword(std::string_view keyword) { keywords_.emplace(keyword); }
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  std::vector<std::string> shaderKeywords() const { return {keywords_.begin(), keywords_.end()}; }

  // The explicit queue, else the shader's (Geometry without a shader). -1 resets to the shader's.
  int renderQueue() const;
  void SetRenderQueue(int queue) { renderQueue_ = queue; }
  int passCount() const { return shader() ? shader()->passCount() : 0; }
  // Chooses this material and pass for hand drawing in a camera's hook (Graphics::DrawMeshNow);
  // the choice is also kept here. False (nothing chosen) for a bad index.
  bool SetPass(int pass);
  int lastPass() const { return lastPass_; }

  // Every explicitly set property id (for copies, views and the renderer).
  std::vector<int> SetPropertyIds() const;

  static int MainColorId();
  static int MainTextureId();

 private:
  using Value = std::variant<float, int, Color, Vector4, Handle<Texture>, std::vector<float>,
                             std::vector<Vector4>>;
  const Value* FindValue(int nameId) const;

  Handle<Shader> shader_;
  std::map<int, Value> values_;
  std::set<std::string, std::less<>> keywords_;
  int renderQueue_ = -1;
  int lastPass_ = -1;
};

// Per-renderer overrides that leave the shared material untouched.
class MaterialPropertyBlock {
 public:
  void SetFloat(std::string_view name, float v) { floats_[Shader::PropertyToID(name)] = v; }
  void SetColor(std::string_view name, const Color& v) { colors_[Shader::PropertyToID(name)] = v; }
  void SetVector(std::string_view name, const Vector4& v) { vectors_[Shader::PropertyToID(name)] = v; }
  float GetFloat(std::string_view name) const;
  Color GetColor(std::string_view name) const;
  Vector4 GetVector(std::string_view name) const;
  bool HasValue(std::string_view name) const;
  bool isEmpty() const { return floats_.empty() && colors_.empty() && vectors_.empty(); }
  void Clear() { floats_.clear(), colors_.clear(), vectors_.clear(); }

 private:
  std::map<int, float> floats_;
  std::map<int, Color> colors_;
  std::map<int, Vector4> vectors_;
};

}  // namespace engine
