/*
 * Owns a template's parsed JSON through a pointer; the destructor is defined here because deleting
 * it needs the complete Json type.
 */
#include "engine/scene/template_asset.h"

#include "engine/platform/json.h"

namespace engine {

Template::Template(Json document, std::string name)
    : Asset(std::move(name)), document_(std::make_unique<const Json>(std::move(document))) {}

Template::~Template() = default;

const Json& Template::document() const { return *document_; }

}  // namespace engine
