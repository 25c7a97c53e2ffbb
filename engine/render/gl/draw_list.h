#pragma once
// What one camera draws this frame, in order: every visible renderer on a layer the camera
// renders, and the DrawMesh requests meant for it, sorted by render queue, then sorting layer
// and order, then depth (opaque front to back, blended back to front).
#include <functional>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/render/gl/geometry.h"

namespace engine {

class Camera;
class Material;
class Mesh;
class Renderer;
class Texture;

// How a draw without a material looks.
enum class DrawFallback { Error, Sprite, Particle };

struct DrawItem {
  const Mesh* mesh = nullptr;  // a mesh's GPU copy, or
  int geometry = -1;           // geometry built this frame (DrawList::geometries)
  int subMesh = 0;
  Matrix4x4 model = Matrix4x4::Identity();
  const Material* material = nullptr;
  const Renderer* renderer = nullptr;  // for its property block; null for requests
  const Texture* texture = nullptr;    // a sprite's, in place of the material's
  DrawFallback fallback = DrawFallback::Error;
  bool twoSided = false;
  int queue = 2000;
  int sortingLayer = 0;
  int sortingOrder = 0;
  float depth = 0.0f;
  int sequence = 0;
  bool transparent = false;  // sorted back to front
  int pass = -1;             // the pass chosen for hand drawing
};

struct DrawList {
  std::vector<DrawItem> items;
  std::vector<GlGeometry> geometries;
};

// Queues above this one are drawn as transparent.
inline constexpr int kLastOpaqueQueue = 2500;

// `transparent` tells which draws blend (by their queue and look).
DrawList CollectDraws(const Camera& camera, const std::function<bool(const DrawItem&)>& transparent);
// The hand drawing the camera's hooks asked for this frame, in the order asked (not sorted).
DrawList CollectHandDrawn(const Camera& camera);

}  // namespace engine
