/*
 * Turns paths into assets and owns each one in a single map keyed by path. A request goes from
 * Load to LoadInternal, which checks the map, the path and reference cycles, then to LoadFile,
 * which picks a registered loader or the JSON route. Parsers receive an AssetLoadContext, through
 * which they load references recursively and hand over sub-assets. Successful routes end in Store,
 * which names, registers and wakes the results. Failures travel back as null plus a message in the
 * error string.
 */
#include "engine/scene/asset_database.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/platform/files.h"
#include "engine/scene/asset_file_text.h"
#include "engine/scene/field_reader.h"

namespace engine {
namespace {

// 268,435,456 bytes, the limit passed to Files::ReadText; files read by a registered loader do not
// go through it here.
constexpr std::size_t kMaxAssetBytes = 256u * 1024u * 1024u;

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Cuts at the first dot, not the last, so "mixers/main.mixer.json" becomes "main".
std::string FileName(std::string_view path) {
  const auto slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const auto dot = name.find('.');
  return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

void Report(std::string* error, const std::string& message) {
  if (error != nullptr) *error = message;
}

}  // namespace

// ---- context --------------------------------------------------------------------------------

AssetLoadContext::AssetLoadContext(AssetDatabase& database, std::string path)
    : database_(database), path_(std::move(path)) {}

std::string AssetLoadContext::fullPath() const { return database_.root_ + "/" + path_; }

std::string AssetLoadContext::Error(std::string_view field, std::string_view message) const {
  if (field.empty()) return path_ + ": " + std::string(message);
  return path_ + ": field \"" + std::string(field) + "\": " + std::string(message);
}

Asset* AssetLoadContext::LoadAsset(std::string_view assetPath, std::string_view field,
                                   const TypeInfo& type, std::string* error) {
  std::string inner;
  Asset* a = database_.LoadInternal(assetPath, &inner);
  if (a == nullptr) {
    // The inner message already names the referenced file, so nesting yields a chain such as:
    // a.json: field "clip": b.wav: not found.
    Report(error, Error(field, inner.empty() ? "cannot load '" + std::string(assetPath) + "'" : inner));
    return nullptr;
  }
  // This check is what makes the static_cast in Load<T> valid. On a mismatch only the reference
  // fails; the asset stays loaded under its own path.
  if (!a->GetType().IsA(type)) {
    Report(error, Error(field, "'" + std::string(assetPath) + "' is a " + a->GetType().name() + ", not a " +
                                   type.name()));
    return nullptr;
  }
  return a;
}

bool AssetLoadContext::AddSubAsset(std::string id, std::unique_ptr<Asset> asset, std::string* error) {
  // A '#' in the id is refused because LoadInternal splits a path at its first '#'. Accepted
  // sub-assets wait in the context until Store takes them, so they are destroyed with the context
  // if the load fails.
  if (!asset || id.empty() || id.find('#') != std::string::npos) {
    Report(error, Error({}, "bad sub-asset id '" + id + "'"));
    return false;
  }
  for (const auto& [existing, a] : subAssets_) {
    if (existing == id) {
      Report(error, Error({}, "duplicate sub-asset id '" + id + "'"));
      return false;
    }
  }
  subAssets_.emplace_back(std::move(id), std::move(asset));
  return true;
}

// ---- database -------------------------------------------------------------------------------

AssetDatabase& AssetDatabase::Instance() {
  // Never freed: assets may be reached by other statics' destructors at exit.
  static auto* db = new AssetDatabase;
  return *db;
}

void AssetDatabase::SetRoot(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  Instance().root_ = std::move(dir);
}

const std::string& AssetDatabase::root() { return Instance().root_; }

void AssetDatabase::RegisterJsonType(std::string typeName, JsonParser parser) {
  Instance().jsonTypes_[std::move(typeName)] = std::move(parser);
}

// Registering an extension again replaces its loader in place, which keeps its position in the
// order Resolve tries.
void AssetDatabase::RegisterFileType(std::string extension, FileLoader loader) {
  auto& types = Instance().fileTypes_;
  for (auto& [ext, existing] : types) {
    if (ext == extension) {
      existing = std::move(loader);
      return;
    }
  }
  types.emplace_back(std::move(extension), std::move(loader));
}

bool AssetDatabase::IsJsonTypeRegistered(std::string_view typeName) {
  return Instance().jsonTypes_.count(std::string(typeName)) != 0;
}

bool AssetDatabase::IsSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
  std::size_t start = 0;
  // The bound is inclusive so that the last part is checked too: for "a/b" the parts start at 0
  // and 2, then start becomes 4 and the loop ends. "a//b" fails on its empty middle part.
  while (start <= path.size()) {
    const auto end = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

Asset* AssetDatabase::Find(std::string_view path) {
  auto& assets = Instance().assets_;
  auto it = assets.find(std::string(path));
  return it == assets.end() ? nullptr : it->second.get();
}

std::optional<std::string> AssetDatabase::Resolve(std::string_view path) {
  if (!IsSafePath(path)) return std::nullopt;
  AssetDatabase& db = Instance();
  const std::string base(path);
  // An exact match wins before any suffix is tried, and an asset already in the map counts even
  // with no file on disk.
  if (db.assets_.count(base) || Files::Exists(db.root_ + "/" + base)) return base;
  // ".json" is tried first, then the other extensions in registration order, so with both
  // "hit.json" and "hit.wav" present, "hit" resolves to the former.
  std::vector<std::string> extensions{".json"};
  for (const auto& [ext, loader] : db.fileTypes_) extensions.push_back(ext);
  for (const std::string& ext : extensions) {
    const std::string candidate = base + ext;
    if (db.assets_.count(candidate) || Files::Exists(db.root_ + "/" + candidate)) return candidate;
  }
  return std::nullopt;
}

Asset* AssetDatabase::Add(std::string path, std::unique_ptr<Asset> asset) {
  AssetDatabase& db = Instance();
  if (!asset || path.empty() || db.assets_.count(path)) return nullptr;
  // The context is empty and serves only to satisfy Store; an asset added this way brings no
  // sub-assets.
  AssetLoadContext context(db, path);
  return db.Store(path, std::move(asset), context);
}

Asset* AssetDatabase::Load(std::string_view path, std::string* error) {
  std::string message;
  Asset* a = Instance().LoadInternal(path, &message);
  if (a == nullptr) {
    if (message.empty()) message = std::string(path) + ": cannot load";
    Report(error, message);
  }
  return a;
}

Asset* AssetDatabase::LoadInternal(std::string_view requested, std::string* error) {
  const std::string path(requested);
  // The map is consulted before the path check, so an asset put in by Add is found whatever its
  // path looks like.
  if (Asset* a = Find(path)) return a;
  const auto hash = path.find('#');
  const std::string file = path.substr(0, hash);
  if (!IsSafePath(file)) {
    Report(error, "'" + path + "' is not a path inside the assets folder");
    return nullptr;
  }
  if (hash != std::string::npos) {
    // Loading the file registers its sub-assets as well, hence the second Find below. The
    // recursion is one level deep here, since file holds no '#'. An unknown id fails the request
    // but leaves the file loaded.
    if (Find(file) == nullptr && LoadInternal(file, error) == nullptr) return nullptr;
    if (Asset* sub = Find(path)) return sub;
    Report(error, file + ": has no sub-asset '" + path.substr(hash + 1) + "'");
    return nullptr;
  }
  // loading_ is the stack of files now being read. If a.json refers to b.json and that back to
  // a.json, the stack is [a.json, b.json] when a.json is asked for again. It is not in the map
  // yet, so without this test the recursion would not end.
  if (std::find(loading_.begin(), loading_.end(), file) != loading_.end()) {
    Report(error, file + ": reference cycle");
    return nullptr;
  }
  loading_.push_back(file);
  Asset* a = LoadFile(file, error);
  loading_.pop_back();
  return a;
}

const AssetDatabase::FileLoader* AssetDatabase::LoaderFor(std::string_view path) const {
  const FileLoader* best = nullptr;
  std::size_t bestLength = 0;
  for (const auto& [ext, loader] : fileTypes_) {
    // The longest suffix wins regardless of registration order: "rock.mesh.json" matches
    // ".mesh.json" (10 characters) over ".json" (5).
    if (EndsWith(path, ext) && ext.size() > bestLength) best = &loader, bestLength = ext.size();
  }
  return best;
}

Asset* AssetDatabase::LoadFile(const std::string& path, std::string* error) {
  const std::string full = root_ + "/" + path;
  // Registered loaders come before the generic JSON route, so a ".mesh.json" loader gets its files
  // even though they also end in ".json".
  if (const FileLoader* loader = LoaderFor(path)) {
    if (!Files::Exists(full)) {
      Report(error, path + ": not found");
      return nullptr;
    }
    AssetLoadContext context(*this, path);
    std::string message;
    std::unique_ptr<Asset> asset;
    try {
      asset = (*loader)(full, context, &message);
    } catch (const std::exception& e) {
      message = context.Error({}, e.what());
    }
    if (!asset) {
      Report(error, message.empty() ? path + ": cannot be read" : message);
      return nullptr;
    }
    return Store(path, std::move(asset), context);
  }
  if (!EndsWith(path, ".json")) {
    Report(error, path + ": no loader for this kind of file");
    return nullptr;
  }
  auto text = Files::ReadText(full, kMaxAssetBytes);
  if (!text) {
    Report(error, path + ": not found");
    return nullptr;
  }
  return LoadFromText(path, *text, error);
}

Asset* AssetDatabase::LoadFromText(std::string_view path, const std::string& text, std::string* error) {
  std::string parseError;
  auto json = ParseJson(text, &parseError);
  return LoadFromParsed(path, text, json ? &*json : nullptr, parseError, error);
}

Asset* AssetDatabase::LoadFromParsed(std::string_view path, const std::string& text, const Json* json,
                                     const std::string& parseError, std::string* error) {
  // Another load may have stored this path since the text was read; that asset is returned, even
  // when this parse failed.
  if (Asset* a = Find(path)) return a;
  if (json == nullptr) {
    Report(error, std::string(path) + ": " + ShortJsonError(parseError));
    return nullptr;
  }
  AssetDatabase& db = Instance();
  // A JSON file without a type is text; a type we know is parsed.
  if (!json->is_object() || !json->contains("type")) {
    AssetLoadContext context(db, std::string(path));
    return db.Store(std::string(path), std::make_unique<TextAsset>(text, FileName(path)), context);
  }
  return db.ParseJsonAsset(std::string(path), *json, error);
}

Asset* AssetDatabase::LoadFromJson(std::string_view path, const Json& json, std::string* error) {
  if (Asset* a = Find(path)) return a;
  return Instance().ParseJsonAsset(std::string(path), json, error);
}

Asset* AssetDatabase::ParseJsonAsset(const std::string& path, const Json& json, std::string* error) {
  const Json& type = json["type"];
  if (!type.is_string()) {
    Report(error, path + ": field \"type\": expected a type name");
    return nullptr;
  }
  auto it = jsonTypes_.find(type.get<std::string>());
  if (it == jsonTypes_.end()) {
    Report(error, path + ": field \"type\": unknown asset type \"" + type.get<std::string>() + "\"");
    return nullptr;
  }
  AssetLoadContext context(*this, path);
  std::string message;
  std::unique_ptr<Asset> asset;
  try {
    asset = it->second(json, context, &message);
  } catch (const std::exception& e) {
    message = context.Error({}, e.what());
  }
  if (!asset) {
    Report(error, message.empty() ? path + ": cannot be read" : message);
    return nullptr;
  }
  return Store(path, std::move(asset), context);
}

Asset* AssetDatabase::Store(const std::string& path, std::unique_ptr<Asset> asset, AssetLoadContext& context) {
  // An existing asset is never replaced, so pointers already given out stay valid; the new one is
  // discarded along with the context's sub-assets.
  if (auto it = assets_.find(path); it != assets_.end()) return it->second.get();
  Asset* raw = asset.get();
  raw->path_ = path;
  if (raw->name().empty()) raw->SetName(FileName(path));
  // The main asset is stored before its sub-assets are woken, so their OnLoaded can find it by
  // path. The raw pointer stays good because the map moves only the unique_ptr.
  assets_.emplace(path, std::move(asset));
  for (auto& [id, sub] : context.subAssets_) {
    const std::string subPath = path + "#" + id;
    sub->path_ = subPath;
    if (sub->name().empty()) sub->SetName(id);
    Asset* subRaw = sub.get();
    assets_.emplace(subPath, std::move(sub));
    // Each sub-asset wakes right after it is stored, so it can find those added before it but not
    // those added later.
    WakeAsset(*subRaw);
  }
  context.subAssets_.clear();
  // The main asset wakes last, when its sub-assets are all registered.
  WakeAsset(*raw);
  return raw;
}

// A failing wake hook is logged and goes no further: the asset remains stored and is still
// returned to the caller.
void AssetDatabase::WakeAsset(Asset& asset) {
  try {
    asset.OnLoaded();
  } catch (const std::exception& e) {
    Debug::LogException(asset.path() + ": wake failed: " + e.what());
  }
}

// Uses no database state, which lets a worker run it; LoadFromParsed then finishes the job. found
// stays false when the read fails, while a file with broken JSON has found set and the reason in
// parseError.
AssetDatabase::FileText AssetDatabase::ReadFileText(const std::string& fullPath) {
  FileText out;
  auto text = Files::ReadText(fullPath, kMaxAssetBytes);
  if (!text) return out;
  out.found = true;
  out.text = std::move(*text);
  out.json = ParseJson(out.text, &out.parseError);
  return out;
}

}  // namespace engine
