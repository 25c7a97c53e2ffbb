#pragma once
// Transform helpers: resets, pose copies, and searches by name or regular expression. Searches
// run depth first, parent before children, children in order; names are the objects' names,
// compared exactly. Objects being destroyed are skipped.
#include <string_view>
#include <vector>

#include "engine/base/regex.h"
#include "engine/object/transform.h"

namespace zanthe {

struct TransformExtensions {
  // Local position zero, scale one, no rotation.
  static void ResetToPivot(engine::Transform& trans);
  static void ParentAndReset(engine::Transform& trans, engine::Transform* parent);
  // World position and world rotation.
  static void CopyTR(engine::Transform& trans, const engine::Transform& transToCopy);

  // trans itself is tested only with includeThisTransform. Null when none matches.
  static engine::Transform* FindRecursively(engine::Transform& trans, std::string_view name,
                                            bool includeThisTransform);
  // A match anywhere in the name. A null expression finds nothing.
  static engine::Transform* FindMatchingInChildren(engine::Transform& trans,
                                                   const engine::Regex* expression);
  static engine::Transform* FindMatchingRecursively(engine::Transform& trans,
                                                    const engine::Regex* expression,
                                                    bool includeThisTransform);
  static std::vector<engine::Transform*> FindAllMatchingRecursively(engine::Transform& trans,
                                                                    const engine::Regex* expression,
                                                                    bool includeThisTransform);
};

}  // namespace zanthe
