#pragma once
// Work that can be done for an asset on a worker before the main thread loads it: a sound
// file's decode, above all. A scene's load job runs it for every file the scene refers to,
// directly or through the JSON files it refers to, so that building the scene finds the work
// done. Safe on any thread.
#include <functional>
#include <string>

#include "engine/platform/json_fwd.h"

namespace engine {

// Given a file's full path; makes no objects. A later registration for the same extension
// replaces the earlier one.
using AssetPrefetch = std::function<void(const std::string& fullPath)>;
void RegisterAssetPrefetch(std::string extension, AssetPrefetch prefetch);

// Runs the prefetch of every file with one that `document` names (asset paths relative to
// `root`), following the JSON files it names too, each file once, at most a few hundred files.
void PrefetchReferencedAssets(const Json& document, const std::string& root);

}  // namespace engine
