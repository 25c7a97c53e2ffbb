/*
 * Creates a child camera point for each direction key on waking, placed on the spline at the key's
 * time and turned towards the key's direction.
 */
#include "core/rails/create_rail_points_from_spline_direction_vectors.h"

#include "core/rails/rail_camera_point.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"

namespace zanthe {

void CreateRailPointsFromSplineDirectionVectors::Awake() {
  FerrowSpline* path = spline.Get();
  SplineExtensionDirectionVector* keys = directionVectors.Get();
  // Without a spline or a key list, no children are made.
  if (path == nullptr || keys == nullptr || keys->GetDirectionVectors() == nullptr) return;
  // Copied first: creating children must not disturb the key list being read.
  const std::vector<DirectionVector> list = *keys->GetDirectionVectors();
  for (std::size_t i = 0; i < list.size(); ++i) {
    engine::GameObject* child = engine::GameObject::Create("RailCameraPoint " + std::to_string(i), transform());
    child->transform()->SetRotation(engine::Quaternion::LookRotation(list[i].direction, engine::Vector3::Up()));
    child->transform()->SetPosition(path->GetPoint(list[i].time));
    // Stores the same key time that placed the child, so its rail time and its position on the
    // spline agree.
    child->AddComponent<RailCameraPoint>()->railTime = list[i].time;
  }
}

}  // namespace zanthe
