/*
 * Stamps copies of a small mesh onto the vertices of a target mesh, merges them into one mesh and
 * shows it on a child object. Furify drives the work: it picks the piece, reads the target into a
 * Surface, refreshes the centres of the bare areas, has BuildFur make the mesh and passes it to
 * ShowFur. Those two use the target without checking it, so they depend on the checks Furify makes
 * first.
 */
#include "rooms/laboratory/monster_fur_covering.h"

#include <algorithm>

#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/object/game_object.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace zanthe {

using engine::Matrix4x4;
using engine::Vector3;

// The covered mesh as the fur reads it, in the target's local space.
struct MonsterFurCovering::Surface {
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<engine::Vector4> tangents;
  std::vector<engine::Vector2> uv;
  std::vector<engine::Color> colors;
  std::vector<engine::BoneWeight> boneWeights;
  // Filled in by Furify and not by ReadSurface. It decides whether the fur gets bone weights and
  // bind poses.
  bool skinned = false;
};

namespace {

// Vertex streams can be shorter than the vertex list or empty, so an index past the end gives a
// default value instead of reading out of bounds.
template <class T>
T At(const std::vector<T>& values, std::size_t i) {
  return i < values.size() ? values[i] : T();
}

void AddShapeFrame(std::vector<Vector3>& into, const std::vector<Vector3>& deltas) {
  for (std::size_t i = 0; i < into.size() && i < deltas.size(); ++i) into[i] += deltas[i];
}

}  // namespace

bool MonsterFurCovering::NoFurAreaInfo::Covers(const Vector3& localVertex) const {
  Vector3 d = localVertex - noFurLocalPosition;
  if (useCustomDistance) {
    d.x *= 0.5f;
    d.y *= 2.0f;
  }
  return d.SqrMagnitude() / radius < 1.0f;
}

void MonsterFurCovering::Awake() {
  // Has to be settled before Start, because Furify gives up without a target.
  if (!targetGameObject) targetGameObject = gameObject();
}

void MonsterFurCovering::Start() { Furify(); }

engine::Mesh* MonsterFurCovering::GetMesh() const {
  const engine::GameObject* target = targetGameObject.Get();
  if (target == nullptr) return nullptr;
  // A mesh filter wins over a skinned renderer, but one without a mesh is passed over and the
  // skinned mesh is tried next.
  if (const auto* filter = target->GetComponent<engine::MeshFilter>(); filter != nullptr && filter->sharedMesh() != nullptr) {
    return filter->sharedMesh();
  }
  const auto* skinned = target->GetComponent<engine::SkinnedMeshRenderer>();
  return skinned != nullptr ? skinned->sharedMesh() : nullptr;
}

engine::Material* MonsterFurCovering::GetMaterial() const {
  const engine::GameObject* target = targetGameObject.Get();
  const engine::Renderer* r = target != nullptr ? target->GetComponent<engine::Renderer>() : nullptr;
  return r != nullptr ? r->sharedMaterial() : nullptr;
}

MonsterFurCovering::Surface MonsterFurCovering::ReadSurface(const engine::Mesh& covered) const {
  Surface s;
  s.vertices = covered.vertices();
  s.normals = covered.normals();
  s.tangents = covered.tangents();
  s.uv = covered.uv();
  s.colors = covered.colors();
  s.boneWeights = covered.boneWeights();
  // An index of -1 means no blend shape. Otherwise the deltas of frame 0 are added in full, so the
  // fur sits on the deformed surface and not on the base mesh.
  if (blendShapeIndex != -1 && blendShapeIndex < covered.blendShapeCount() &&
      covered.GetBlendShapeFrameCount(blendShapeIndex) > 0) {
    std::vector<Vector3> dv, dn, dt;
    if (covered.GetBlendShapeFrameVertices(blendShapeIndex, 0, dv, dn, dt)) {
      AddShapeFrame(s.vertices, dv);
      AddShapeFrame(s.normals, dn);
      // The w component is left alone, since it holds the tangent's handedness and not a
      // direction.
      for (std::size_t i = 0; i < s.tangents.size() && i < dt.size(); ++i) {
        s.tangents[i].x += dt[i].x;
        s.tangents[i].y += dt[i].y;
        s.tangents[i].z += dt[i].z;
      }
    }
  }
  return s;
}

std::unique_ptr<engine::Mesh> MonsterFurCovering::BuildFur(const Surface& s, const engine::Mesh& piece) {
  const engine::Transform* target = targetGameObject->transform();
  const Matrix4x4 toLocal = target->worldToLocalMatrix();
  std::vector<Vector3> vertices, normals;
  std::vector<engine::Vector4> tangents;
  std::vector<engine::Vector2> uv;
  std::vector<engine::Color> colors;
  std::vector<engine::BoneWeight> weights;
  std::vector<int> triangles;
  const std::vector<int> pieceTriangles = piece.triangles();
  _furPieceCount = 0;
  for (std::size_t i = 0; i < s.vertices.size(); ++i) {
    // A mesh without vertex colours is furred all over at weight 1. With colours, red is the
    // weight, and 0 leaves the vertex bare.
    const float w = s.colors.empty() ? 1.0f : At(s.colors, i).r;
    const Vector3 v = s.vertices[i];
    const bool bare = std::any_of(noFurAreas.begin(), noFurAreas.end(), [&](const NoFurAreaInfo& a) { return a.Covers(v); });
    if (w <= 0.0f || bare) continue;
    const engine::Vector4 t = At(s.tangents, i);
    const Vector3 forward = target->TransformDirection({t.x, t.y, t.z});
    const Vector3 up = target->TransformDirection(At(s.normals, i));
    // With weight 0.5, accessoryScale 1, scaleFactor 2 and randomScale 0.2, the random factor lies
    // between 0.8 and 1.2 and so does the size.
    const float size = w * accessoryScale * scaleFactor * engine::Random::Range(1.0f - randomScale, 1.0f + randomScale);
    // The piece is placed in world space and then brought back into the target's local space. The
    // size is therefore in world units, and a scaled target does not scale its fur a second time.
    const Matrix4x4 place = toLocal * Matrix4x4::TRS(target->TransformPoint(v), engine::Quaternion::LookRotation(forward, up),
                                                      Vector3(size, size, size));
    // Indices in the piece count from 0, so each copy shifts them by the vertices already written:
    // with 4 vertices per piece, index 2 of the second copy becomes 6.
    const int first = static_cast<int>(vertices.size());
    for (std::size_t k = 0; k < piece.vertices().size(); ++k) {
      vertices.push_back(place.MultiplyPoint3x4(piece.vertices()[k]));
      normals.push_back(place.MultiplyVector(At(piece.normals(), k)).Normalized());
      const engine::Vector4 pt = At(piece.tangents(), k);
      const Vector3 tangent = place.MultiplyVector({pt.x, pt.y, pt.z}).Normalized();
      tangents.push_back({tangent.x, tangent.y, tangent.z, pt.w});
      colors.push_back(piece.colors().empty() ? engine::Color(1, 1, 1, 1) : At(piece.colors(), k));
      // All vertices of a copy take the texture coordinate of the vertex they grow from, so under
      // the target's material the whole copy samples the colour of that spot.
      uv.push_back(At(s.uv, i));
      // One shared weight for the whole copy makes it follow the skin rigidly instead of bending.
      if (s.skinned) weights.push_back(At(s.boneWeights, i));
    }
    for (int index : pieceTriangles) triangles.push_back(first + index);
    ++_furPieceCount;
  }
  auto mesh = std::make_unique<engine::Mesh>(std::string(kFurObjectName) + " mesh");
  // 16-bit indices cannot address more vertices than this, so the format must be widened before
  // the triangles are set.
  if (vertices.size() > 65535) mesh->SetIndexFormat(engine::IndexFormat::UInt32);
  mesh->SetVertices(std::move(vertices));
  mesh->SetNormals(std::move(normals));
  mesh->SetTangents(std::move(tangents));
  mesh->SetColors(std::move(colors));
  mesh->SetUVs(std::move(uv));
  if (s.skinned) mesh->SetBoneWeights(std::move(weights));
  mesh->SetTriangles(triangles, 0);
  return mesh;
}

void MonsterFurCovering::Furify() {
  // Only hides the renderer and keeps the mesh. Showing the fur again takes another call with a
  // non-zero scale, which rebuilds it.
  if (accessoryScale == 0.0f) {
    if (engine::Renderer* r = _furRenderer.Get()) r->SetEnabled(false);
    return;
  }
  engine::GameObject* target = targetGameObject.Get();
  engine::Mesh* covered = GetMesh();
  if (target == nullptr || covered == nullptr || accessories.empty()) return;
  currentAccessory = std::clamp(currentAccessory, 0, static_cast<std::int32_t>(accessories.size()) - 1);
  const engine::Mesh* piece = accessories[static_cast<std::size_t>(currentAccessory)].Get();
  if (piece == nullptr) return;
  Surface surface = ReadSurface(*covered);
  const auto* skin = target->GetComponent<engine::SkinnedMeshRenderer>();
  // A skinned renderer alone is not enough: GetMesh may have taken the mesh from a filter, whose
  // vertices do not belong to these bones.
  surface.skinned = skin != nullptr && skin->sharedMesh() == covered;
  // The areas are tested against local vertices, so their centres are converted first. An area
  // without a transform keeps the local position it already has.
  for (NoFurAreaInfo& area : noFurAreas) {
    if (const engine::Transform* t = area.transform.Get()) area.noFurLocalPosition = target->transform()->InverseTransformPoint(t->position());
  }
  std::unique_ptr<engine::Mesh> mesh = BuildFur(surface, *piece);
  // The copied weights refer to the covered mesh's bones, so the fur needs the same bind poses to
  // deform along with it.
  if (surface.skinned) mesh->SetBindposes(covered->bindposes());
  ShowFur(std::move(mesh));
}

void MonsterFurCovering::ShowFur(std::unique_ptr<engine::Mesh> mesh) {
  engine::GameObject* target = targetGameObject.Get();
  const auto* skin = target->GetComponent<engine::SkinnedMeshRenderer>();
  const bool skinned = skin != nullptr && skin->sharedMesh() == GetMesh();
  if (!_furGO) {
    engine::GameObject* fur = engine::GameObject::Create(kFurObjectName, target->transform());
    // The kind of renderer is chosen when the child is first made and is kept for later builds.
    if (skinned) {
      _furRenderer = fur->AddComponent<engine::SkinnedMeshRenderer>();
    } else {
      fur->AddComponent<engine::MeshFilter>();
      _furRenderer = fur->AddComponent<engine::MeshRenderer>();
    }
    _furGO = fur;
  }
  engine::Transform* furTransform = _furGO->transform();
  // The vertices are already in the target's local space, so any offset, turn or scale left on the
  // child would shift the fur off the surface.
  furTransform->SetLocalPosition(Vector3());
  furTransform->SetLocalRotation(engine::Quaternion::Identity());
  furTransform->SetLocalScale(Vector3::One());
  if (auto* furSkin = dynamic_cast<engine::SkinnedMeshRenderer*>(_furRenderer.Get()); furSkin != nullptr && skin != nullptr) {
    furSkin->SetSharedMesh(mesh.get());
    // Sharing the target's bones lets the fur follow the animation with no work per frame here.
    furSkin->SetBones(skin->bones());
    furSkin->SetQuality(skin->quality());
    furSkin->SetRootBone(skin->rootBone());
    furSkin->SetUpdateWhenOffscreen(skin->updateWhenOffscreen());
    furSkin->SetSkinnedMotionVectors(skin->skinnedMotionVectors());
  } else if (auto* filter = _furGO->GetComponent<engine::MeshFilter>()) {
    filter->SetSharedMesh(mesh.get());
  }
  // The old mesh goes only once nothing shows it any more.
  _furMesh = std::move(mesh);
  engine::Renderer* r = _furRenderer.Get();
  if (engine::Material* material = GetMaterial()) r->SetSharedMaterial(material);
  r->SetEnabled(true);
}

}  // namespace zanthe
