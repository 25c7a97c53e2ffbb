#pragma once
// Everything loaded from the assets folder (or made at run time and treated like one) is an
// Asset: an Object with the path it was loaded from ("" for run-time assets), so Handles work.
// Sub-assets carry their parent's path and an id: "mixers/main.mixer.json#music".
#include <string>

#include "engine/base/object.h"

namespace engine {

class Asset : public Object {
  ENGINE_OBJECT(Asset, Object)

 public:
  // The path relative to the assets root, with "#id" for a sub-asset; empty for run-time assets.
  const std::string& path() const { return path_; }

 protected:
  explicit Asset(std::string name = {}) : Object(std::move(name)) {}

  // Called once, after the asset is stored in the database (data assets' wake hook).
  virtual void OnLoaded() {}

 private:
  friend class AssetDatabase;
  std::string path_;
};

}  // namespace engine
