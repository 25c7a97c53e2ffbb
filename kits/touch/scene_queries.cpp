/*
 * Prefers the camera from the installed answer and falls back when that is unset or null.
 */
#include "kits/touch/scene_queries.h"

#include "engine/render/camera.h"

namespace zanthe {

engine::Camera* SceneQueries::MainCamera() {
  if (answers_.mainCamera) {
    if (engine::Camera* camera = answers_.mainCamera()) return camera;
  }
  return engine::Camera::main();
}

}  // namespace zanthe
