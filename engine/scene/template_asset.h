#pragma once
// A template: one root object with its children and components, kept as its
// description and built afresh by every Instantiate. File: {"type": "Template", "objects":
// [ one object ]}, the object format of scene files (see scene_builder.h).
#include <string>

#include "engine/platform/json.h"
#include "engine/scene/asset.h"

namespace engine {

class Template : public Asset {
  ENGINE_OBJECT(Template, Asset)

 public:
  explicit Template(Json document, std::string name = {})
      : Asset(std::move(name)), document_(std::move(document)) {}

  const Json& document() const { return document_; }

 private:
  Json document_;
};

}  // namespace engine
