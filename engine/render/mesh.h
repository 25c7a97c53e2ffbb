#pragma once
// Triangle meshes readable and buildable at run time. Front faces wind clockwise seen from
// outside; their normal is Cross(b - a, c - a). Indices are 32-bit in memory; indexFormat
// says what the GPU copy would use and caps the vertex count of a 16-bit mesh at 65535.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "engine/scene/asset.h"

namespace engine {

enum class IndexFormat { UInt16 = 0, UInt32 = 1 };

struct BoneWeight {
  int boneIndex0 = 0, boneIndex1 = 0, boneIndex2 = 0, boneIndex3 = 0;
  float weight0 = 0.0f, weight1 = 0.0f, weight2 = 0.0f, weight3 = 0.0f;
};

struct BlendShapeFrame {
  float weight = 100.0f;  // the weight (0..100) at which the deltas apply in full
  std::vector<Vector3> deltaVertices;
  std::vector<Vector3> deltaNormals;   // empty or one per vertex
  std::vector<Vector3> deltaTangents;  // empty or one per vertex (x, y, z of the tangent)
};

struct BlendShape {
  std::string name;
  std::vector<BlendShapeFrame> frames;  // by rising weight
};

class Mesh;

// One piece of a CombineMeshes call: a mesh's sub-mesh carried through a matrix.
struct CombineInstance {
  Mesh* mesh = nullptr;
  int subMeshIndex = 0;
  Matrix4x4 transform = Matrix4x4::Identity();
};

class Mesh : public Asset {
  ENGINE_OBJECT(Mesh, Asset)

 public:
  explicit Mesh(std::string name = {});

  // Everything goes; the index format stays.
  void Clear();

  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  const std::vector<Vector3>& vertices() const { return vertices_; }
  // Attributes whose count no longer matches are dropped, as are triangles that point past
  // the new vertex count. False (nothing changed) past 65535 vertices on a 16-bit mesh.
  bool SetVertices(std::vector<Vector3> vertices);
  const std::vector<Vector3>& normals() const { return normals_; }
  // Each attribute must be empty or have one entry per vertex; false otherwise.
  bool SetNormals(std::vector<Vector3> normals);
  const std::vector<Vector4>& tangents() const { return tangents_; }
  bool SetTangents(std::vector<Vector4> tangents);
  const std::vector<Vector2>& uv() const { return uv_; }
  bool SetUVs(std::vector<Vector2> uv);
  const std::vector<Vector2>& uv2() const { return uv2_; }
  bool SetUV2s(std::vector<Vector2> uv);
  const std::vector<Color>& colors() const { return colors_; }
  bool SetColors(std::vector<Color> colors);

  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  // Drops or adds empty sub-meshes (0 leaves no triangles).
  void SetSubMeshCount(int count);
  // Every sub-mesh's indices in order.
  std::vector<int> triangles() const;
  // Replaces everything with one sub-mesh.
  bool SetTriangles(const std::vector<int>& indices) { return SetTriangles(indices, 0, true); }
  // False (nothing changed, error logged) when the count is not a multiple of 3, an index is
  // outside the vertices, or the sub-mesh index is negative. A sub-mesh past the end grows the
  // sub-mesh list. Bounds are recalculated when asked.
  bool SetTriangles(const std::vector<int>& indices, int subMesh, bool calculateBounds = true);
  std::vector<int> GetTriangles(int subMesh) const;
  const std::vector<std::uint32_t>& GetIndices(int subMesh) const;

  IndexFormat indexFormat() const { return indexFormat_; }
  // Refused (false) for UInt16 while more than 65535 vertices exist.
  bool SetIndexFormat(IndexFormat format);

  const Bounds& bounds() const { return bounds_; }
  void SetBounds(const Bounds& b) { bounds_ = b; }
  void RecalculateBounds();
  // Area-weighted face normals summed per vertex (vertices are not welded).
  void RecalculateNormals();

  const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
  bool SetBoneWeights(std::vector<BoneWeight> weights);
  const std::vector<Matrix4x4>& bindposes() const { return bindposes_; }
  void SetBindposes(std::vector<Matrix4x4> poses) { bindposes_ = std::move(poses); }

  int blendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
  const std::vector<BlendShape>& blendShapes() const { return blendShapes_; }
  // -1 for an unknown name.
  int GetBlendShapeIndex(std::string_view name) const;
  std::string GetBlendShapeName(int index) const;
  // False when the deltas do not have one entry per vertex (normals and tangents may be empty)
  // or the weight is not above the shape's last frame.
  bool AddBlendShapeFrame(const std::string& name, float weight, std::vector<Vector3> deltaVertices,
                          std::vector<Vector3> deltaNormals = {}, std::vector<Vector3> deltaTangents = {});
  int GetBlendShapeFrameCount(int shapeIndex) const;
  // One frame's deltas, one per vertex (zeros for normals or tangents the frame has none of).
  // False, with an error, for a shape or frame that does not exist.
  bool GetBlendShapeFrameVertices(int shapeIndex, int frameIndex, std::vector<Vector3>& deltaVertices,
                                  std::vector<Vector3>& deltaNormals, std::vector<Vector3>& deltaTangents) const;
  void ClearBlendShapes() { blendShapes_.clear(); }
  // The vertices with every blend shape applied at `weights` (0..100 each; missing = 0).
  std::vector<Vector3> BlendedVertices(const std::vector<float>& weights) const;

  // Appends the pieces (through their matrices when useMatrices) into this mesh, replacing its
  // contents: positions, normals, tangents, both uv sets and colours (an attribute some piece
  // lacks is left out). mergeSubMeshes: one sub-mesh; else one per piece. Null or broken pieces
  // are skipped with an error. False when the result needs 32-bit indices on a 16-bit mesh.
  bool CombineMeshes(const std::vector<CombineInstance>& pieces, bool mergeSubMeshes = true,
                     bool useMatrices = true);

  bool isReadable() const { return true; }
  void MarkDynamic() {}
  void UploadMeshData(bool /*markNoLongerReadable*/) {}
  // Bumped by every change (renderers and colliders cache derived data against it).
  std::uint32_t version() const { return version_; }

 private:
  template <class T>
  bool SetAttribute(std::vector<T>& slot, std::vector<T> values, const char* what);
  void Changed() { ++version_; }

  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector4> tangents_;
  std::vector<Vector2> uv_;
  std::vector<Vector2> uv2_;
  std::vector<Color> colors_;
  std::vector<std::vector<std::uint32_t>> subMeshes_;
  std::vector<BoneWeight> boneWeights_;
  std::vector<Matrix4x4> bindposes_;
  std::vector<BlendShape> blendShapes_;
  Bounds bounds_;
  IndexFormat indexFormat_ = IndexFormat::UInt16;
  std::uint32_t version_ = 0;
};

}  // namespace engine
