#pragma once
// Asset files of the render module (all JSON, "type" first):
//   Shader     {"name": "Zanthe/Unlit", "renderQueue": 2000, "passCount": 1,
//               "properties": [{"name": "_Color", "type": "Color", "default": [1, 1, 1, 1]}, ...]}
//              property types Float, Int, Color, Vector, Texture ("default": "white"), FloatArray,
//              VectorArray
//   Material   {"shader": shader asset path or registered shader name, "renderQueue": n,
//               "keywords": [...], "floats": {...}, "ints": {...}, "colors": {...},
//               "vectors": {...}, "textures": {"_MainTex": path}, "floatArrays": {...},
//               "vectorArrays": {...}}
//   Texture2D  {"width": w, "height": h, "filterMode": "Point" | "Bilinear" | "Trilinear",
//               "wrapMode": "Repeat" | "Clamp" | "Mirror" | "MirrorOnce",
//               "pixels": "RRGGBBAA..." (hex, rows bottom to top) or "fill": "#RRGGBBAA"}
//   Sprite     {"texture": path, "rect": [x, y, w, h] (default: whole texture),
//               "pivot": [0.5, 0.5], "pixelsPerUnit": 100}
//   Mesh       {"vertices": [x, y, z, ...], "normals": [...], "tangents": [x, y, z, w, ...],
//               "uv": [u, v, ...], "uv2": [...], "colors": [r, g, b, a, ...],
//               "subMeshes": [[i, i, i, ...], ...], "indexFormat": "UInt16" | "UInt32",
//               "boneWeights": [b0, b1, b2, b3, w0, w1, w2, w3, ...] (8 per vertex),
//               "bindposes": [[16 numbers, column-major], ...],
//               "blendShapes": [{"name": n, "frames": [{"weight": 100, "deltaVertices": [...],
//                                                       "deltaNormals": [...], "deltaTangents": [...]}]}]}
//              Bounds are computed from the vertices.
#include <memory>
#include <string>

#include "engine/platform/json.h"
#include "engine/scene/asset.h"

namespace engine {

class AssetLoadContext;

std::unique_ptr<Asset> ParseShaderAsset(const Json& json, AssetLoadContext& ctx, std::string* error);
std::unique_ptr<Asset> ParseMaterialAsset(const Json& json, AssetLoadContext& ctx, std::string* error);
std::unique_ptr<Asset> ParseTextureAsset(const Json& json, AssetLoadContext& ctx, std::string* error);
std::unique_ptr<Asset> ParseSpriteAsset(const Json& json, AssetLoadContext& ctx, std::string* error);
std::unique_ptr<Asset> ParseMeshAsset(const Json& json, AssetLoadContext& ctx, std::string* error);

}  // namespace engine
