/*
 * Turns a settings document into a checked value and installs it in the engine. Load reads and
 * parses the file, then hands the JSON to Parse, which fills the public fields, validates them and
 * derives the two collision matrices from the layer names. None of this touches the current
 * settings until Apply replaces them and pushes the values out. The static queries read that
 * current copy, so before the first Apply they answer from the defaults.
 */
#include "engine/scene/project_settings.h"

#include <algorithm>
#include <cmath>

#include "engine/base/time.h"
#include "engine/loop/runtime.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics3d/physics.h"
#include "engine/physics3d/physics_world3d.h"
#include "engine/platform/files.h"
#include "engine/platform/quality_settings.h"
#include "engine/render/sorting_layer.h"
#include "engine/scene/field_reader.h"
#include "engine/scene/layer_mask.h"

namespace engine {

namespace {

constexpr std::string_view kBuiltinTags[] = {"Untagged", "Respawn", "Finish", "EditorOnly",
                                             "MainCamera", "Player", "GameController"};

// Created on first use with the default field values and not deleted, so a reference from
// Current() stays valid; Apply assigns into this same object.
ProjectSettings& CurrentSettings() {
  static auto* settings = new ProjectSettings;
  return *settings;
}

// Searches the table being parsed, not LayerMask, which keeps the previous names until Apply. An
// empty name gives -1; otherwise it would match the first unnamed slot.
int LayerIn(const std::array<std::string, 32>& layers, const std::string& name) {
  for (int i = 0; i < 32; ++i) {
    if (!name.empty() && layers[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

// Every pair collides except those listed.
bool BuildMatrix(const std::vector<std::vector<std::string>>& ignored, const std::array<std::string, 32>& layers,
                 std::array<std::uint32_t, 32>& matrix, std::string_view field, FieldReadContext& ctx) {
  matrix.fill(~0u);
  for (std::size_t i = 0; i < ignored.size(); ++i) {
    const std::string where = std::string(field) + "[" + std::to_string(i) + "]";
    if (ignored[i].size() != 2) {
      ctx.Fail({}, where, "expected a pair of layer names");
      return false;
    }
    const int a = LayerIn(layers, ignored[i][0]), b = LayerIn(layers, ignored[i][1]);
    if (a < 0 || b < 0) {
      ctx.Fail({}, where, "unknown layer \"" + (a < 0 ? ignored[i][0] : ignored[i][1]) + "\"");
      return false;
    }
    // Both rows are cleared to keep the matrix symmetric: ignoring layers 4 and 5 clears bit 5 of
    // row 4 and bit 4 of row 5. A layer paired with itself loses its own diagonal bit.
    matrix[static_cast<std::size_t>(a)] &= ~(1u << b);
    matrix[static_cast<std::size_t>(b)] &= ~(1u << a);
  }
  return true;
}

// The range check comes first because a shift by a negative count or by 32 is undefined; such
// layers collide with nothing.
bool Collide(const std::array<std::uint32_t, 32>& m, int a, int b) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (m[static_cast<std::size_t>(a)] >> b & 1u) != 0;
}

}  // namespace

std::optional<ProjectSettings> ProjectSettings::Parse(const Json& document, std::string_view file,
                                                      std::string* error) {
  ProjectSettings s;
  // A listed table replaces the defaults whole; unlisted layers are unnamed.
  if (document.is_object() && document.contains("layers")) s.layers.fill({});
  FieldReadContext ctx{std::string(file)};
  ctx.SetLocalReferencesAllowed(false);
  ReadFields(document, s, ctx, {}, {"type"});
  // NaN already fails the comparison, but infinity passes it, hence the separate finite test.
  if (!ctx.failed() && !(s.fixedTimestep > 0.0f && std::isfinite(s.fixedTimestep))) {
    ctx.Fail({}, "fixedTimestep", "must be a positive number of seconds");
  }
  // Unnamed slots may repeat. Other names must be unique because lookups return the first match,
  // so a second layer of the same name could not be reached by it.
  for (std::size_t i = 0; i < 32 && !ctx.failed(); ++i) {
    for (std::size_t k = 0; k < i; ++k) {
      if (!s.layers[i].empty() && s.layers[k] == s.layers[i]) {
        ctx.Fail({}, "layers[" + std::to_string(i) + "]", "the layer name is listed twice");
      }
    }
  }
  for (std::size_t i = 0; i < s.buildScenes.size() && !ctx.failed(); ++i) {
    const std::string where = "buildScenes[" + std::to_string(i) + "]";
    if (s.buildScenes[i].name.empty() || s.buildScenes[i].path.empty()) {
      ctx.Fail({}, where, "a build scene needs a name and a path");
    }
    for (std::size_t k = 0; k < i; ++k) {
      if (s.buildScenes[k].name == s.buildScenes[i].name) ctx.Fail({}, where, "the scene name is listed twice");
    }
  }
  // Runs after the checks because rows are chosen by layer name. The results can be ignored: a
  // failure is recorded in ctx, and the half-filled matrix is dropped together with s.
  if (!ctx.failed()) {
    BuildMatrix(s.ignoreCollisions3D, s.layers, s.matrix3D_, "ignoreCollisions3D", ctx);
    BuildMatrix(s.ignoreCollisions2D, s.layers, s.matrix2D_, "ignoreCollisions2D", ctx);
  }
  if (ctx.failed()) {
    if (error) *error = ctx.firstError();
    return std::nullopt;
  }
  return s;
}

std::optional<ProjectSettings> ProjectSettings::Load(const std::string& fullPath, std::string* error) {
  auto text = Files::ReadText(fullPath);
  if (!text) {
    if (error) *error = fullPath + ": not found";
    return std::nullopt;
  }
  std::string parseError;
  auto json = ParseJson(*text, &parseError);
  if (!json) {
    if (error) *error = fullPath + ": " + ShortJsonError(parseError);
    return std::nullopt;
  }
  return Parse(*json, fullPath, error);
}

void ProjectSettings::Apply(Runtime& runtime) const {
  // Must come first: the static CollisionMask2D and CollisionMask3D calls in the loop below read
  // the current settings, so assigning later would push the previous matrices into the
  // simulations.
  CurrentSettings() = *this;
  LayerMask::SetLayerNames(layers);
  SortingLayer::SetLayers(sortingLayers);
  for (const auto& [type, order] : executionOrder) runtime.SetExecutionOrder(type, order);
  Time::SetFixedDeltaTime(fixedTimestep);
  Physics::SetGravity(gravity3D);
  Physics2D::SetGravity(gravity2D);
  // The layer matrices reach the simulations, not only the queries.
  for (int layer = 0; layer < 32; ++layer) {
    Physics2D::SetLayerCollisionMask(layer, static_cast<int>(CollisionMask2D(layer)));
    PhysicsWorld3D::SetLayerCollisionMask(layer, static_cast<int>(CollisionMask3D(layer)));
  }
  QualitySettings::SetAntiAliasing(quality.antiAliasing);
  QualitySettings::SetVSyncCount(quality.vSyncCount);
  QualitySettings::SetQualityLevel(quality.qualityLevel);
}

const ProjectSettings& ProjectSettings::Current() { return CurrentSettings(); }

bool ProjectSettings::IsKnownTag(std::string_view tag) {
  if (std::find(std::begin(kBuiltinTags), std::end(kBuiltinTags), tag) != std::end(kBuiltinTags)) return true;
  const auto& tags = CurrentSettings().tags;
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

bool ProjectSettings::LayersCollide3D(int a, int b) { return Collide(CurrentSettings().matrix3D_, a, b); }
bool ProjectSettings::LayersCollide2D(int a, int b) { return Collide(CurrentSettings().matrix2D_, a, b); }

// Returns the whole row of the matrix. A layer outside 0..31 gives 0, which agrees with
// LayersCollide3D answering false for it.
std::uint32_t ProjectSettings::CollisionMask3D(int layer) {
  return layer < 0 || layer > 31 ? 0u : CurrentSettings().matrix3D_[static_cast<std::size_t>(layer)];
}

std::uint32_t ProjectSettings::CollisionMask2D(int layer) {
  return layer < 0 || layer > 31 ? 0u : CurrentSettings().matrix2D_[static_cast<std::size_t>(layer)];
}

// The index is the position in buildScenes. Parse refuses repeated scene names, so in parsed
// settings the first match is the sole one.
int ProjectSettings::BuildIndexOf(std::string_view sceneName) const {
  for (std::size_t i = 0; i < buildScenes.size(); ++i) {
    if (buildScenes[i].name == sceneName) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace engine
