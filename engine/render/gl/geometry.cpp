/*
 * Builds vertex and index data on the CPU. GeometryOfMesh copies a mesh and records an index range
 * per sub-mesh; SkinnedGeometry poses the vertices first and then goes through it. The Append
 * functions add to geometry that may already hold something, offsetting their indices by the
 * vertices present, and leave the ranges to the caller.
 */
#include "engine/render/gl/geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/object/transform.h"
#include "engine/particles/particle.h"
#include "engine/render/mesh.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace engine {

void GlGeometry::Add(const Vector3& p, const Vector3& n, Vector2 uv, const Color& c) {
  vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {c.r, c.g, c.b, c.a}});
}

// Replaces any ranges already there. The count is fixed at this moment, so call it after the last
// index is added.
void GlGeometry::CloseSingleRange() { subMeshes.assign(1, {0, static_cast<std::uint32_t>(indices.size())}); }

GlGeometry GeometryOfMesh(const Mesh& mesh, const std::vector<Vector3>* positions, const std::vector<Vector3>* normals) {
  const std::vector<Vector3>& p = positions != nullptr ? *positions : mesh.vertices();
  const std::vector<Vector3>& n = normals != nullptr ? *normals : mesh.normals();
  const auto& uv = mesh.uv();
  const auto& colors = mesh.colors();
  GlGeometry g;
  g.vertices.reserve(p.size());
  for (std::size_t i = 0; i < p.size(); ++i) {
    g.Add(p[i], i < n.size() ? n[i] : Vector3(0, 0, -1), i < uv.size() ? uv[i] : Vector2(),
          i < colors.size() ? colors[i] : Color::White());
  }
  for (int s = 0; s < mesh.subMeshCount(); ++s) {
    const auto& indices = mesh.GetIndices(s);
    // The range is recorded before the insert, while the index count is still its start:
    // sub-meshes of 6 and 3 indices give {0, 6} and {6, 3}.
    g.subMeshes.push_back({static_cast<std::uint32_t>(g.indices.size()), static_cast<std::uint32_t>(indices.size())});
    g.indices.insert(g.indices.end(), indices.begin(), indices.end());
  }
  return g;
}

void AppendRibbon(GlGeometry& out, const std::vector<RibbonPoint>& points, const Vector3& eye,
                  const Vector3& viewForward, bool orthographic) {
  // Fewer than two points make no strip, and returning here also keeps last from being zero.
  if (points.size() < 2) return;
  const auto base = static_cast<std::uint32_t>(out.vertices.size());
  const float last = static_cast<float>(points.size() - 1);
  for (std::size_t i = 0; i < points.size(); ++i) {
    // The direction at a point runs from its previous to its next neighbour, which smooths
    // corners; the end points use their single segment.
    const Vector3 prev = points[i == 0 ? 0 : i - 1].position;
    const Vector3 next = points[std::min(i + 1, points.size() - 1)].position;
    const Vector3 along = next - prev;
    const Vector3 toEye = orthographic ? viewForward * -1.0f : eye - points[i].position;
    Vector3 side = Vector3::Cross(along, toEye);
    // The cross product vanishes when neighbours coincide or the ribbon heads straight at the eye.
    // World up is tried next, then a fixed axis, so there is always a direction to normalise.
    if (side.SqrMagnitude() < 1e-12f) side = Vector3::Cross(along, Vector3::Up());
    if (side.SqrMagnitude() < 1e-12f) side = Vector3::Right();
    side = side.Normalized() * (points[i].width * 0.5f);
    const float u = static_cast<float>(i) / last;
    const Vector3 facing = toEye.SqrMagnitude() > 0.0f ? toEye.Normalized() : Vector3(0, 0, -1);
    out.Add(points[i].position - side, facing, {u, 0.0f}, points[i].color);
    out.Add(points[i].position + side, facing, {u, 1.0f}, points[i].color);
  }
  for (std::uint32_t i = 0; i + 1 < points.size(); ++i) {
    // Each point owns two vertices, so segment i joins a and a + 1 to a + 2 and a + 3. Three
    // points give 6 vertices and 12 indices.
    const std::uint32_t a = base + i * 2;
    out.indices.insert(out.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
}

void AppendBillboards(GlGeometry& out, std::span<const Particle> particles, const Matrix4x4& toWorld,
                      const Vector3& cameraRight, const Vector3& cameraUp) {
  // Up cross right points back at the viewer in this left-handed space: (0, 1, 0) x (1, 0, 0) =
  // (0, 0, -1).
  const Vector3 normal = Vector3::Cross(cameraUp, cameraRight).Normalized();
  for (const Particle& p : particles) {
    const Vector3 center = toWorld.MultiplyPoint3x4(p.position);
    const float half = p.GetCurrentSize() * 0.5f;
    const float angle = p.rotation * Mathf::Deg2Rad;
    const float c = std::cos(angle), s = std::sin(angle);
    // Turns the camera's axes within the view plane: at 90 degrees right becomes the camera's up,
    // and up becomes its left. Only the centre goes through toWorld, so the object's scale does
    // not resize the quad.
    const Vector3 right = (cameraRight * c + cameraUp * s) * half;
    const Vector3 up = (cameraUp * c - cameraRight * s) * half;
    const Color color = p.GetCurrentColor();
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    out.Add(center - right - up, normal, {0, 0}, color);
    out.Add(center - right + up, normal, {0, 1}, color);
    out.Add(center + right + up, normal, {1, 1}, color);
    out.Add(center + right - up, normal, {1, 0}, color);
    out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
}

namespace {

Matrix4x4 Weighted(const Matrix4x4& m, float w) {
  Matrix4x4 r;
  for (int i = 0; i < 16; ++i) r.m[i] = m.m[i] * w;
  return r;
}

void AddWeighted(Matrix4x4& sum, const std::vector<Matrix4x4>& skin, int bone, float w) {
  if (w <= 0.0f) return;
  // A bone index out of range falls back to entry 0, so skin must hold at least one matrix.
  const std::size_t index = bone >= 0 && static_cast<std::size_t>(bone) < skin.size() ? static_cast<std::size_t>(bone) : 0;
  const Matrix4x4 part = Weighted(skin[index], w);
  for (int i = 0; i < 16; ++i) sum.m[i] += part.m[i];
}

}  // namespace

GlGeometry SkinnedGeometry(const SkinnedMeshRenderer& renderer, bool* inWorld) {
  *inWorld = false;
  const Mesh* mesh = renderer.sharedMesh();
  if (mesh == nullptr) return {};
  std::vector<Vector3> positions = mesh->BlendedVertices(renderer.blendShapeWeights());
  const auto& weights = mesh->boneWeights();
  const auto& bindposes = mesh->bindposes();
  const std::vector<Transform*> bones = renderer.bones();
  // Without usable skinning data the blended positions stay in the object's space with the mesh's
  // own normals, and *inWorld stays false so the caller applies the object's matrix.
  if (bones.empty() || bindposes.empty() || weights.size() != positions.size()) {
    return GeometryOfMesh(*mesh, &positions);
  }
  const Matrix4x4 own = renderer.transform() != nullptr ? renderer.transform()->localToWorldMatrix() : Matrix4x4::Identity();
  std::vector<Matrix4x4> skin(std::max(bones.size(), std::size_t{1}), own);
  for (std::size_t i = 0; i < bones.size(); ++i) {
    const Matrix4x4 bind = i < bindposes.size() ? bindposes[i] : Matrix4x4::Identity();
    // The bind pose applies first, taking the vertex into the bone's space, then the bone carries
    // it to the world. A null bone uses the renderer's own matrix.
    skin[i] = (bones[i] != nullptr ? bones[i]->localToWorldMatrix() : own) * bind;
  }
  std::vector<Vector3> normals = mesh->normals();
  for (std::size_t v = 0; v < positions.size(); ++v) {
    const BoneWeight& w = weights[v];
    Matrix4x4 m;
    AddWeighted(m, skin, w.boneIndex0, w.weight0);
    AddWeighted(m, skin, w.boneIndex1, w.weight1);
    AddWeighted(m, skin, w.boneIndex2, w.weight2);
    AddWeighted(m, skin, w.boneIndex3, w.weight3);
    // With no weight at all the sum would collapse the vertex to one point, so it follows the
    // object instead. Other weights are used as given, without normalising.
    if (w.weight0 + w.weight1 + w.weight2 + w.weight3 <= 0.0f) m = own;
    positions[v] = m.MultiplyPoint3x4(positions[v]);
    // Blending and scale change a normal's length, so it is normalised again.
    if (v < normals.size()) normals[v] = m.MultiplyVector(normals[v]).Normalized();
  }
  *inWorld = true;
  return GeometryOfMesh(*mesh, &positions, &normals);
}

}  // namespace engine
