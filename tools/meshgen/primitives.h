#pragma once
// Primitive meshes in the engine's conventions: left-handed, y up, front faces clockwise seen
// from outside (their normal is Cross(b - a, c - a)), unit size around the origin.
#include <array>
#include <string>
#include <vector>

namespace meshgen {

using Vec3 = std::array<float, 3>;
using Vec2 = std::array<float, 2>;

struct MeshData {
  std::string name;
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec2> uv;
  std::vector<int> triangles;
};

// `segments` sets the roundness of the curved shapes (at least 3).
MeshData Box();
MeshData Quad();
MeshData Sphere(int segments);
MeshData Capsule(int segments);
MeshData Cylinder(int segments);
// An open tube along y from 0 to 1, radius 0.5, in `rings` segments along its length.
MeshData Tube(int segments, int rings);

// Turns every triangle whose face normal points against its vertices' normals, so winding and
// normals always agree. Returns how many were turned.
int OrientTriangles(MeshData& mesh);

}  // namespace meshgen
