/*
 * Holds two process-wide tables: property names with their integer ids, and the shaders that can
 * be found by name. Lookup goes through the tracked list, which owns nothing; shaders passed to
 * Register are also stored in an owning list. A shader's destructor takes it off the tracked list,
 * so Find doesn't return a freed one.
 */
#include "engine/render/shader.h"

#include <algorithm>
#include <unordered_map>

namespace engine {
namespace {

// The two members mirror each other: names[id] is the name that byName maps to id.
struct PropertyIds {
  std::unordered_map<std::string, int> byName;
  std::vector<std::string> names{""};  // id 0 is never handed out
};

PropertyIds& Ids() {
  static auto* ids = new PropertyIds;
  return *ids;
}

struct ShaderRegistry {
  std::vector<Shader*> tracked;
  std::vector<std::unique_ptr<Shader>> owned;
};

// Never freed: shaders may outlive any other static at exit.
ShaderRegistry& Registry() {
  static auto* registry = new ShaderRegistry;
  return *registry;
}

}  // namespace

Shader::Shader(std::string shaderName, std::vector<ShaderProperty> properties, int renderQueue,
               int passCount)
    : Asset(std::move(shaderName)),
      properties_(std::move(properties)),
      renderQueue_(renderQueue),
      passCount_(std::max(passCount, 0)) {}

Shader::~Shader() { Untrack(this); }

// An unknown id turns into the empty name, which the overload below answers with null.
const ShaderProperty* Shader::FindProperty(int nameId) const {
  return FindProperty(IdToName(nameId));
}

const ShaderProperty* Shader::FindProperty(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (const ShaderProperty& p : properties_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

int Shader::PropertyToID(std::string_view name) {
  PropertyIds& ids = Ids();
  auto it = ids.byName.find(std::string(name));
  if (it != ids.byName.end()) return it->second;
  // The next id is the current list size: names starts with one entry, so the first name gets 1
  // and the second 2.
  const int id = static_cast<int>(ids.names.size());
  ids.names.emplace_back(name);
  ids.byName.emplace(std::string(name), id);
  return id;
}

const std::string& Shader::IdToName(int id) {
  const PropertyIds& ids = Ids();
  if (id <= 0 || static_cast<std::size_t>(id) >= ids.names.size()) return ids.names[0];
  return ids.names[static_cast<std::size_t>(id)];
}

Shader* Shader::Find(std::string_view name) {
  for (Shader* s : Registry().tracked) {
    if (s->name() == name) return s;
  }
  return nullptr;
}

Shader* Shader::Register(std::unique_ptr<Shader> shader) {
  if (!shader) return nullptr;
  // The refused shader is freed on return, so callers must go on with the returned pointer.
  if (Shader* existing = Find(shader->name())) return existing;
  Shader* raw = shader.get();
  Registry().owned.push_back(std::move(shader));
  Track(raw);
  return raw;
}

void Shader::Track(Shader* shader) {
  auto& tracked = Registry().tracked;
  // Duplicates are judged by pointer, not by name; of two tracked shaders with the same name, Find
  // returns the one tracked first.
  if (shader != nullptr && std::find(tracked.begin(), tracked.end(), shader) == tracked.end()) {
    tracked.push_back(shader);
  }
}

void Shader::Untrack(Shader* shader) {
  auto& tracked = Registry().tracked;
  tracked.erase(std::remove(tracked.begin(), tracked.end(), shader), tracked.end());
}

}  // namespace engine
