#pragma once
// Vertex data as the GL renderer uploads it, and the CPU builders of what has no fixed mesh:
// meshes with their sub-mesh ranges, camera-facing ribbons (lines and trails), particle
// billboards and skinned meshes.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

class Mesh;
class SkinnedMeshRenderer;
struct Particle;

struct GlVertex {
  float position[3];
  float normal[3];
  float uv[2];
  float color[4];
};

struct GlGeometry {
  struct Range {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
  };
  std::vector<GlVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<Range> subMeshes;  // index ranges; one covering everything for built geometry

  bool empty() const { return indices.empty(); }
  void Add(const Vector3& position, const Vector3& normal, Vector2 uv, const Color& color);
  // Closes the one range over every index.
  void CloseSingleRange();
};

// Missing normals are (0, 0, -1), missing uvs 0, missing colours white. Positions (and normals)
// may replace the mesh's own (a skinned pose).
GlGeometry GeometryOfMesh(const Mesh& mesh, const std::vector<Vector3>* positions = nullptr,
                          const std::vector<Vector3>* normals = nullptr);

// A strip through `points` facing the viewer at `eye` (orthographic views: along `viewForward`),
// with a width and colour per point; u runs 0..1 along it.
struct RibbonPoint {
  Vector3 position;
  float width = 1.0f;
  Color color = Color::White();
};
void AppendRibbon(GlGeometry& out, const std::vector<RibbonPoint>& points, const Vector3& eye,
                  const Vector3& viewForward, bool orthographic);

// Camera-facing quads of each particle's current size and colour, turned by its rotation, in world space.
void AppendBillboards(GlGeometry& out, std::span<const Particle> particles, const Matrix4x4& toWorld,
                      const Vector3& cameraRight, const Vector3& cameraUp);

// The mesh posed by its blend shapes and bones, in world space when it has bones and bind poses
// (*inWorld = true), else in the object's space.
GlGeometry SkinnedGeometry(const SkinnedMeshRenderer& renderer, bool* inWorld);

}  // namespace engine
