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
//   engine::RegisterDataAsset<LevelData>("LevelData");  (data_asset_type.h, in a registration file)
#include "engine/scene/asset.h"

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

}  // namespace engine
