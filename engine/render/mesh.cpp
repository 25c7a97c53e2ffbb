/*
 * Holds a mesh's geometry as parallel arrays and edits it so that each per-vertex array is either
 * empty or as long as the vertices. Vertices therefore go in first: attributes, triangles and
 * blend shape frames are checked against them, and replacing them prunes whatever no longer fits.
 * Triangles are kept per sub-mesh as indices into the shared vertices. Edits to geometry end in
 * Changed(), and most inputs are checked before anything is stored, so a refused call leaves the
 * mesh as it was.
 */
#include "engine/render/mesh.h"

#include <algorithm>

#include "engine/base/log.h"

namespace engine {
namespace {

constexpr std::size_t kMax16BitVertices = 65535;

// An attribute of the wrong length is emptied rather than cut or padded, since its entries could
// no longer be matched to vertices.
template <class T>
void DropIfMismatched(std::vector<T>& v, std::size_t count) {
  if (!v.empty() && v.size() != count) v.clear();
}

}  // namespace

Mesh::Mesh(std::string name) : Asset(std::move(name)) {}

// The name and the index format survive, so a mesh set to 32-bit indices can be refilled with as
// many vertices as before.
void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  tangents_.clear();
  uv_.clear();
  uv2_.clear();
  colors_.clear();
  subMeshes_.clear();
  boneWeights_.clear();
  blendShapes_.clear();
  bounds_ = {};
  Changed();
}

// Data that still fits the new count is kept, so moving the vertices of an unchanged layout needs
// no new triangles or uvs. The bounds are not refitted here; RecalculateBounds does that.
bool Mesh::SetVertices(std::vector<Vector3> vertices) {
  if (indexFormat_ == IndexFormat::UInt16 && vertices.size() > kMax16BitVertices) {
    Debug::LogError("Mesh '" + name() + "': " + std::to_string(vertices.size()) +
                    " vertices need the 32-bit index format");
    return false;
  }
  vertices_ = std::move(vertices);
  const std::size_t n = vertices_.size();
  DropIfMismatched(normals_, n);
  DropIfMismatched(tangents_, n);
  DropIfMismatched(uv_, n);
  DropIfMismatched(uv2_, n);
  DropIfMismatched(colors_, n);
  DropIfMismatched(boneWeights_, n);
  for (auto& shape : blendShapes_) {
    std::erase_if(shape.frames, [n](const BlendShapeFrame& f) { return f.deltaVertices.size() != n; });
  }
  // No shape is left without frames. Erasing one moves later shapes down, so shape indices held
  // from before may name a different shape.
  std::erase_if(blendShapes_, [](const BlendShape& s) { return s.frames.empty(); });
  for (auto& sub : subMeshes_) {
    // Whole triangles only: a triangle with any index past the end goes.
    std::vector<std::uint32_t> kept;
    for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
      if (sub[i] < n && sub[i + 1] < n && sub[i + 2] < n) kept.insert(kept.end(), {sub[i], sub[i + 1], sub[i + 2]});
    }
    sub = std::move(kept);
  }
  Changed();
  return true;
}

// An empty array is accepted and removes the attribute.
template <class T>
bool Mesh::SetAttribute(std::vector<T>& slot, std::vector<T> values, const char* what) {
  if (!values.empty() && values.size() != vertices_.size()) {
    Debug::LogError("Mesh '" + name() + "': " + std::to_string(values.size()) + " " + what + " for " +
                    std::to_string(vertices_.size()) + " vertices");
    return false;
  }
  slot = std::move(values);
  Changed();
  return true;
}

bool Mesh::SetNormals(std::vector<Vector3> v) { return SetAttribute(normals_, std::move(v), "normals"); }
bool Mesh::SetTangents(std::vector<Vector4> v) { return SetAttribute(tangents_, std::move(v), "tangents"); }
bool Mesh::SetUVs(std::vector<Vector2> v) { return SetAttribute(uv_, std::move(v), "uvs"); }
bool Mesh::SetUV2s(std::vector<Vector2> v) { return SetAttribute(uv2_, std::move(v), "uv2s"); }
bool Mesh::SetColors(std::vector<Color> v) { return SetAttribute(colors_, std::move(v), "colours"); }
bool Mesh::SetBoneWeights(std::vector<BoneWeight> v) {
  return SetAttribute(boneWeights_, std::move(v), "bone weights");
}

// Growing adds empty sub-meshes, shrinking drops the last ones with their triangles, and a
// negative count acts as 0.
void Mesh::SetSubMeshCount(int count) {
  subMeshes_.resize(static_cast<std::size_t>(std::max(count, 0)));
  Changed();
}

std::vector<int> Mesh::triangles() const {
  std::vector<int> all;
  for (const auto& sub : subMeshes_) all.insert(all.end(), sub.begin(), sub.end());
  return all;
}

bool Mesh::SetTriangles(const std::vector<int>& indices, int subMesh, bool calculateBounds) {
  auto fail = [this](const std::string& why) {
    Debug::LogError("Mesh '" + name() + "': SetTriangles: " + why);
    return false;
  };
  // The upper limit keeps a stray index from making the resize below allocate a huge list.
  if (subMesh < 0 || subMesh > (1 << 16)) return fail("bad sub-mesh index " + std::to_string(subMesh));
  if (indices.size() % 3 != 0) return fail("the index count is not a multiple of 3");
  const auto n = static_cast<std::int64_t>(vertices_.size());
  // Every index is checked before any sub-mesh is touched, so the unsigned copy below cannot wrap
  // a negative value, and code that reads vertices through these indices needs no check of its
  // own.
  for (int i : indices) {
    if (i < 0 || i >= n) return fail("index " + std::to_string(i) + " is outside the " + std::to_string(n) + " vertices");
  }
  // Skipped sub-meshes are created empty: setting sub-mesh 3 on a mesh that has one also adds 1
  // and 2.
  if (static_cast<std::size_t>(subMesh) >= subMeshes_.size()) subMeshes_.resize(static_cast<std::size_t>(subMesh) + 1);
  auto& sub = subMeshes_[static_cast<std::size_t>(subMesh)];
  sub.assign(indices.begin(), indices.end());
  if (calculateBounds) RecalculateBounds();
  Changed();
  return true;
}

std::vector<int> Mesh::GetTriangles(int subMesh) const {
  if (subMesh < 0 || subMesh >= subMeshCount()) return {};
  const auto& sub = subMeshes_[static_cast<std::size_t>(subMesh)];
  return {sub.begin(), sub.end()};
}

// Returns the stored list without a copy, so the reference is good only until the sub-meshes
// change. A bad index gets a shared empty list that lives as long as the program.
const std::vector<std::uint32_t>& Mesh::GetIndices(int subMesh) const {
  static const std::vector<std::uint32_t> kNone;
  if (subMesh < 0 || subMesh >= subMeshCount()) return kNone;
  return subMeshes_[static_cast<std::size_t>(subMesh)];
}

bool Mesh::SetIndexFormat(IndexFormat format) {
  if (format == IndexFormat::UInt16 && vertices_.size() > kMax16BitVertices) return false;
  indexFormat_ = format;
  return true;
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  Vector3 lo = vertices_[0], hi = vertices_[0];
  // Every vertex counts, including those no triangle uses.
  for (const Vector3& v : vertices_) lo = Vector3::Min(lo, v), hi = Vector3::Max(hi, v);
  bounds_.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> normals(vertices_.size());
  for (const auto& sub : subMeshes_) {
    for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
      const Vector3 &a = vertices_[sub[i]], &b = vertices_[sub[i + 1]], &c = vertices_[sub[i + 2]];
      const Vector3 face = Vector3::Cross(b - a, c - a);  // length = twice the area
      // Adding the unnormalised cross products weights each face by its area. A right triangle
      // with legs of 2 adds a vector of length 4 and one with legs of 1 adds length 1, so a shared
      // vertex leans towards the larger face. Vertices duplicated along a seam are summed
      // separately and keep a hard edge.
      normals[sub[i]] += face, normals[sub[i + 1]] += face, normals[sub[i + 2]] += face;
    }
  }
  for (Vector3& n : normals) n = n.Normalized();
  normals_ = std::move(normals);
  Changed();
}

int Mesh::GetBlendShapeIndex(std::string_view name) const {
  for (std::size_t i = 0; i < blendShapes_.size(); ++i) {
    if (blendShapes_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

std::string Mesh::GetBlendShapeName(int index) const {
  if (index < 0 || index >= blendShapeCount()) return {};
  return blendShapes_[static_cast<std::size_t>(index)].name;
}

// Frames of one shape must be added in rising weight order, as BlendedVertices searches them in
// that order. The first frame under a new name creates the shape. Normal and tangent deltas may be
// empty, but vertex deltas may not be unless the mesh has no vertices.
bool Mesh::AddBlendShapeFrame(const std::string& shapeName, float weight, std::vector<Vector3> deltaVertices,
                              std::vector<Vector3> deltaNormals, std::vector<Vector3> deltaTangents) {
  const auto fits = [this](const std::vector<Vector3>& d) { return d.empty() || d.size() == vertices_.size(); };
  if (deltaVertices.size() != vertices_.size() || !fits(deltaNormals) || !fits(deltaTangents)) {
    Debug::LogError("Mesh '" + name() + "': blend shape '" + shapeName + "' needs one delta per vertex");
    return false;
  }
  int index = GetBlendShapeIndex(shapeName);
  if (index < 0) {
    blendShapes_.push_back({shapeName, {}});
    index = blendShapeCount() - 1;
  }
  auto& frames = blendShapes_[static_cast<std::size_t>(index)].frames;
  // Written as negated comparisons so that a NaN weight is refused too.
  if (!(weight > 0.0f) || (!frames.empty() && !(weight > frames.back().weight))) {
    // An empty frame list means this call has just added the shape, so it is taken out again.
    if (frames.empty()) blendShapes_.erase(blendShapes_.begin() + index);
    Debug::LogError("Mesh '" + name() + "': blend shape '" + shapeName + "' frame weights must rise above 0");
    return false;
  }
  frames.push_back({weight, std::move(deltaVertices), std::move(deltaNormals), std::move(deltaTangents)});
  Changed();
  return true;
}

int Mesh::GetBlendShapeFrameCount(int shapeIndex) const {
  if (shapeIndex < 0 || shapeIndex >= blendShapeCount()) return 0;
  return static_cast<int>(blendShapes_[static_cast<std::size_t>(shapeIndex)].frames.size());
}

bool Mesh::GetBlendShapeFrameVertices(int shapeIndex, int frameIndex, std::vector<Vector3>& deltaVertices,
                                      std::vector<Vector3>& deltaNormals, std::vector<Vector3>& deltaTangents) const {
  // A bad shape index has a frame count of 0, so this one test covers both indices. On failure the
  // output arrays keep their contents.
  if (frameIndex < 0 || frameIndex >= GetBlendShapeFrameCount(shapeIndex)) {
    Debug::LogError("Mesh '" + name() + "': no blend shape frame " + std::to_string(frameIndex) + " of shape " +
                    std::to_string(shapeIndex));
    return false;
  }
  const BlendShapeFrame& f = blendShapes_[static_cast<std::size_t>(shapeIndex)].frames[static_cast<std::size_t>(frameIndex)];
  const auto orZeros = [this](const std::vector<Vector3>& d) { return d.empty() ? std::vector<Vector3>(vertices_.size()) : d; };
  deltaVertices = f.deltaVertices;
  deltaNormals = orZeros(f.deltaNormals);
  deltaTangents = orZeros(f.deltaTangents);
  return true;
}

// Weights run from 0 to 100 and match shapes by position; shapes beyond the end of the list count
// as 0 and extra weights are ignored. The offsets of all active shapes add up.
std::vector<Vector3> Mesh::BlendedVertices(const std::vector<float>& weights) const {
  std::vector<Vector3> out = vertices_;
  for (std::size_t s = 0; s < blendShapes_.size() && s < weights.size(); ++s) {
    const float w = std::clamp(weights[s], 0.0f, 100.0f);
    const auto& frames = blendShapes_[s].frames;
    if (w <= 0.0f || frames.empty()) continue;
    // Between the frames around w (the first frame blends up from no change).
    std::size_t k = 0;
    while (k + 1 < frames.size() && frames[k].weight < w) ++k;
    const BlendShapeFrame& hi = frames[k];
    const BlendShapeFrame* lo = k > 0 ? &frames[k - 1] : nullptr;
    const float w0 = lo ? lo->weight : 0.0f;
    // With frames at 50 and 100, a weight of 75 gives (75 - 50) / (100 - 50) = 0.5, halfway
    // between the two. A weight of 25 is halfway from no change to the first frame. Past the last
    // frame t stops at 1, so a lone frame at 60 is fully applied at 80.
    const float t = hi.weight > w0 ? std::min((w - w0) / (hi.weight - w0), 1.0f) : 1.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const Vector3 from = lo ? lo->deltaVertices[i] : Vector3::Zero();
      out[i] += Vector3::LerpUnclamped(from, hi.deltaVertices[i], t);
    }
  }
  return out;
}

namespace {

// A tangent turns with the surface; its w (the handedness) flips when the matrix mirrors.
Vector4 CarriedTangent(const Matrix4x4& m, const Vector4& t) {
  const Vector3 d = m.MultiplyVector(Vector3(t.x, t.y, t.z)).Normalized();
  const Vector3 x = m.MultiplyVector(Vector3::Right()), y = m.MultiplyVector(Vector3::Up()), z = m.MultiplyVector(Vector3::Forward());
  // This triple product has the sign of the matrix's determinant: mirroring along one axis flips
  // w, mirroring along two is a rotation and leaves it.
  const float handedness = Vector3::Dot(Vector3::Cross(x, y), z) < 0.0f ? -t.w : t.w;
  return {d.x, d.y, d.z, handedness};
}

}  // namespace

// The result is gathered in local arrays and replaces this mesh only at the end. Pieces that
// cannot be used are logged and skipped without failing the call; only too many vertices for the
// index format returns false.
bool Mesh::CombineMeshes(const std::vector<CombineInstance>& pieces, bool mergeSubMeshes, bool useMatrices) {
  std::size_t total = 0;
  for (const CombineInstance& p : pieces) {
    // Each entry counts its mesh's whole vertex array, because that is what gets copied even when
    // only one sub-mesh is taken. A mesh listed twice counts twice.
    if (IsAlive(p.mesh)) total += p.mesh->vertices_.size();
  }
  if (indexFormat_ == IndexFormat::UInt16 && total > kMax16BitVertices) {
    Debug::LogError("Mesh '" + name() + "': combining " + std::to_string(total) +
                    " vertices needs the 32-bit index format");
    return false;
  }
  std::vector<Vector3> vertices, normals;
  std::vector<Vector4> tangents;
  std::vector<Vector2> uv, uv2;
  std::vector<Color> colors;
  std::vector<std::vector<std::uint32_t>> subs;
  bool allNormals = true, allTangents = true, allUv = true, allUv2 = true, allColors = true;
  for (const CombineInstance& p : pieces) {
    if (!IsAlive(p.mesh) || p.mesh == this) {
      Debug::LogError("Mesh '" + name() + "': CombineMeshes skips a missing mesh");
      continue;
    }
    const Mesh& m = *p.mesh;
    if (p.subMeshIndex < 0 || p.subMeshIndex >= m.subMeshCount()) {
      Debug::LogError("Mesh '" + name() + "': CombineMeshes: '" + m.name() + "' has no sub-mesh " +
                      std::to_string(p.subMeshIndex));
      continue;
    }
    // Indices of this piece are shifted by the vertices already gathered: after a first piece of 4
    // vertices, index 2 of the next becomes 6.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // The inverse transpose keeps normals perpendicular under uneven scale. Scaling x by 2 turns
    // the surface direction (1, -1, 0) into (2, -1, 0) and the normal (1, 1, 0) into (0.5, 1, 0),
    // whose dot product is still 0.
    const Matrix4x4 normalMatrix = p.transform.Inverse().Transpose();
    for (std::size_t i = 0; i < m.vertices_.size(); ++i) {
      vertices.push_back(useMatrices ? p.transform.MultiplyPoint3x4(m.vertices_[i]) : m.vertices_[i]);
      if (!m.normals_.empty()) {
        normals.push_back(useMatrices ? normalMatrix.MultiplyVector(m.normals_[i]).Normalized() : m.normals_[i]);
      }
      if (!m.tangents_.empty()) tangents.push_back(useMatrices ? CarriedTangent(p.transform, m.tangents_[i]) : m.tangents_[i]);
      if (!m.uv_.empty()) uv.push_back(m.uv_[i]);
      if (!m.uv2_.empty()) uv2.push_back(m.uv2_[i]);
      if (!m.colors_.empty()) colors.push_back(m.colors_[i]);
    }
    allNormals = allNormals && !m.normals_.empty();
    allTangents = allTangents && !m.tangents_.empty();
    allUv = allUv && !m.uv_.empty();
    allUv2 = allUv2 && !m.uv2_.empty();
    allColors = allColors && !m.colors_.empty();
    // Merging puts all triangles in one sub-mesh; otherwise each accepted piece gets its own. A
    // skipped piece leaves no gap, so later pieces take lower sub-mesh numbers than their place in
    // the list.
    if (subs.empty() || !mergeSubMeshes) subs.emplace_back();
    for (std::uint32_t index : m.subMeshes_[static_cast<std::size_t>(p.subMeshIndex)]) subs.back().push_back(base + index);
  }
  const IndexFormat format = indexFormat_;
  // Bone weights and blend shapes go here as well, and none are taken over from the pieces.
  Clear();
  indexFormat_ = format;
  vertices_ = std::move(vertices);
  // An attribute some pieces lack would not line up with the vertices: left out.
  if (allNormals) normals_ = std::move(normals);
  if (allTangents) tangents_ = std::move(tangents);
  if (allUv) uv_ = std::move(uv);
  if (allUv2) uv2_ = std::move(uv2);
  if (allColors) colors_ = std::move(colors);
  subMeshes_ = std::move(subs);
  RecalculateBounds();
  Changed();
  return true;
}

}  // namespace engine
