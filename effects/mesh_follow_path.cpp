/*
 * Lays bent copies of a base mesh one after another along a spline and joins them into one mesh.
 * EditorUpdate decides whether a rebuild is due and calls Bend. Bend moves along the path copy by
 * copy, with NextTime giving the end of each, and turns a vertex's z into a place on the path and
 * its x and y into an offset across it. The first texture coordinate is the share of the path's
 * length covered so far, and the second comes from ComputeUVY.
 */
#include "effects/mesh_follow_path.h"

#include <array>
#include <vector>

#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/object/game_object.h"
#include "engine/render/mesh_filter.h"

namespace zanthe {

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kMax = MeshFollowPath::MAX_CLAMPED_VALUE;
constexpr int kMaxCopies = 10000;

// Each row ties a point in the base texture to an axis and to the range of output values used near
// that point.
const std::array<MeshFollowPath::UVRemap, 4> kRemaps = {{
    {{0.0f, 0.5f}, 0.25f, 0.0f, 1},
    {{0.5f, 1.0f}, 0.75f, 1.0f, 0},
    {{1.0f, 0.5f}, 0.5f, 0.75f, 1},
    {{0.5f, 0.5f}, 0.5f, 0.25f, 0},
}};

float Axis(const Vector3& v, int dim) { return dim == 0 ? v.x : (dim == 1 ? v.y : v.z); }

// A flat side of the base mesh has no extent to spread over; everything sits at its start.
float Fraction(float value, float min, float size) { return size > 0.0f ? (value - min) / size : 0.0f; }

struct ArcSample {
  float time;
  float distance;  // normalised by the whole length
};

// Each section between nodes is sampled 20 times with both ends included, so neighbouring sections
// repeat the time where they meet.
std::vector<ArcSample> ArcLengthTable(FerrowSpline& spline) {
  const int n = spline.NodeCount();
  std::vector<ArcSample> table;
  float walked = 0.0f;
  Vector3 last = spline.GetPoint(0.0f);
  for (int k = 0; k < n; ++k) {
    const float from = static_cast<float>(k) / static_cast<float>(n);
    const float to = Mathf::Min(static_cast<float>(k + 1) / static_cast<float>(n), kMax);
    for (int i = 0; i < 20; ++i) {
      const float t = Mathf::Lerp(from, to, static_cast<float>(i) / 19.0f);
      const Vector3 p = spline.GetPoint(t);
      walked += (p - last).Magnitude();
      last = p;
      table.push_back({t, walked});
    }
  }
  // A path without length keeps its zeros, which avoids a division by zero.
  if (walked > 0.0f) {
    for (ArcSample& s : table) s.distance /= walked;
  }
  return table;
}

float ArcLengthAt(const std::vector<ArcSample>& table, float u) {
  if (table.empty() || u <= table.front().time) return 0.0f;
  for (std::size_t i = 1; i < table.size(); ++i) {
    if (u > table[i].time) continue;
    const ArcSample& a = table[i - 1];
    const ArcSample& b = table[i];
    const float span = b.time - a.time;
    return span > 0.0f ? Mathf::Lerp(a.distance, b.distance, (u - a.time) / span) : b.distance;
  }
  return 1.0f;
}

// Finds the path time where the current copy ends. The clamps keep the interval above 0, so a copy
// cannot stall in place.
float NextTime(FerrowSpline& spline, const MeshFollowPath& s, float t) {
  if (s.distributionMode == MeshFollowPath::MeshDistributionMode::TemporalDistributed) {
    return t + Mathf::Clamp(s.temporalInterval, 0.001f, 1.0f);
  }
  const float goal = Mathf::Clamp(s.spatialInterval, 0.001f, 10.0f);
  float walked = 0.0f;
  float next = t;
  Vector3 last = spline.GetPoint(t);
  // Length is added up in small steps of path time, so a copy can run slightly past the goal. Near
  // the end of the path it may fall short, because the walk stops once next exceeds 1.
  while (walked < goal && next <= 1.0f) {
    next += 0.001f;
    const Vector3 p = spline.GetPoint(Mathf::Min(next, 1.0f));
    walked += (p - last).Magnitude();
    last = p;
  }
  return next;
}

}  // namespace

// The nearest reference point picks the row, and the earlier row wins a tie. A uv of (0.1, 0.5)
// takes the first row, where a vertex halfway up the bounds gets 0.125.
float MeshFollowPath::ComputeUVY(const Vector3& vertex, const Vector2& uv, const engine::Bounds& bounds) {
  const UVRemap* best = &kRemaps[0];
  float bestDistance = (uv - best->referencePoint).SqrMagnitude();
  for (const UVRemap& r : kRemaps) {
    const float d = (uv - r.referencePoint).SqrMagnitude();
    if (d < bestDistance) {
      best = &r;
      bestDistance = d;
    }
  }
  const int dim = best->mappingDimension;
  return Mathf::Lerp(best->startOffset, best->endOffset,
                     Fraction(Axis(vertex, dim), Axis(bounds.min(), dim), Axis(bounds.size(), dim)));
}

std::unique_ptr<engine::Mesh> MeshFollowPath::Bend(const engine::Mesh& base, FerrowSpline& spline,
                                                   const MeshFollowPath& settings, const engine::Matrix4x4& placement) {
  const std::vector<ArcSample> table = ArcLengthTable(spline);
  const engine::Bounds b = base.bounds();
  const std::vector<Vector3>& vertices = base.vertices();
  const std::vector<Vector2>& uv = base.uv();
  const std::vector<int> triangles = base.triangles();
  // The offset is applied before the placement, so it is measured along the spline's axes.
  const engine::Matrix4x4 place = placement * engine::Matrix4x4::Translate(settings.offset);

  std::vector<Vector3> outVertices, outNormals;
  std::vector<Vector2> outUV;
  std::vector<engine::Color> outColors;
  std::vector<int> outTriangles;
  float t = 0.0f;
  for (int copy = 0; copy < kMaxCopies; ++copy) {
    const float next = NextTime(spline, settings, t);
    const int first = static_cast<int>(outVertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
      const Vector3& v = vertices[i];
      // With t = 0.2 and next = 0.3, a vertex midway along z lands at 0.25.
      const float u = Mathf::Lerp(t, next, Fraction(v.z, b.min().z, b.size().z));
      const engine::Quaternion facing = engine::Quaternion::LookRotation(spline.GetDirection(u, true), Vector3::Up());
      // The vertex's z is left out because it has already been used to choose u.
      const Vector3 bent = spline.GetPoint(Mathf::Min(u, kMax)) + facing * Vector3::Scale({v.x, v.y, 0.0f}, settings.scale);
      outVertices.push_back(place.MultiplyPoint3x4(bent));
      const Vector2 baseUV = i < uv.size() ? uv[i] : Vector2();
      outUV.push_back({ArcLengthAt(table, u), ComputeUVY(v, baseUV, b)});
    }
    outNormals.insert(outNormals.end(), base.normals().begin(), base.normals().end());
    outColors.insert(outColors.end(), base.colors().begin(), base.colors().end());
    // Base indices start at 0 for each copy, so they are shifted: index 3 in the second copy of a
    // 24-vertex mesh becomes 27.
    for (int index : triangles) outTriangles.push_back(first + index);
    // An open path ends with the copy that reaches kMax; a looped one goes on until a copy has
    // started there.
    if (spline.loop ? t >= kMax : next >= kMax) break;
    t = Mathf::Min(next, kMax);
  }

  auto mesh = std::make_unique<engine::Mesh>(base.name() + " along path");
  if (outVertices.size() > 65535) mesh->SetIndexFormat(engine::IndexFormat::UInt32);
  mesh->SetVertices(std::move(outVertices));
  // The count comes from the mesh because outVertices has been moved from. A base mesh without
  // normals fails the match and leaves them unset.
  if (outNormals.size() == mesh->vertices().size()) mesh->SetNormals(std::move(outNormals));
  if (outColors.size() == mesh->vertices().size()) mesh->SetColors(std::move(outColors));
  mesh->SetUVs(std::move(outUV));
  mesh->SetTriangles(outTriangles, 0);
  return mesh;
}

bool MeshFollowPath::EditorUpdate() {
  FerrowSpline* spline = path.Get();
  if (spline == nullptr) return false;
  if (!_initialized || spline->lastChangeHash != _splineChangeHash) _triggerUpdate = true;
  _initialized = true;
  _splineChangeHash = spline->lastChangeHash;
  const engine::Mesh* base = baseMesh.Get();
  // Without a base mesh the trigger stays set, so the rebuild happens once a mesh is assigned,
  // even though the spline's hash is already recorded.
  if (!_triggerUpdate || base == nullptr) return false;
  _triggerUpdate = false;
  // The matrix takes the bent points from world space into this object's space. built_ owns the
  // result, and the filter is given only a pointer to it.
  built_ = Bend(*base, *spline, *this, transform()->worldToLocalMatrix());
  if (auto* filter = GetComponent<engine::MeshFilter>()) filter->SetSharedMesh(built_.get());
  return true;
}

}  // namespace zanthe
