#pragma once
// Plain data assets: a class derived from DataAsset (or any Asset) with a Visit template,
// read from a JSON file whose "type" is its registered name and whose other members are its
// fields. Loaded once per process; Awake runs once, right after the first load; fields keep
// their run-time values for the whole process.
//   class LevelData : public engine::DataAsset {
//     ENGINE_OBJECT(LevelData, engine::DataAsset)
//    public:
//     template <class V> void Visit(V& v) { v("levelName", levelName); }
//     std::string levelName;
//   };
//   engine::RegisterDataAsset<LevelData>("LevelData");
#include <memory>
#include <string>

#include "engine/scene/asset_database.h"
#include "engine/scene/field_reader.h"

namespace engine {

class DataAsset : public Asset {
  ENGINE_OBJECT(DataAsset, Asset)

 protected:
  DataAsset() = default;
  // The wake hook.
  virtual void Awake() {}

 private:
  void OnLoaded() final { Awake(); }
};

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
