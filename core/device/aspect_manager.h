#pragma once
// Adapts placements to the screen's shape: a value from 0 (4:3) to 1 (2.1:1) that positioners
// interpolate by, and filters that show objects only on tablet- or phone-shaped screens.
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/render/camera.h"
#include "framework/behaviour/master_behaviour.h"

namespace zanthe {

class AspectRatioPositioner;
class AspectRatioFilter;

class AspectManager : public MasterBehaviour {
  ENGINE_OBJECT(AspectManager, MasterBehaviour)

 public:
  engine::Handle<engine::Camera> mainCamera;
  bool useDebug = false;
  float debugRange = 0.0f;  // 0..1, replaces the computed value while useDebug is set

  template <class V>
  void Visit(V& v) {
    v("mainCamera", mainCamera);
    v("useDebug", useDebug);
    v("debugRange", debugRange);
  }

  static constexpr float _minAspect = 1.3333f;
  static constexpr float _maxAspect = 2.1f;
  // (aspect - 4:3) / (2.1 - 4:3), clamped to [0, 1].
  static float AspectValue(float aspect);

  float GetAspectRangeValue();
  void AssignAspectPositioner(AspectRatioPositioner* positioner);
  void AssignAspectFilter(AspectRatioFilter* filter);

  void Init() override;
  void Tick() override;

 private:
  float CameraAspect() const;

  float _cameraAspect = 0.0f;
  float _prevDebugRange = 0.0f;
  std::vector<engine::Handle<AspectRatioPositioner>> _aspectPositioners;
  std::vector<engine::Handle<AspectRatioFilter>> _aspectFilters;
};

class AspectRatioPositioner : public MasterBehaviour {
  ENGINE_OBJECT(AspectRatioPositioner, MasterBehaviour)

 public:
  // The placement at the widest aspect; the object's own placement is the narrowest.
  struct AspectTransform {
    bool useAspectPosition = true;
    bool useAspectScale = false;
    bool useAspectRotation = false;
    engine::Handle<engine::Transform> maxTransform;

    template <class V>
    void Visit(V& v) {
      v("useAspectPosition", useAspectPosition);
      v("useAspectScale", useAspectScale);
      v("useAspectRotation", useAspectRotation);
      v("maxTransform", maxTransform);
    }

    void Init(engine::Transform* transform);
    void SetAspectPosition(float value);
    void SetAspectScale(float value);
    void SetAspectRotation(float value);

   private:
    engine::Vector3 _minPosition;
    engine::Vector3 _minScale;
    engine::Quaternion _minRotation;
    engine::Handle<engine::Transform> _thisTransform;
  };

  AspectTransform aspectTransform;

  template <class V>
  void Visit(V& v) {
    v("aspectTransform", aspectTransform);
  }

  void Init() override;
  void Setup() override;
  void DoTransformAdjustment();

 private:
  engine::Handle<AspectManager> _aspectManager;
};

class AspectRatioFilter : public engine::Behaviour {
  ENGINE_OBJECT(AspectRatioFilter, engine::Behaviour)

 public:
  enum class AspectType : int { None = 0, iPad = 1, iPhone = 2 };
  AspectType aspect = AspectType::None;

  template <class V>
  void Visit(V& v) {
    v("aspect", aspect);
  }

  // The screen's type: iPad below 22:15, else iPhone.
  static AspectType ScreenType();
  // Shows the object exactly when its aspect is the screen's type.
  void UpdateFilter();

 protected:
  void Start() override;
};

ENGINE_ENUM_NAMES(AspectRatioFilter::AspectType, {AspectRatioFilter::AspectType::None, "None"},
                  {AspectRatioFilter::AspectType::iPad, "iPad"}, {AspectRatioFilter::AspectType::iPhone, "iPhone"})

}  // namespace zanthe
