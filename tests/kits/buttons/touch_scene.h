#pragma once
// Shared by the button and door tests: a square screen, the main camera 10 units in front of
// the origin looking along +z, and the scene's touch dispatcher (which starts two frames later).
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "kits/touch/simply_touch.h"

namespace zanthe::touch_scene {

inline void MakeCamera() {
  engine::GameObject* cam = engine::GameObject::Create("cam");
  cam->SetTag("MainCamera");
  cam->AddComponent<engine::Camera>();
  cam->transform()->SetPosition({0, 0, -10});
}

// 1000 x 1000 pixels; the origin is under pixel (500, 500).
inline SimplyTouch* MakeTouchScene() {
  engine::Input::Reset();
  engine::Screen::SetSize(1000, 1000, 0.0f);
  MakeCamera();
  SimplyTouch* dispatcher = engine::GameObject::Create("touch")->AddComponent<SimplyTouch>();
  dispatcher->ForceTouchMode = true;
  return dispatcher;
}

}  // namespace zanthe::touch_scene
