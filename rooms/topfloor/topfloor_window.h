#pragma once
// The room window: skinned meshes whose blend shapes form the window's shapes. It comes into
// view in the chosen object's shape after a delay, opens wide (and switches the scenery off)
// when a puzzle's last step starts, and closes to the object's closing shape after the
// ceremony. Its halo points down as the selector comes down to the table.
#include <vector>

#include "engine/base/text.h"
#include "engine/math/animation_curve.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "framework/behaviour/master_behaviour.h"
#include "rooms/topfloor/topfloor_interfaces.h"

namespace zanthe {

// Type k >= 1 is blend shape k - 1 of every window mesh.
enum class TopFloorWindowType : int {
  None = 0, SquareSmall = 1, Large = 2, Small = 3, Closed = 4, Square = 5, SquareLargeLong = 6, SquareLarge = 7
};
ENGINE_ENUM_NAMES(TopFloorWindowType, {TopFloorWindowType::None, "None"}, {TopFloorWindowType::SquareSmall, "SquareSmall"},
                  {TopFloorWindowType::Large, "Large"}, {TopFloorWindowType::Small, "Small"},
                  {TopFloorWindowType::Closed, "Closed"}, {TopFloorWindowType::Square, "Square"},
                  {TopFloorWindowType::SquareLargeLong, "SquareLargeLong"}, {TopFloorWindowType::SquareLarge, "SquareLarge"})

class TopFloorWindow : public MasterBehaviour, public ITopFloorWindow {
  ENGINE_OBJECT(TopFloorWindow, MasterBehaviour)

 public:
  using WindowType = TopFloorWindowType;

  engine::Handle<engine::Renderer> haloRenderer;
  engine::AnimationCurve fadeInCurve = engine::AnimationCurve::Linear(0, 0, 0.5f, 1);
  engine::AnimationCurve fadeOutCurve = engine::AnimationCurve::Linear(0, 1, 0.5f, 0);
  engine::AnimationCurve openWindowScaleCurve = engine::AnimationCurve::Linear(0, 0, 1, 0);
  engine::AnimationCurve closeWindowScaleCurve = engine::AnimationCurve::Linear(0, 0, 1, 0);
  WindowType windowType = WindowType::None;
  float windowOpenFromCloseDelay = 0.5f;  // seconds

  template <class V>
  void Visit(V& v) {
    v("haloRenderer", haloRenderer);
    v("fadeInCurve", fadeInCurve);
    v("fadeOutCurve", fadeOutCurve);
    v("openWindowScaleCurve", openWindowScaleCurve);
    v("closeWindowScaleCurve", closeWindowScaleCurve);
    v("windowType", windowType);
    v("windowOpenFromCloseDelay", windowOpenFromCloseDelay);
  }

  void Setup() override;
  void Tick() override;

  void SetOpenCloseWindowType(int openWindow, int closeWindow) override;
  void SetWindowType(WindowType type);
  void OpenWindow() override;
  void CloseWindow();
  void SetEnabled(bool enabled);
  void SetRenderersEnabled(bool enabled);
  void SetBlenShapeValue(WindowType type, float value);

  WindowType currentWindow() const { return _currentWindow; }
  float haloDirection() const;

 private:
  void FadeStep(float dt);
  void ScaleStep(float& time, const engine::AnimationCurve& curve, bool disableAtEnd, float dt);
  void HaloStep();

  std::vector<engine::Handle<engine::SkinnedMeshRenderer>> _renderers;
  engine::Handle<engine::Transform> _sceneTransform;
  engine::Handle<engine::Transform> _haloTargetObject;
  float _fadeInDelay = -1.0f;
  float _fadeInAnimationTime = -1.0f;
  float _fadeOutAnimationTime = -1.0f;
  float _openAnimationTime = -1.0f;
  float _closeAnimationTime = -1.0f;
  engine::Vector3 _originalWindowScale{1, 1, 1};
  WindowType _currentWindow = WindowType::None;
  WindowType _prevWindow = WindowType::None;
  WindowType _closeWindowType = WindowType::Small;
  float _haloOriginalDirection = 0.0f;
  float _haloTopPos = 0.0f;
  float _haloBottomPos = 0.0f;
};

}  // namespace zanthe
