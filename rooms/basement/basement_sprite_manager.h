#pragma once
// The flat creatures around the singing head: cave singers in the holes of the cave wall,
// ghosts on a path behind the head and dancers on a path in front of the scene. The manager
// builds them from their templates, ticks them, and hands out the curves, voices and kinds
// they draw in turn. Its touch and music parts answer the touches and the head's parts.
#include <memory>
#include <vector>

#include "core/rails/ferrow_spline.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector2.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/template_asset.h"
#include "framework/behaviour/master_behaviour.h"
#include "rooms/basement/sprite_music_controller.h"
#include "rooms/basement/sprite_touch_controller.h"

namespace zanthe {

class TouchSprite;
class TouchSpriteCave;
class TouchSpriteGhost;

enum class SpriteVoiceVariation : int { None = 0, Voice01 = 1, Voice02 = 2 };
ENGINE_ENUM_NAMES(SpriteVoiceVariation, {SpriteVoiceVariation::None, "None"},
                  {SpriteVoiceVariation::Voice01, "Voice01"}, {SpriteVoiceVariation::Voice02, "Voice02"})

struct SpriteBodyVariation {
  engine::Handle<engine::Sprite> headSprite;
  engine::Handle<engine::Sprite> bodySprite;
  SpriteVoiceVariation voiceVariation = SpriteVoiceVariation::None;

  template <class V>
  void Visit(V& v) {
    v("headSprite", headSprite);
    v("bodySprite", bodySprite);
    v("voiceVariation", voiceVariation);
  }
};

// A hole in the cave wall with its singer's shown and hidden places.
class CaveHole : public MasterBehaviour {
  ENGINE_OBJECT(CaveHole, MasterBehaviour)

 public:
  engine::Handle<engine::Transform> transformRef;  // this object's when unset
  engine::Handle<engine::Renderer> holeRenderer;
  engine::Handle<engine::Renderer> maskRenderer;
  engine::Vector3 visibleTargetPosition;
  engine::Vector3 hiddenTargetPosition{5.0f, -2.0f, 0.0f};
  int startVariationIndex = 0;

  template <class V>
  void Visit(V& v) {
    v("transformRef", transformRef);
    v("holeRenderer", holeRenderer);
    v("maskRenderer", maskRenderer);
    v("visibleTargetPosition", visibleTargetPosition);
    v("hiddenTargetPosition", hiddenTargetPosition);
    v("startVariationIndex", startVariationIndex);
  }

  engine::Transform* Where() { return transformRef ? transformRef.Get() : transform(); }
  engine::Vector3 GetInverseHiddenTargetPosition() { return Where()->TransformPoint(hiddenTargetPosition); }
};

class GhostSpawnPosition : public MasterBehaviour {
  ENGINE_OBJECT(GhostSpawnPosition, MasterBehaviour)

 public:
  engine::Handle<engine::Transform> transformRef;  // this object's when unset
  float startingFlyTime = 0.0f;

  template <class V>
  void Visit(V& v) {
    v("transformRef", transformRef);
    v("startingFlyTime", startingFlyTime);
  }

  engine::Transform* Where() { return transformRef ? transformRef.Get() : transform(); }
};

class BasementSpriteManager : public MasterBehaviour {
  ENGINE_OBJECT(BasementSpriteManager, MasterBehaviour)

 public:
  engine::Handle<engine::Template> caveSingerTemplate;
  engine::Handle<engine::Template> ghostTemplate;
  engine::Handle<engine::Template> foregroundDancerTemplate;
  engine::Handle<engine::Template> foregroundDancerTemplate02;
  std::vector<engine::Handle<CaveHole>> caveHoles;
  std::vector<engine::Handle<GhostSpawnPosition>> ghostSpawns;
  engine::Handle<FerrowSpline> ghostSpawnSpline;
  engine::Handle<FerrowSpline> foregroundSquaresSpawnSpline;
  int foregroundSquareCount = 8;
  bool useGhostSplineMotion = false;
  float ghostSplineTimeOffset = 0.2f;
  std::vector<engine::AnimationCurve> ghostFlyAnimationCurves;
  std::vector<engine::AnimationCurve> caveSingerAppearAnimationCurve;
  std::vector<engine::AnimationCurve> caveSingerDisappearAnimationCurves;
  std::vector<engine::AnimationCurve> caveSingerAppearScaleAnimationCurves;
  std::vector<engine::AnimationCurve> caveSingerAppearRotationAnimationCurves;
  engine::Vector2 caveSingersAppearTime{0.5f, 1.0f};     // seconds, min and max
  engine::Vector2 caveSingersDisappearTime{0.5f, 1.0f};  // seconds, min and max
  std::vector<SpriteBodyVariation> caveSingerBodyVariations;
  std::vector<int> voiceNotes{0, 2, 4, 5, 7, 9, 11, 12, 14};
  SpriteTouchController spriteTouchController;
  SpriteMusicController spriteMusicController;

  template <class V>
  void Visit(V& v) {
    v("caveSingerTemplate", caveSingerTemplate);
    v("ghostTemplate", ghostTemplate);
    v("foregroundDancerTemplate", foregroundDancerTemplate);
    v("foregroundDancerTemplate02", foregroundDancerTemplate02);
    v("caveHoles", caveHoles);
    v("ghostSpawns", ghostSpawns);
    v("ghostSpawnSpline", ghostSpawnSpline);
    v("foregroundSquaresSpawnSpline", foregroundSquaresSpawnSpline);
    v("foregroundSquareCount", foregroundSquareCount);
    v("useGhostSplineMotion", useGhostSplineMotion);
    v("ghostSplineTimeOffset", ghostSplineTimeOffset);
    v("ghostFlyAnimationCurves", ghostFlyAnimationCurves);
    v("caveSingerAppearAnimationCurve", caveSingerAppearAnimationCurve);
    v("caveSingerDisappearAnimationCurves", caveSingerDisappearAnimationCurves);
    v("caveSingerAppearScaleAnimationCurves", caveSingerAppearScaleAnimationCurves);
    v("caveSingerAppearRotationAnimationCurves", caveSingerAppearRotationAnimationCurves);
    v("caveSingersAppearTime", caveSingersAppearTime);
    v("caveSingersDisappearTime", caveSingersDisappearTime);
    v("caveSingerBodyVariations", caveSingerBodyVariations);
    v("voiceNotes", voiceNotes);
    v("spriteTouchController", spriteTouchController);
    v("spriteMusicController", spriteMusicController);
  }

  void Init() override;
  void Tick() override;

  void AppearCaveSingers(bool appear);

  // Each hands out its list's next entry, in turn; an empty list hands out none.
  const engine::AnimationCurve* GetGhostFlyCurve();
  const engine::AnimationCurve* GetCaveSingerAppearCurve();
  const engine::AnimationCurve* GetCaveSingerDisappearCurve();
  const engine::AnimationCurve* GetCaveSingerAppearScaleCurve();
  const engine::AnimationCurve* GetCaveSingerAppearRotationCurve();
  int GetCaveSingerVoiceNote();
  // The variation at i, wrapped round the list; none for an empty list.
  const SpriteBodyVariation* GetCaveSingerBodyVariation(int i) const;

  std::vector<engine::Handle<TouchSprite>> touchSprites;  // singers, ghosts, dancers
  std::vector<engine::Handle<TouchSpriteCave>> caveHoleTouchSprites;
  std::vector<engine::Handle<TouchSpriteGhost>> ghostTouchSprites;
  int _ghostFlyCurveIndex = 0;
  int _caveSingerAppearCurveIndex = 0;
  int _disappearAnimCurveIndex = 0;
  int _caveSingerAppearScaleAnimCurveIndex = 0;
  int _caveSingerAppearRotationAnimCurveIndex = 0;
  int _caveSingerVoiceNoteIndex = 0;

 private:
  void CreateCaveSingers();
  void CreateGhosts();
  void CreateDancers();
  TouchSprite* Create(const engine::Template* from, const engine::Vector3& at, engine::Material* material);

  bool _caveSingersCalled = false;
};

}  // namespace zanthe
