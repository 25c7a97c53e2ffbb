#pragma once
// What an Animator reports about the state a layer is in (or moving to).
#include <string>
#include <string_view>

namespace engine {

// Parameter, state and tag names as numbers (FNV-1a, 32 bits): equal names, equal hashes.
int AnimatorStringToHash(std::string_view name);

struct AnimatorStateInfo {
  std::string name;       // short name; empty when there is no such state
  std::string layerName;  // IsName also accepts "layer.state"
  std::string tag;
  int shortNameHash = 0;
  int fullPathHash = 0;
  int tagHash = 0;
  float normalizedTime = 0.0f;  // whole part: completed loops
  float length = 0.0f;          // seconds of one pass
  float speed = 1.0f;
  bool loop = false;

  bool IsName(std::string_view n) const { return !name.empty() && (n == name || n == layerName + "." + name); }
  bool IsTag(std::string_view t) const { return !name.empty() && t == tag; }
};

}  // namespace engine
