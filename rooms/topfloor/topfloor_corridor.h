#pragma once
// The corridor between the lobby and the top floor. As the player walks its rail the boards
// crack open and fly apart in a wave, planks and stairs take on colour, the window rim's tint
// fades and boarded parts disappear. Everything follows the present spline time, so walking
// back closes it all again.
#include <vector>

#include "core/audio_controllers/audio_controller.h"
#include "core/character/character.h"
#include "core/game/corridor.h"
#include "core/rails/ferrow_spline.h"
#include "core/rails/movement_controller_rail.h"
#include "core/rails/spline_extension_direction_vector.h"
#include "core/rails/spline_extension_value_curve.h"
#include "engine/particles/particle_system.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "kits/interactibles/open_close_interactible.h"

namespace zanthe {

class TopFloorCorridor : public Corridor {
  ENGINE_OBJECT(TopFloorCorridor, Corridor)

 public:
  struct PlankData {
    engine::Handle<engine::Transform> plankTransform;
    engine::Vector3 initPos, targetPos;
    engine::Quaternion initRot, targetRot;
    float lerpSpeed = 5.0f;
    bool particlesSpawned = false;
  };

  std::vector<engine::Handle<OpenCloseInteractible>> doors;
  engine::Handle<Character> playerCharacter;
  std::vector<engine::Handle<OpenCloseInteractible>> slidingWindows;
  engine::Handle<FerrowSpline> navigationSpline;
  engine::Handle<SplineExtensionDirectionVector> directionVector;
  engine::Handle<SplineExtensionValueCurve> musicVolumeCurve, musicPanArea, musicLowpassFreqArea;
  engine::Handle<SplineExtensionValueCurve> windAmbienceVolumeCurve, ambienceWindow;
  engine::Handle<SplineExtensionValueCurve> downstairsAmbienceVolumeCurve, creakingWallVolumeCurve;
  float lerpStartTime = 0.3f;
  float lerpEndTime = 0.5f;
  float lerpStepOffset = 0.0f;
  float startGradientOffset = 0.0f;
  float EndGradientOffset = 0.0f;
  float crackOpenAtTime = 0.1f;
  engine::Handle<engine::Transform> outsideDownPlanksGroup, outsideUpPlanksGroup, insidePlanksGroup;
  float hidePlanksAtTime = 0.6f;
  engine::Handle<engine::GameObject> planksHideGroup;
  float hideWindowWallAtTime = 0.5f;
  engine::Handle<engine::GameObject> windowWallHideGroup;
  float colorLerpStartTime = 0.3f;
  float colorLerpEndTime = 0.5f;
  engine::Handle<engine::Material> planksMaterial;
  engine::Color planksMatEndColor = engine::Color::White();
  engine::Handle<engine::Material> stairsMaterial;
  engine::Color stairsEndColor = engine::Color::White();
  engine::Handle<engine::Renderer> windowRim;
  float windowRimLerpStartTime = 0.3f;
  float windowRimLerpEndTime = 0.5f;
  engine::Handle<engine::Transform> crackParticlesGroup;
  std::vector<engine::Handle<engine::ParticleSystem>> crackParticles;

  template <class V>
  void Visit(V& v) {
    Corridor::Visit(v);
    v("doors", doors);
    v("playerCharacter", playerCharacter);
    v("slidingWindows", slidingWindows);
    v("navigationSpline", navigationSpline);
    v("directionVector", directionVector);
    v("musicVolumeCurve", musicVolumeCurve);
    v("musicPanArea", musicPanArea);
    v("musicLowpassFreqArea", musicLowpassFreqArea);
    v("windAmbienceVolumeCurve", windAmbienceVolumeCurve);
    v("ambienceWindow", ambienceWindow);
    v("downstairsAmbienceVolumeCurve", downstairsAmbienceVolumeCurve);
    v("creakingWallVolumeCurve", creakingWallVolumeCurve);
    v("lerpStartTime", lerpStartTime);
    v("lerpEndTime", lerpEndTime);
    v("lerpStepOffset", lerpStepOffset);
    v("startGradientOffset", startGradientOffset);
    v("EndGradientOffset", EndGradientOffset);
    v("crackOpenAtTime", crackOpenAtTime);
    v("outsideDownPlanksGroup", outsideDownPlanksGroup);
    v("outsideUpPlanksGroup", outsideUpPlanksGroup);
    v("insidePlanksGroup", insidePlanksGroup);
    v("hidePlanksAtTime", hidePlanksAtTime);
    v("planksHideGroup", planksHideGroup);
    v("hideWindowWallAtTime", hideWindowWallAtTime);
    v("windowWallHideGroup", windowWallHideGroup);
    v("colorLerpStartTime", colorLerpStartTime);
    v("colorLerpEndTime", colorLerpEndTime);
    v("planksMaterial", planksMaterial);
    v("planksMatEndColor", planksMatEndColor);
    v("stairsMaterial", stairsMaterial);
    v("stairsEndColor", stairsEndColor);
    v("windowRim", windowRim);
    v("windowRimLerpStartTime", windowRimLerpStartTime);
    v("windowRimLerpEndTime", windowRimLerpEndTime);
    v("crackParticlesGroup", crackParticlesGroup);
    v("crackParticles", crackParticles);
  }

  std::vector<PlankData> outsideDownPlanks, outsideUpPlanks, insidePlanks;
  engine::Handle<MovementControllerRail> movementControllerRail;
  float playerSplineTime = 0.0f;

  // Places the player at the door of the level it came from and reads the plank groups.
  void Init() override;
  void Tick() override;

  void SetupPlanksArray(engine::Transform* group, std::vector<PlankData>& planks, float offset);
  void MovePlanksArray(std::vector<PlankData>& planks, float gradientOffsetDir, bool applyRotation,
                       bool spawnCrackParticles);
  // How far plank i opens at spline time t (0 closed .. 1 open); late planks whose window
  // clamps shut open at once when t reaches it.
  float PlankProgress(int i, float t) const;

 protected:
  // The planks and stairs materials are shared assets: put their colour back.
  void OnApplicationQuit() override;

 private:
  void ColourTick(float t);
  void HideGroupsTick(float t);
  void CrackAt(const PlankData& plank);
};

// The corridor's sound: wind and downstairs ambience along the walk, the music heard through the
// top-floor door, the window's sounds and a creaking wall while the player moves.
class TopFloorCorridorAudioController : public AudioController {
  ENGINE_OBJECT(TopFloorCorridorAudioController, AudioController)

 public:
  void Setup() override;
  void Tick() override;

 private:
  float KeepAlive(SALoop* loop, SASourceHandle& source, const SplineExtensionValueCurve* curve, float s, float k,
                  float pan);

  engine::Handle<TopFloorCorridor> corridor_;
  engine::Handle<MovementControllerRail> _playerMovement;
  engine::Handle<OpenCloseInteractible> topFloorDoor_;
  engine::Handle<OpenCloseInteractible> corridorWindow_;
  SASourceHandle windSource_, downstairsSource_, creakingSource_;
  float _previousSplineTime = -1.0f;
  bool _hasSlammed = false;
};

void RegisterTopFloorCorridorTypes();

}  // namespace zanthe
