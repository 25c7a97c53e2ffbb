#pragma once
// The text of an asset file read off the main thread, with its parsed JSON (see
// AssetDatabase::ReadFileText).
#include <optional>
#include <string>

#include "engine/platform/json.h"
#include "engine/scene/asset_database.h"

namespace engine {

struct AssetDatabase::FileText {
  bool found = false;
  std::string text;
  std::optional<Json> json;
  std::string parseError;
};

}  // namespace engine
