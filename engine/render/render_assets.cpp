/*
 * Builds shaders, materials, textures, sprites and meshes from JSON. Each parser binds readers to
 * its local variables and hands them to ReadObject, which fills them in whatever order the JSON
 * yields its members. Rules that involve several fields are therefore checked afterwards, and then
 * the asset is built. Materials and sprites load the assets they refer to through the context, and
 * a parsed shader is tracked so that materials can find it by name. A failure returns null with
 * the reason in *error, and the half-built asset is freed.
 */
#include "engine/render/render_assets.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <utility>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/field_reader.h"

namespace engine {
namespace {

// Caps the area, not the sides: 16384 x 1024 is exactly 16777216 pixels and passes, while 16384 x
// 1025 is refused.
constexpr std::int64_t kMaxTexturePixels = 4096 * 4096;
// 16777216, used both as the item limit of a flat list and as the highest index a sub-mesh may
// contain before the real vertex count is known.
constexpr std::size_t kMaxMeshVertices = 1u << 24;

using Reader = std::function<bool(const Json&, std::string*)>;

// Walks the members: each known key's reader runs, "type" is skipped, other keys are errors.
// On failure *error names the file and field.
bool ReadObject(const Json& json, AssetLoadContext& ctx, std::initializer_list<std::pair<std::string_view, Reader>> keys,
                std::string* error) {
  if (!json.is_object()) return *error = ctx.Error({}, "expected an object"), false;
  // Readers run in the JSON's order, not in the order of keys, so none may depend on another
  // having run. A key that is absent is no error: its variable keeps the default it started with,
  // and the caller checks for required fields.
  for (auto it = json.begin(); it != json.end(); ++it) {
    if (it.key() == "type") continue;
    const Reader* reader = nullptr;
    for (const auto& [key, r] : keys) {
      if (key == it.key()) reader = &r;
    }
    if (reader == nullptr) return *error = ctx.Error(it.key(), "unknown field"), false;
    std::string why;
    // Readers report only what is wrong with the value; the file and field are added here.
    if (!(*reader)(*it, &why)) return *error = ctx.Error(it.key(), why), false;
  }
  return true;
}

// The reader holds a reference to out, so it must not outlive that variable. The parsers use it
// only within their ReadObject call.
template <class T>
Reader Value(T& out) {
  return [&out](const Json& j, std::string* why) { return ReadJsonValue(j, out, why); };
}

// Reads into 64 bits and applies the range lo..hi first, so the cast to int cannot lose digits. On
// failure out keeps its value.
Reader Int(int& out, int lo, int hi) {
  return [&out, lo, hi](const Json& j, std::string* why) {
    std::int64_t n = 0;
    if (!ReadJsonInteger(j, lo, hi, n, why)) return false;
    out = static_cast<int>(n);
    return true;
  };
}

// A flat list of numbers taken `width` at a time.
bool ReadFlat(const Json& j, std::size_t width, std::vector<float>& out, std::string* why) {
  // An empty array passes and means no items. At width 3, six numbers make two items and seven are
  // refused.
  if (!j.is_array() || j.size() % width != 0) {
    return *why = "expected a flat array of numbers, " + std::to_string(width) + " per item", false;
  }
  // Tested before the resize so that an oversized list is refused without allocating for it.
  if (j.size() / width > kMaxMeshVertices) return *why = "too many items", false;
  out.resize(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    // The message counts items, not numbers: at width 3, a bad value at position 7 is reported as
    // item 2.
    if (!ReadJsonValue(j[i], out[i], why)) return *why = "item " + std::to_string(i / width) + ": " + *why, false;
  }
  return true;
}

// Turns a flat list from ReadFlat into vectors. At width 3, f[5] becomes component 2 of item 1.
// The width must match V's component count, and leftover numbers would be dropped, so callers pass
// the width they read with.
template <class V>
std::vector<V> Group(const std::vector<float>& f, std::size_t width) {
  std::vector<V> out(f.size() / width);
  for (std::size_t i = 0; i < out.size(); ++i) {
    for (std::size_t k = 0; k < width; ++k) out[i][static_cast<int>(k)] = f[i * width + k];
  }
  return out;
}

// Appends the entries in JSON order. On failure the entries read so far stay in out, so the caller
// has to give up on the whole list.
template <class T>
bool ReadNamedMap(const Json& j, std::vector<std::pair<std::string, T>>& out, std::string* why) {
  if (!j.is_object()) return *why = "expected an object of property values", false;
  for (auto it = j.begin(); it != j.end(); ++it) {
    T value{};
    std::string inner;
    if (!ReadJsonValue(*it, value, &inner)) return *why = "\"" + it.key() + "\": " + inner, false;
    out.emplace_back(it.key(), std::move(value));
  }
  return true;
}

// Names must match exactly, including case. A value that is not text and an unknown name give the
// same message, and out is left alone in both cases.
bool ReadPropertyType(const Json& j, ShaderPropertyType& out, std::string* why) {
  static const std::pair<std::string_view, ShaderPropertyType> kNames[] = {
      {"Float", ShaderPropertyType::Float},       {"Int", ShaderPropertyType::Int},
      {"Color", ShaderPropertyType::Color},       {"Vector", ShaderPropertyType::Vector},
      {"Texture", ShaderPropertyType::Texture},   {"FloatArray", ShaderPropertyType::FloatArray},
      {"VectorArray", ShaderPropertyType::VectorArray}};
  if (j.is_string()) {
    for (const auto& [name, type] : kNames) {
      if (name == j.get<std::string>()) return out = type, true;
    }
  }
  return *why = "expected a property type (Float, Int, Color, Vector, Texture, FloatArray, VectorArray)", false;
}

}  // namespace

// Reads the shader's properties, then refuses an empty name or one already taken before anything
// is created or tracked.
std::unique_ptr<Asset> ParseShaderAsset(const Json& json, AssetLoadContext& ctx, std::string* error) {
  std::string name;
  int queue = RenderQueue::Geometry, passes = 1;
  std::vector<ShaderProperty> properties;
  auto props = [&properties](const Json& list, std::string* why) {
    if (!list.is_array()) return *why = "expected an array", false;
    for (const Json& p : list) {
      ShaderProperty prop;
      // The default is only remembered here, because how to read it depends on the type, and that
      // key may come later in the same object. The pointer stays valid since it points into the
      // JSON being parsed.
      const Json* def = nullptr;
      if (!p.is_object()) return *why = "expected {\"name\", \"type\", \"default\"}", false;
      for (auto it = p.begin(); it != p.end(); ++it) {
        std::string inner;
        if (it.key() == "name") {
          if (!ReadJsonValue(*it, prop.name, &inner)) return *why = "name: " + inner, false;
        } else if (it.key() == "type") {
          if (!ReadPropertyType(*it, prop.type, &inner)) return *why = inner, false;
        } else if (it.key() == "default") {
          def = &*it;
        } else {
          return *why = "unknown key \"" + it.key() + "\" in a property", false;
        }
      }
      if (prop.name.empty()) return *why = "a property needs a name", false;
      if (def != nullptr) {
        std::string inner;
        bool ok = true;
        // Float and Int defaults share defaultFloat, and Color and Vector defaults share
        // defaultVector. The type set above decides which one is filled.
        switch (prop.type) {
          case ShaderPropertyType::Float:
          case ShaderPropertyType::Int: ok = ReadJsonValue(*def, prop.defaultFloat, &inner); break;
          case ShaderPropertyType::Color: {
            Color c;
            ok = ReadJsonValue(*def, c, &inner);
            prop.defaultVector = Vector4(c.r, c.g, c.b, c.a);
            break;
          }
          case ShaderPropertyType::Vector: ok = ReadJsonValue(*def, prop.defaultVector, &inner); break;
          case ShaderPropertyType::Texture: ok = ReadJsonValue(*def, prop.defaultTexture, &inner); break;
          // Array properties may be declared, but giving one a default is an error.
          default: ok = false, inner = "array properties take no default"; break;
        }
        if (!ok) return *why = prop.name + " default: " + inner, false;
      }
      properties.push_back(std::move(prop));
    }
    return true;
  };
  if (!ReadObject(json, ctx, {{"name", Value(name)}, {"renderQueue", Int(queue, 0, 5000)},
                              {"passCount", Int(passes, 0, 64)}, {"properties", props}},
                  error)) {
    return nullptr;
  }
  if (name.empty()) return *error = ctx.Error("name", "a shader needs a name"), nullptr;
  // Materials look shaders up by name, so a second shader with the same name would make that
  // lookup ambiguous.
  if (Shader::Find(name) != nullptr) return *error = ctx.Error("name", "a shader named '" + name + "' exists already"), nullptr;
  auto shader = std::make_unique<Shader>(name, std::move(properties), queue, passes);
  // Tracking comes after every check, so a failed parse leaves nothing registered. It receives a
  // plain pointer, while ownership goes to the caller.
  Shader::Track(shader.get());
  return shader;
}

// Collects everything first, then resolves the shader, and applies the values only after that,
// since the material is constructed with its shader.
std::unique_ptr<Asset> ParseMaterialAsset(const Json& json, AssetLoadContext& ctx, std::string* error) {
  std::string shaderRef;
  int queue = -1;
  std::vector<std::string> keywords;
  std::vector<std::pair<std::string, float>> floats;
  // A double holds every 32-bit integer exactly and also keeps a fraction, so 2.5 can be told from
  // 2 and refused below.
  std::vector<std::pair<std::string, double>> ints;
  std::vector<std::pair<std::string, Color>> colors;
  std::vector<std::pair<std::string, Vector4>> vectors;
  std::vector<std::pair<std::string, std::string>> textures;
  // Array values stay as raw JSON until the material exists; they are then checked one at a time,
  // so that an error can name the property, as in "floatArrays.x".
  std::vector<std::pair<std::string, Json>> floatArrays, vectorArrays;
  auto raw = [](std::vector<std::pair<std::string, Json>>& out) {
    return [&out](const Json& j, std::string* why) {
      if (!j.is_object()) return *why = "expected an object of property values", false;
      for (auto it = j.begin(); it != j.end(); ++it) out.emplace_back(it.key(), *it);
      return true;
    };
  };
  auto keywordList = [&keywords](const Json& j, std::string* why) {
    if (!j.is_array()) return *why = "expected an array of keywords", false;
    for (const Json& k : j) {
      if (!k.is_string()) return *why = "keywords are text", false;
      keywords.push_back(k.get<std::string>());
    }
    return true;
  };
  // A generic lambda, so one definition serves every list; the element type of out selects how the
  // values are read.
  auto named = [](auto& out) {
    return [&out](const Json& j, std::string* why) { return ReadNamedMap(j, out, why); };
  };
  if (!ReadObject(json, ctx,
                  {{"shader", Value(shaderRef)}, {"renderQueue", Int(queue, -1, 5000)}, {"keywords", keywordList},
                   {"floats", named(floats)}, {"ints", named(ints)}, {"colors", named(colors)},
                   {"vectors", named(vectors)}, {"textures", named(textures)}, {"floatArrays", raw(floatArrays)},
                   {"vectorArrays", raw(vectorArrays)}},
                  error)) {
    return nullptr;
  }
  Shader* shader = nullptr;
  if (!shaderRef.empty()) {
    // A known shader name wins over a path. Only when the name is unknown and passes the path
    // check is it loaded as an asset. With no "shader" field the material is built with a null
    // shader.
    shader = Shader::Find(shaderRef);
    if (shader == nullptr && AssetDatabase::IsSafePath(shaderRef)) {
      shader = ctx.Load<Shader>(shaderRef, "shader", error);
      // Load was given error, so its message is passed on instead of being replaced by the vaguer
      // one below.
      if (shader == nullptr) return nullptr;
    }
    if (shader == nullptr) return *error = ctx.Error("shader", "unknown shader '" + shaderRef + "'"), nullptr;
  }
  auto m = std::make_unique<Material>(shader);
  m->SetRenderQueue(queue);
  for (const auto& k : keywords) m->EnableKeyword(k);
  for (const auto& [n, v] : floats) m->SetFloat(n, v);
  for (const auto& [n, v] : ints) {
    if (v != static_cast<double>(static_cast<int>(v))) return *error = ctx.Error("ints." + n, "expected a whole number"), nullptr;
    m->SetInt(n, static_cast<int>(v));
  }
  for (const auto& [n, v] : colors) m->SetColor(n, v);
  for (const auto& [n, v] : vectors) m->SetVector(n, v);
  // Textures are written as paths and loaded here. One that fails to load fails the whole
  // material, and the field passed to Load includes the property name.
  for (const auto& [n, path] : textures) {
    Texture* t = ctx.Load<Texture>(path, "textures." + n, error);
    if (t == nullptr) return nullptr;
    m->SetTexture(n, t);
  }
  for (const auto& [n, j] : floatArrays) {
    std::vector<float> f;
    std::string why;
    if (!ReadFlat(j, 1, f, &why)) return *error = ctx.Error("floatArrays." + n, why), nullptr;
    m->SetFloatArray(n, std::move(f));
  }
  for (const auto& [n, j] : vectorArrays) {
    std::vector<float> f;
    std::string why;
    // Four numbers per vector, so a list of 8 gives two vectors and a list of 6 is an error.
    if (!ReadFlat(j, 4, f, &why)) return *error = ctx.Error("vectorArrays." + n, why), nullptr;
    m->SetVectorArray(n, Group<Vector4>(f, 4));
  }
  return m;
}

// Builds a texture whose pixels come from the hex text when given, and from the fill colour
// otherwise, which is transparent black by default.
std::unique_ptr<Asset> ParseTextureAsset(const Json& json, AssetLoadContext& ctx, std::string* error) {
  int width = 0, height = 0;
  std::string filter = "Bilinear", wrap = "Repeat", pixels;
  Color32 fill(0, 0, 0, 0);
  bool hasFill = false, hasPixels = false;
  auto fillReader = [&](const Json& j, std::string* why) { return hasFill = true, ReadJsonValue(j, fill, why); };
  auto pixelReader = [&](const Json& j, std::string* why) { return hasPixels = true, ReadJsonValue(j, pixels, why); };
  if (!ReadObject(json, ctx, {{"width", Int(width, 1, 16384)}, {"height", Int(height, 1, 16384)},
                              {"filterMode", Value(filter)}, {"wrapMode", Value(wrap)},
                              {"pixels", pixelReader}, {"fill", fillReader}},
                  error)) {
    return nullptr;
  }
  // The readers refuse values below 1, so this catches a width or height that was left out and is
  // still 0.
  if (width < 1 || height < 1) return *error = ctx.Error("width", "a texture needs a width and height of at least 1"), nullptr;
  if (static_cast<std::int64_t>(width) * height > kMaxTexturePixels) return *error = ctx.Error("width", "texture too large"), nullptr;
  auto t = std::make_unique<Texture2D>(width, height);
  // The mode names are matched exactly. They are checked after the texture exists, and the
  // unique_ptr frees it on an error return.
  if (filter == "Point") t->SetFilterMode(FilterMode::Point);
  else if (filter == "Bilinear") t->SetFilterMode(FilterMode::Bilinear);
  else if (filter == "Trilinear") t->SetFilterMode(FilterMode::Trilinear);
  else return *error = ctx.Error("filterMode", "expected Point, Bilinear or Trilinear"), nullptr;
  if (wrap == "Repeat") t->SetWrapMode(TextureWrapMode::Repeat);
  else if (wrap == "Clamp") t->SetWrapMode(TextureWrapMode::Clamp);
  else if (wrap == "Mirror") t->SetWrapMode(TextureWrapMode::Mirror);
  else if (wrap == "MirrorOnce") t->SetWrapMode(TextureWrapMode::MirrorOnce);
  else return *error = ctx.Error("wrapMode", "expected Repeat, Clamp, Mirror or MirrorOnce"), nullptr;
  const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<Color32> data(count, fill);
  if (hasPixels) {
    // Eight digits per pixel with no separators: a 2 x 2 texture needs exactly 32. The exact
    // length also keeps the substr calls below within the text.
    if (pixels.size() != count * 8) {
      return *error = ctx.Error("pixels", "expected " + std::to_string(count * 8) + " hex digits (RRGGBBAA per pixel)"), nullptr;
    }
    for (std::size_t i = 0; i < count; ++i) {
      std::string why;
      Color32 c;
      // Each group of eight digits gets a leading "#" so that the ordinary colour reader can parse
      // it. Pixel 1 is made of digits 8 to 15.
      if (!ReadJsonValue(Json("#" + pixels.substr(i * 8, 8)), c, &why)) {
        return *error = ctx.Error("pixels", "pixel " + std::to_string(i) + ": " + why), nullptr;
      }
      data[i] = c;
    }
  }
  t->SetPixels32(data);
  return t;
}

// Loads the texture before building the sprite, because the default rectangle depends on its size.
std::unique_ptr<Asset> ParseSpriteAsset(const Json& json, AssetLoadContext& ctx, std::string* error) {
  std::string texturePath;
  Rect rect;
  bool hasRect = false;
  Vector2 pivot(0.5f, 0.5f);
  float ppu = 100.0f;
  auto rectReader = [&](const Json& j, std::string* why) { return hasRect = true, ReadJsonValue(j, rect, why); };
  if (!ReadObject(json, ctx, {{"texture", Value(texturePath)}, {"rect", rectReader}, {"pivot", Value(pivot)},
                              {"pixelsPerUnit", Value(ppu)}},
                  error)) {
    return nullptr;
  }
  if (texturePath.empty()) return *error = ctx.Error("texture", "a sprite needs a texture"), nullptr;
  Texture2D* texture = ctx.Load<Texture2D>(texturePath, "texture", error);
  if (texture == nullptr) return nullptr;
  // Without a "rect" the sprite covers the whole texture. The flag is needed because a default
  // Rect could not be told from one written in the file.
  if (!hasRect) rect = Rect(0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  return std::make_unique<Sprite>(texture, rect, pivot, ppu);
}

// Reads flat lists, checks them against each other, then fills the mesh through its setters. Blend
// shapes come last because their deltas are measured against the vertex count.
std::unique_ptr<Asset> ParseMeshAsset(const Json& json, AssetLoadContext& ctx, std::string* error) {
  std::vector<float> vertices, normals, tangents, uv, uv2, colors, weights;
  std::vector<std::vector<int>> subMeshes;
  std::vector<std::vector<float>> bindposes;
  std::string format = "UInt16";
  // Only a pointer into the JSON is kept, as the shapes cannot be checked until the vertices have
  // been read.
  const Json* shapes = nullptr;
  auto flat = [](std::vector<float>& out, std::size_t width) {
    return [&out, width](const Json& j, std::string* why) { return ReadFlat(j, width, out, why); };
  };
  auto subs = [&subMeshes](const Json& j, std::string* why) {
    if (!j.is_array()) return *why = "expected an array of index lists", false;
    subMeshes.resize(j.size());
    for (std::size_t s = 0; s < j.size(); ++s) {
      if (!j[s].is_array()) return *why = "sub-mesh " + std::to_string(s) + ": expected an index list", false;
      for (const Json& i : j[s]) {
        std::int64_t n = 0;
        // Only a coarse range is applied here, as "vertices" may not have been read yet. It does
        // rule out negative indices, which the later comparison as an unsigned number relies on.
        if (!ReadJsonInteger(i, 0, static_cast<std::int64_t>(kMaxMeshVertices), n, why)) {
          return *why = "sub-mesh " + std::to_string(s) + ": " + *why, false;
        }
        subMeshes[s].push_back(static_cast<int>(n));
      }
    }
    return true;
  };
  auto poses = [&bindposes](const Json& j, std::string* why) {
    if (!j.is_array()) return *why = "expected an array of matrices", false;
    for (const Json& m : j) {
      std::vector<float> f;
      // ReadFlat accepts any multiple of 16, including none, so the exact size needs its own test.
      if (!ReadFlat(m, 16, f, why) || f.size() != 16) return *why = "a bind pose is 16 numbers", false;
      bindposes.push_back(std::move(f));
    }
    return true;
  };
  auto shapeReader = [&shapes](const Json& j, std::string* why) {
    if (!j.is_array()) return *why = "expected an array of blend shapes", false;
    shapes = &j;
    return true;
  };
  if (!ReadObject(json, ctx, {{"vertices", flat(vertices, 3)}, {"normals", flat(normals, 3)},
                              {"tangents", flat(tangents, 4)}, {"uv", flat(uv, 2)}, {"uv2", flat(uv2, 2)},
                              {"colors", flat(colors, 4)}, {"subMeshes", subs}, {"indexFormat", Value(format)},
                              {"boneWeights", flat(weights, 8)}, {"bindposes", poses}, {"blendShapes", shapeReader}},
                  error)) {
    return nullptr;
  }
  auto mesh = std::make_unique<Mesh>();
  // Must precede SetVertices, which refuses more than 65535 vertices while the mesh is 16-bit.
  if (format == "UInt32") mesh->SetIndexFormat(IndexFormat::UInt32);
  else if (format != "UInt16") return *error = ctx.Error("indexFormat", "expected UInt16 or UInt32"), nullptr;
  const std::size_t n = vertices.size() / 3;
  if (format == "UInt16" && n > 65535) {
    return *error = ctx.Error("vertices", "more than 65535 vertices need \"indexFormat\": \"UInt32\""), nullptr;
  }
  // Checked here so the error names the file; the setters would only log.
  const std::pair<const char*, std::size_t> counts[] = {{"normals", normals.size() / 3},  {"tangents", tangents.size() / 4},
                                                        {"uv", uv.size() / 2},            {"uv2", uv2.size() / 2},
                                                        {"colors", colors.size() / 4},    {"boneWeights", weights.size() / 8}};
  for (const auto& [field, count] : counts) {
    // A count of 0 means the attribute is absent, which is allowed. Otherwise it must match
    // exactly: 4 vertices need 4 normals, so 12 numbers.
    if (count != 0 && count != n) {
      return *error = ctx.Error(field, std::to_string(count) + " items for " + std::to_string(n) + " vertices"), nullptr;
    }
  }
  for (std::size_t s = 0; s < subMeshes.size(); ++s) {
    const std::string field = "subMeshes[" + std::to_string(s) + "]";
    // An empty list passes and stays as an empty sub-mesh, so the numbering of the others is kept.
    if (subMeshes[s].size() % 3 != 0) return *error = ctx.Error(field, "the index count is not a multiple of 3"), nullptr;
    for (int i : subMeshes[s]) {
      if (static_cast<std::size_t>(i) >= n) {
        return *error = ctx.Error(field, "index " + std::to_string(i) + " is outside the " + std::to_string(n) + " vertices"), nullptr;
      }
    }
  }
  // Vertices go in first, since each attribute setter compares its count with theirs.
  mesh->SetVertices(Group<Vector3>(vertices, 3));
  mesh->SetNormals(Group<Vector3>(normals, 3));
  mesh->SetTangents(Group<Vector4>(tangents, 4));
  mesh->SetUVs(Group<Vector2>(uv, 2));
  mesh->SetUV2s(Group<Vector2>(uv2, 2));
  std::vector<Color> colorList(colors.size() / 4);
  for (std::size_t i = 0; i < colorList.size(); ++i) {
    colorList[i] = Color(colors[i * 4], colors[i * 4 + 1], colors[i * 4 + 2], colors[i * 4 + 3]);
  }
  mesh->SetColors(std::move(colorList));
  // Sets the count up front so that empty sub-meshes at the end survive. Bounds are skipped for
  // each sub-mesh and computed once at the end.
  mesh->SetSubMeshCount(static_cast<int>(subMeshes.size()));
  for (std::size_t s = 0; s < subMeshes.size(); ++s) mesh->SetTriangles(subMeshes[s], static_cast<int>(s), false);
  std::vector<BoneWeight> boneWeights(weights.size() / 8);
  for (std::size_t i = 0; i < boneWeights.size(); ++i) {
    // Each entry is four bone indices followed by their four weights: 2, 0, 0, 0, 1, 0, 0, 0 ties
    // a vertex wholly to bone 2.
    const float* w = &weights[i * 8];
    BoneWeight& b = boneWeights[i];
    b.boneIndex0 = static_cast<int>(w[0]), b.boneIndex1 = static_cast<int>(w[1]);
    b.boneIndex2 = static_cast<int>(w[2]), b.boneIndex3 = static_cast<int>(w[3]);
    b.weight0 = w[4], b.weight1 = w[5], b.weight2 = w[6], b.weight3 = w[7];
  }
  mesh->SetBoneWeights(std::move(boneWeights));
  std::vector<Matrix4x4> poseList(bindposes.size());
  // Copies the 16 numbers straight into m, so the file must list them in the matrix's own storage
  // order. The earlier size check keeps the copy within m.
  for (std::size_t i = 0; i < poseList.size(); ++i) std::copy(bindposes[i].begin(), bindposes[i].end(), poseList[i].m);
  mesh->SetBindposes(std::move(poseList));
  if (shapes != nullptr) {
    for (std::size_t s = 0; s < shapes->size(); ++s) {
      const Json& shape = (*shapes)[s];
      const std::string field = "blendShapes[" + std::to_string(s) + "]";
      if (!shape.is_object() || !shape.contains("name") || !shape["name"].is_string() || !shape.contains("frames") ||
          !shape["frames"].is_array()) {
        return *error = ctx.Error(field, "expected {\"name\": text, \"frames\": [...]}"), nullptr;
      }
      for (auto it = shape.begin(); it != shape.end(); ++it) {
        if (it.key() != "name" && it.key() != "frames") return *error = ctx.Error(field + "." + it.key(), "unknown field"), nullptr;
      }
      const std::string name = shape["name"].get<std::string>();
      // Shapes come into being through their frames, so one with an empty frame list adds nothing
      // to the mesh.
      for (std::size_t f = 0; f < shape["frames"].size(); ++f) {
        const Json& frame = shape["frames"][f];
        const std::string frameField = field + ".frames[" + std::to_string(f) + "]";
        float weight = 100.0f;
        std::vector<float> dv, dn, dt;
        std::string why;
        bool ok = frame.is_object();
        // Stops at the first bad key, so why still describes that one. A frame that is not an
        // object leaves why empty, which selects the general message below.
        for (auto it = frame.begin(); ok && frame.is_object() && it != frame.end(); ++it) {
          if (it.key() == "weight") ok = ReadJsonValue(*it, weight, &why);
          else if (it.key() == "deltaVertices") ok = ReadFlat(*it, 3, dv, &why);
          else if (it.key() == "deltaNormals") ok = ReadFlat(*it, 3, dn, &why);
          else if (it.key() == "deltaTangents") ok = ReadFlat(*it, 3, dt, &why);
          else ok = false, why = "unknown field \"" + it.key() + "\"";
        }
        if (!ok) return *error = ctx.Error(frameField, why.empty() ? "expected an object" : why), nullptr;
        // Vertex deltas are required; normal and tangent deltas may be left out, but when given
        // they need one entry per vertex too.
        if (dv.size() / 3 != n || (!dn.empty() && dn.size() / 3 != n) || (!dt.empty() && dt.size() / 3 != n)) {
          return *error = ctx.Error(frameField, "needs one delta per vertex"), nullptr;
        }
        const auto& existing = mesh->blendShapes();
        const int index = mesh->GetBlendShapeIndex(name);
        // Weights of 50 then 100 pass; 100 then 50, or a repeated 100, fail. The lookup is by
        // name, so a second entry with the same name continues the first shape and must rise above
        // its last frame. Writing the tests as negated comparisons also refuses NaN.
        if (!(weight > 0.0f) || (index >= 0 && !(weight > existing[static_cast<std::size_t>(index)].frames.back().weight))) {
          return *error = ctx.Error(frameField, "frame weights must rise above 0"), nullptr;
        }
        mesh->AddBlendShapeFrame(name, weight, Group<Vector3>(dv, 3), Group<Vector3>(dn, 3), Group<Vector3>(dt, 3));
      }
    }
  }
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace engine
