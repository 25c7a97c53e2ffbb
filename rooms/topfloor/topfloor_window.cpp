/*
 * Drives the window from a set of timers that Tick advances: a crossfade between two blend shapes,
 * a height change for opening and closing, and a delay before the meshes appear. A negative timer
 * is idle and zero or more is running. The opening and closing calls mostly store a wanted shape
 * and start a timer; Tick notices the new shape and begins the crossfade. Setup has to run first,
 * since it gathers the meshes, the original scale and the halo's range.
 */
#include "rooms/topfloor/topfloor_window.h"

#include "core/game/game.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/object/game_object.h"
#include "engine/render/material.h"
#include "framework/util/animation_curve_extensions.h"
#include "rooms/topfloor/topfloor_rooms.h"
#include "rooms/topfloor/topfloor_sounds.h"

namespace zanthe {

namespace {
constexpr const char* kHaloDirection = "_HaloDirection";

TopFloor* TheRoom() {
  Game* game = Game::Instance();
  return game != nullptr ? game->topFloor() : nullptr;
}
}  // namespace

void TopFloorWindow::Setup() {
  _renderers.clear();
  for (engine::SkinnedMeshRenderer* r : gameObject()->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true)) {
    _renderers.emplace_back(r);
  }
  TopFloor* room = TheRoom();
  if (room != nullptr) {
    _sceneTransform = room->sceneTransform;
    if (auto* selector = dynamic_cast<ITopFloorSelectorQuery*>(room->magicObjectSelector.Get())) {
      _haloTargetObject = selector->GetGraphicsPivot();
    }
    if (const engine::Transform* table = room->tableTransform.Get()) _haloBottomPos = table->position().y;
  }
  // The pivot's height at this moment becomes the top of the halo's range, with the table as the
  // bottom, so the selector should be in its raised position when Setup runs.
  if (const engine::Transform* target = _haloTargetObject.Get()) _haloTopPos = target->position().y;
  _originalWindowScale = transform()->localScale();
  engine::Renderer* halo = haloRenderer.Get();
  engine::Material* material = halo != nullptr ? halo->material() : nullptr;
  // Read before the Tick that ends Setup, because HaloStep overwrites this property.
  if (material != nullptr) _haloOriginalDirection = material->GetFloat(engine::Shader::PropertyToID(kHaloDirection));
  SetWindowType(windowType);
  // With the default 0.5 s curve the timer stands at 1.5, so the Tick below evaluates the curve
  // once past its end and then sets the timer idle.
  _fadeInAnimationTime = AnimationCurveExtensions::Duration(fadeInCurve) + 1.0f;  // already shown
  // The meshes stay hidden until the delay started by SetOpenCloseWindowType runs out or
  // CloseWindow shows them.
  SetRenderersEnabled(false);
  Tick();
}

// Both numbers are cast unchecked, so they must be values of the enum. The opening shape is taken
// up by the next Tick; the closing one waits for CloseWindow.
void TopFloorWindow::SetOpenCloseWindowType(int openWindow, int closeWindow) {
  windowType = static_cast<WindowType>(openWindow);
  _closeWindowType = static_cast<WindowType>(closeWindow);
  _fadeInDelay = windowOpenFromCloseDelay;
}

void TopFloorWindow::SetWindowType(WindowType type) {
  windowType = type;
  _prevWindow = _currentWindow;
  // None has no blend shape, so its side of the crossfade stays idle. Going from Large to Small
  // fades shape 1 out while shape 2 fades in.
  _fadeOutAnimationTime = _prevWindow != WindowType::None ? 0.0f : -1.0f;
  _fadeInAnimationTime = type != WindowType::None ? 0.0f : -1.0f;
  _currentWindow = type;
}

void TopFloorWindow::OpenWindow() {
  windowType = WindowType::SquareLargeLong;
  PlayTopFloorEffect(&TopFloorAudioHub::room_windowOpenAtStartOfEndingSequenceEffect,
                     "room_windowOpenAtStartOfEndingSequenceEffect");
  _openAnimationTime = 0.0f;
}

void TopFloorWindow::CloseWindow() {
  windowType = _closeWindowType;
  PlayTopFloorEffect(&TopFloorAudioHub::room_windowCloseEffect, "room_windowCloseEffect");
  _closeAnimationTime = 0.0f;
  // The opening ends by switching the scenery and meshes off, so they must come back on or the
  // closing would run unseen.
  SetEnabled(true);
}

void TopFloorWindow::SetEnabled(bool enabled) {
  if (engine::Transform* scene = _sceneTransform.Get()) scene->gameObject()->SetActive(enabled);
  SetRenderersEnabled(enabled);
}

void TopFloorWindow::SetRenderersEnabled(bool enabled) {
  for (const auto& handle : _renderers) {
    if (engine::SkinnedMeshRenderer* r = handle.Get()) r->SetEnabled(enabled);
  }
}

void TopFloorWindow::SetBlenShapeValue(WindowType type, float value) {
  // None gives -1 and is skipped. Curve values of 0 to 1 become weights of 0 to 100, so 0.25 sets
  // 25.
  const int shape = static_cast<int>(type) - 1;
  if (shape < 0) return;
  for (const auto& handle : _renderers) {
    engine::SkinnedMeshRenderer* r = handle.Get();
    if (r != nullptr && r->sharedMesh() != nullptr) r->SetBlendShapeWeight(shape, value * 100.0f);
  }
}

void TopFloorWindow::Tick() {
  if (windowType != _currentWindow) SetWindowType(windowType);
  float dt = engine::Time::deltaTime();
  // A delay of exactly 0 still counts as running and shows the meshes on the next Tick that has
  // time to subtract.
  if (_fadeInDelay >= 0.0f) {
    _fadeInDelay -= dt;
    if (_fadeInDelay < 0.0f) {
      SetRenderersEnabled(true);
      PlayTopFloorEffect(&TopFloorAudioHub::room_windowOpenWhenSelectingObjectEffect, "room_windowOpenWhenSelectingObjectEffect");
    }
    dt = 0.0f;  // the shapes wait for the delay
  }
  FadeStep(dt);
  // The scale steps take the frame's real time, since dt may have been zeroed for the delay.
  ScaleStep(_openAnimationTime, openWindowScaleCurve, true, engine::Time::deltaTime());
  ScaleStep(_closeAnimationTime, closeWindowScaleCurve, false, engine::Time::deltaTime());
  HaloStep();
}

void TopFloorWindow::FadeStep(float dt) {
  if (_fadeInAnimationTime >= 0.0f) {
    _fadeInAnimationTime += dt;
    SetBlenShapeValue(_currentWindow, fadeInCurve.Evaluate(_fadeInAnimationTime));
    // Checked after the weight is set, so the last step applies the curve's value at or past its
    // end before the timer goes idle.
    if (_fadeInAnimationTime > AnimationCurveExtensions::Duration(fadeInCurve)) _fadeInAnimationTime = -1.0f;
  }
  if (_fadeOutAnimationTime >= 0.0f) {
    _fadeOutAnimationTime += dt;
    SetBlenShapeValue(_prevWindow, fadeOutCurve.Evaluate(_fadeOutAnimationTime));
    if (_fadeOutAnimationTime > AnimationCurveExtensions::Duration(fadeOutCurve)) _fadeOutAnimationTime = -1.0f;
  }
}

// Adds the curve's value to the original height, not the current one, so nothing builds up over
// frames: a height of 2 and a curve value of 0.5 give 2.5. The timer is a reference, so the
// caller's own member is advanced and set idle.
void TopFloorWindow::ScaleStep(float& time, const engine::AnimationCurve& curve, bool disableAtEnd, float dt) {
  if (time < 0.0f) return;
  time += dt;
  const engine::Vector3 s = _originalWindowScale;
  transform()->SetLocalScale({s.x, s.y + curve.Evaluate(time), s.z});
  if (time <= AnimationCurveExtensions::Duration(curve)) return;
  time = -1.0f;
  if (disableAtEnd) SetEnabled(false);
}

float TopFloorWindow::haloDirection() const {
  const engine::Transform* target = _haloTargetObject.Get();
  // Equal heights would divide by zero below.
  if (target == nullptr || _haloTopPos == _haloBottomPos) return _haloOriginalDirection;
  // Zero at the top and 1 at the table. With top 5, bottom 1 and the target at 2, f is 0.75,
  // giving three quarters of the original direction.
  const float f = 1.0f - (target->position().y - _haloBottomPos) / (_haloTopPos - _haloBottomPos);
  return engine::Mathf::Lerp(0.0f, _haloOriginalDirection, f);
}

void TopFloorWindow::HaloStep() {
  engine::Renderer* halo = haloRenderer.Get();
  engine::Material* material = halo != nullptr ? halo->material() : nullptr;
  if (material == nullptr) return;
  material->SetFloat(kHaloDirection, haloDirection());
  TopFloor* room = TheRoom();
  topFloorBackgroundColor* sky = room != nullptr ? room->backgroundColor.Get() : nullptr;
  const engine::Material* skyHalo = sky != nullptr ? sky->windowHalo.Get() : nullptr;
  // Copied on every Tick, so the halo keeps up with changes to the sky's halo colour.
  if (skyHalo != nullptr) material->SetColor("_Color", skyHalo->GetColor(engine::Shader::PropertyToID("_Color")));
}

}  // namespace zanthe
