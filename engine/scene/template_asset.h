#pragma once
// A template: one root object with its children and components, kept as its
// description and built afresh by every Instantiate. File: {"type": "Template", "objects":
// [ one object ]}, the object format of scene files (see scene_builder.h).
#include <memory>
#include <string>

#include "engine/platform/json_fwd.h"
#include "engine/scene/asset.h"

namespace engine {

class Template : public Asset {
  ENGINE_OBJECT(Template, Asset)

 public:
  explicit Template(Json document, std::string name = {});
  ~Template() override;

  const Json& document() const;

 private:
  std::unique_ptr<const Json> document_;  // never null
};

}  // namespace engine
