#pragma once
// Reading and registering data assets (see data_asset.h). Only registration files and loaders
// need this header: it brings the whole JSON field reader.
#include <memory>
#include <string>
#include <type_traits>

#include "engine/scene/asset_database.h"
#include "engine/scene/data_asset.h"
#include "engine/scene/field_reader.h"

namespace engine {

// Reads T's fields from a data-asset document; null with the first error (file and field).
template <class T>
std::unique_ptr<T> ReadDataAsset(const Json& json, AssetLoadContext& context, std::string* error) {
  auto asset = std::make_unique<T>();
  FieldReadContext fields(context.path());
  fields.SetAssetContext(&context);
  fields.SetLocalReferencesAllowed(false);
  ReadFields(json, *asset, fields, {}, {"type"});
  if (fields.failed()) {
    if (error != nullptr) *error = fields.firstError();
    return nullptr;
  }
  return asset;
}

template <class T>
void RegisterDataAsset(std::string typeName) {
  static_assert(std::is_base_of_v<Asset, T>, "data assets derive from engine::Asset");
  AssetDatabase::RegisterJsonType(std::move(typeName),
                                  [](const Json& json, AssetLoadContext& context, std::string* error) -> std::unique_ptr<Asset> {
                                    return ReadDataAsset<T>(json, context, error);
                                  });
}

}  // namespace engine
