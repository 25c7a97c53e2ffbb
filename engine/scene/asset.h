#pragma once
// Everything loaded from the assets folder (or made at run time and treated like one) is an
// Asset: an Object with the path it was loaded from ("" for run-time assets), so Handles work.
// Sub-assets carry their parent's path and an id: "mixers/main.mixer.json#music".
#include <functional>
#include <string>

#include "engine/base/object.h"

namespace engine {

class Asset : public Object {
  ENGINE_OBJECT(Asset, Object)

 public:
  // The path relative to the assets root, with "#id" for a sub-asset; empty for run-time assets.
  const std::string& path() const { return path_; }

  // How its owner frees a run-time asset once Destroy is carried out (a renderer's own material
  // copy, a mesh filter's own mesh). Without one, Destroy only empties the handles to it and the
  // code that made it frees it. Assets from the assets folder refuse Destroy.
  void SetRelease(std::function<void()> release) { release_ = std::move(release); }

 protected:
  explicit Asset(std::string name = {}) : Object(std::move(name)) {}

  // Called once, after the asset is stored in the database (data assets' wake hook).
  virtual void OnLoaded() {}

 private:
  friend class AssetDatabase;
  friend class Runtime;
  std::string path_;
  std::function<void()> release_;
};

}  // namespace engine
