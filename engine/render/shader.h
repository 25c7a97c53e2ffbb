#pragma once
// A shader as the logic sees it: a name, its declared properties with defaults, a default render
// queue and a pass count. Nothing is compiled here; the presentation renderer maps names to
// real programs.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector4.h"
#include "engine/scene/asset.h"

namespace engine {

enum class ShaderPropertyType { Float, Int, Color, Vector, Texture, FloatArray, VectorArray };

struct ShaderProperty {
  std::string name;
  ShaderPropertyType type = ShaderPropertyType::Float;
  float defaultFloat = 0.0f;
  Vector4 defaultVector;  // also the default colour (r, g, b, a)
  std::string defaultTexture;  // "white", "black" or ""
};

namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

class Shader : public Asset {
  ENGINE_OBJECT(Shader, Asset)

 public:
  explicit Shader(std::string shaderName, std::vector<ShaderProperty> properties = {},
                  int renderQueue = RenderQueue::Geometry, int passCount = 1);

  int renderQueue() const { return renderQueue_; }
  int passCount() const { return passCount_; }
  const std::vector<ShaderProperty>& properties() const { return properties_; }
  // The declared property, or null.
  const ShaderProperty* FindProperty(int nameId) const;
  const ShaderProperty* FindProperty(std::string_view name) const;

  // A process-wide id per property name; the same name always gives the same id (never 0).
  static int PropertyToID(std::string_view name);
  static const std::string& IdToName(int id);

  // A shader by its name: those loaded from assets and those registered here. Null when unknown.
  static Shader* Find(std::string_view name);
  // Makes a run-time shader findable by name; the registry owns it for the process. A second
  // shader with a known name is refused (returns the existing one).
  static Shader* Register(std::unique_ptr<Shader> shader);
  // Called by the asset loader for shaders it owns; removed again when they are freed.
  static void Track(Shader* shader);
  static void Untrack(Shader* shader);

  ~Shader() override;

 private:
  std::vector<ShaderProperty> properties_;
  int renderQueue_;
  int passCount_;
};

}  // namespace engine
