#pragma once
// Builders for rails made of straight segments, shared by the rail and walk tests.
#include <initializer_list>
#include <string>
#include <vector>

#include "core/rails/ferrow_spline.h"
#include "core/rails/rail.h"
#include "core/rails/rail_camera_point.h"
#include "core/rails/rail_connection_point.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"

namespace rail_test {

// A spline through the nodes, one straight segment between each pair (handles at the thirds,
// so spline time runs evenly along each segment).
inline void SetPolyline(zanthe::FerrowSpline& spline, std::initializer_list<engine::Vector3> nodes) {
  std::vector<engine::Vector3> n(nodes);
  spline.points.clear();
  spline.points.push_back(n.front());
  for (std::size_t i = 1; i < n.size(); ++i) {
    const engine::Vector3 step = (n[i] - n[i - 1]) / 3.0f;
    spline.points.push_back(n[i - 1] + step);
    spline.points.push_back(n[i - 1] + step * 2.0f);
    spline.points.push_back(n[i]);
  }
}

inline zanthe::Rail* MakeRail(const std::string& name, std::initializer_list<engine::Vector3> nodes,
                              float transitionMargin = 1.0f) {
  engine::GameObject* object = engine::GameObject::Create(name);
  engine::GameObject* path = engine::GameObject::Create(name + " spline", object->transform());
  SetPolyline(*path->AddComponent<zanthe::FerrowSpline>(), nodes);
  zanthe::Rail* rail = object->AddComponent<zanthe::Rail>();
  rail->railDirection = zanthe::RailDirection::Horizontal;
  rail->_transitionMargin = transitionMargin;
  return rail;
}

inline zanthe::RailCameraPoint* AddCameraPoint(zanthe::Rail& rail, float time, const engine::Quaternion& rotation) {
  engine::GameObject* object = engine::GameObject::Create("camera point", rail.transform());
  object->transform()->SetRotation(rotation);
  auto* point = object->AddComponent<zanthe::RailCameraPoint>();
  point->railTime = time;
  return point;
}

// A connection point joining rails at the given times; it registers when it starts.
inline zanthe::RailConnectionPoint* Connect(std::initializer_list<std::pair<zanthe::Rail*, float>> ends) {
  auto* point = engine::GameObject::Create("connection")->AddComponent<zanthe::RailConnectionPoint>();
  for (const auto& [rail, time] : ends) {
    zanthe::RailConnectionPoint::RailConnectionInfo info;
    info.rail = rail;
    info.time = time;
    point->connections.push_back(info);
  }
  return point;
}

}  // namespace rail_test
