#pragma once
// The project settings file ("project_settings.json" in the assets root):
//   {"type": "ProjectSettings",
//    "buildScenes": [{"name": "Start", "path": "scenes/start.scene.json"}, ...],
//    "layers": ["Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", ...],  (<= 32)
//    "ignoreCollisions3D": [["Shootable", "UI"], ...], "ignoreCollisions2D": [...],
//    "sortingLayers": ["Default", "Background", ...], "tags": ["Player", ...],
//    "executionOrder": {"TypeName": -100, ...}, "fixedTimestep": 0.02,
//    "gravity2D": [0, -9.81], "gravity3D": [0, -9.81, 0],
//    "quality": {"antiAliasing": 0, "vSyncCount": 1, "qualityLevel": 0}}
// Every key is optional. Apply() pushes the values into the engine; the physics modules read
// gravities and collision matrices from Current().
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/platform/json_fwd.h"

namespace engine {

class Runtime;

struct BuildScene {
  std::string name;
  std::string path;

  template <class V>
  void Visit(V& v) {
    v("name", name);
    v("path", path);
  }
};

struct QualityDefaults {
  int antiAliasing = 0;
  int vSyncCount = 1;
  int qualityLevel = 0;

  template <class V>
  void Visit(V& v) {
    v("antiAliasing", antiAliasing);
    v("vSyncCount", vSyncCount);
    v("qualityLevel", qualityLevel);
  }
};

class ProjectSettings {
 public:
  std::vector<BuildScene> buildScenes;
  std::array<std::string, 32> layers{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
  std::vector<std::vector<std::string>> ignoreCollisions3D;
  std::vector<std::vector<std::string>> ignoreCollisions2D;
  std::vector<std::string> sortingLayers{"Default"};
  std::vector<std::string> tags;
  std::map<std::string, int> executionOrder;
  float fixedTimestep = 0.02f;
  Vector2 gravity2D{0.0f, -9.81f};
  Vector3 gravity3D{0.0f, -9.81f, 0.0f};
  QualityDefaults quality;

  template <class V>
  void Visit(V& v) {
    v("buildScenes", buildScenes);
    v("layers", layers);
    v("ignoreCollisions3D", ignoreCollisions3D);
    v("ignoreCollisions2D", ignoreCollisions2D);
    v("sortingLayers", sortingLayers);
    v("tags", tags);
    v("executionOrder", executionOrder);
    v("fixedTimestep", fixedTimestep);
    v("gravity2D", gravity2D);
    v("gravity3D", gravity3D);
    v("quality", quality);
  }

  // Reads and checks a settings document (layer names in the collision lists must exist, the
  // fixed step must be positive, ...). nullopt with one error naming the file and field.
  static std::optional<ProjectSettings> Parse(const Json& document, std::string_view file, std::string* error);
  static std::optional<ProjectSettings> Load(const std::string& fullPath, std::string* error);

  // Makes these the current settings and pushes them into layers, sorting layers, tags, the
  // runtime's execution order, the fixed step and quality.
  void Apply(Runtime& runtime) const;

  static const ProjectSettings& Current();

  // The built-in tags and those the current settings list.
  static bool IsKnownTag(std::string_view tag);
  // The collision matrices: bit b of row a set = layers a and b collide.
  static bool LayersCollide3D(int a, int b);
  static bool LayersCollide2D(int a, int b);
  static std::uint32_t CollisionMask3D(int layer);
  static std::uint32_t CollisionMask2D(int layer);
  // The build index of a scene name, or -1.
  int BuildIndexOf(std::string_view sceneName) const;

 private:
  static std::array<std::uint32_t, 32> AllCollide() {
    std::array<std::uint32_t, 32> m;
    m.fill(~0u);
    return m;
  }
  std::array<std::uint32_t, 32> matrix3D_ = AllCollide();
  std::array<std::uint32_t, 32> matrix2D_ = AllCollide();
};

}  // namespace engine
