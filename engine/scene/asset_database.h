#pragma once
// Every asset by path, loaded once per process and kept for the whole process (data assets keep
// their run-time fields across scenes). Paths are relative to the assets root, use '/', and may
// name a sub-asset after '#': "audio/main.mixer.json#music".
//
// Kinds by file:
//  - ".json" files: an object whose "type" names a registered JSON type is parsed by that
//    type's parser; a JSON file without a "type" member is a TextAsset.
//  - other extensions (longest registered suffix wins: ".mesh.json" before ".json") by the
//    loader registered for them.
// Not found or broken gives null and logs one error naming the file (and field); nothing throws.
// Main thread only, except the pure file/JSON reading used by the asynchronous paths.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/platform/json_fwd.h"
#include "engine/scene/asset.h"

namespace engine {

class AssetDatabase;

// Given to parsers: loads referenced assets and builds error texts that name the file.
class AssetLoadContext {
 public:
  AssetLoadContext(AssetDatabase& database, std::string path);

  // The asset's path relative to the root, and its file on disk.
  const std::string& path() const { return path_; }
  std::string fullPath() const;

  // A referenced asset (loaded now if needed); null with an error naming `field` when it is
  // missing, of another type or part of a reference cycle.
  Asset* LoadAsset(std::string_view assetPath, std::string_view field, const TypeInfo& type,
                   std::string* error);
  template <class T>
  T* Load(std::string_view assetPath, std::string_view field, std::string* error) {
    return static_cast<T*>(LoadAsset(assetPath, field, T::StaticType(), error));
  }

  // A sub-asset reachable as "path#id"; the database owns it. Duplicate ids are refused.
  bool AddSubAsset(std::string id, std::unique_ptr<Asset> asset, std::string* error);

  // "<path>: <message>" or "<path>: field "<field>": <message>".
  std::string Error(std::string_view field, std::string_view message) const;

 private:
  friend class AssetDatabase;
  AssetDatabase& database_;
  std::string path_;
  std::vector<std::pair<std::string, std::unique_ptr<Asset>>> subAssets_;
};

// A JSON file whose "type" is not registered and that is not a known kind: plain text.
class TextAsset : public Asset {
  ENGINE_OBJECT(TextAsset, Asset)

 public:
  explicit TextAsset(std::string text, std::string name = {})
      : Asset(std::move(name)), text_(std::move(text)) {}
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

class AssetDatabase {
 public:
  using JsonParser =
      std::function<std::unique_ptr<Asset>(const Json&, AssetLoadContext&, std::string* error)>;
  using FileLoader = std::function<std::unique_ptr<Asset>(const std::string& fullPath,
                                                          AssetLoadContext&, std::string* error)>;

  static AssetDatabase& Instance();

  // The folder asset paths are relative to. Changing it does not unload anything.
  static void SetRoot(std::string dir);
  static const std::string& root();

  // A registered name replaces an earlier parser of that name.
  static void RegisterJsonType(std::string typeName, JsonParser parser);
  // `extension` includes the dot and may have several parts: ".wav", ".mesh.json".
  static void RegisterFileType(std::string extension, FileLoader loader);
  static bool IsJsonTypeRegistered(std::string_view typeName);

  // Loaded once; later calls return the same asset. Null (one error logged) when missing or
  // broken, or when the asset is not a T.
  static Asset* Load(std::string_view path, std::string* error = nullptr);
  template <class T>
  static T* Load(std::string_view path, std::string* error = nullptr) {
    Asset* a = Load(path, error);
    if (a == nullptr) return nullptr;
    if (!a->GetType().IsA(T::StaticType())) {
      if (error) *error = std::string(path) + ": is a " + a->GetType().name() + ", not a " +
                          T::StaticType().name();
      return nullptr;
    }
    return static_cast<T*>(a);
  }
  // Without loading: the asset when it is already loaded.
  static Asset* Find(std::string_view path);
  // The first of path, then path + each registered extension, that exists on disk; nullopt
  // when none does or when the path is unsafe.
  static std::optional<std::string> Resolve(std::string_view pathWithoutExtension);

  // A path that stays inside the root: relative, '/'-separated, no "..", "." or empty parts,
  // no backslash or NUL.
  static bool IsSafePath(std::string_view path);

  // Adds an asset made elsewhere under path (run-time data, tests). Refused when taken.
  static Asset* Add(std::string path, std::unique_ptr<Asset> asset);

  // Parses a file's text into an asset (the main-thread half of an asynchronous load).
  static Asset* LoadFromText(std::string_view path, const std::string& text, std::string* error);
  static Asset* LoadFromJson(std::string_view path, const Json& json, std::string* error);
  // The same with the parse done elsewhere (a worker): json null means parseError says why.
  static Asset* LoadFromParsed(std::string_view path, const std::string& text, const Json* json,
                               const std::string& parseError, std::string* error);
  // A file's text and parsed JSON, safe on any thread (no objects are made). Defined in
  // asset_file_text.h, so this header needs only the JSON type's name.
  struct FileText;
  static FileText ReadFileText(const std::string& fullPath);

 private:
  friend class AssetLoadContext;
  AssetDatabase() = default;

  Asset* LoadInternal(std::string_view path, std::string* error);
  Asset* LoadFile(const std::string& path, std::string* error);
  Asset* ParseJsonAsset(const std::string& path, const Json& json, std::string* error);
  Asset* Store(const std::string& path, std::unique_ptr<Asset> asset, AssetLoadContext& context);
  const FileLoader* LoaderFor(std::string_view path) const;
  static void WakeAsset(Asset& asset);

  std::string root_ = "assets";
  std::unordered_map<std::string, JsonParser> jsonTypes_;
  std::vector<std::pair<std::string, FileLoader>> fileTypes_;
  std::unordered_map<std::string, std::unique_ptr<Asset>> assets_;
  std::vector<std::string> loading_;  // for cycle detection
};

}  // namespace engine
