/*
 * Holds handles to particle objects and looks some of them up by puzzle object; it neither plays
 * nor creates them. The handles sit in one group per object, with two for the travellers outside
 * the groups. Visit passes the groups on whole, and each group has a Visit of its own, so a new
 * handle needs a line there to be seen by visitors.
 */
#pragma once
// The top floor's particle templates, by puzzle object.
#include "core/save/top_floor_save_data.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/trail_renderer.h"

namespace zanthe {

struct TopFloorParticlesHub {
  using PS = engine::Handle<engine::ParticleSystem>;

  // Eating and selector particles appear in all three groups, because the two lookups below pick
  // one of them by object type.
  struct CubeParticles {
    PS confettiBurst, cubeKnockBeatParticles, cubeKnockParticles, rythmCubeParticles;
    // A trail renderer, not a particle system, so it cannot share the PS declarations around it.
    engine::Handle<engine::TrailRenderer> rythmCubeTrailParticles;
    PS eatingParticles, selectorChangeshapeParticles;
    template <class V>
    void Visit(V& v) {
      v("confettiBurst", confettiBurst);
      v("cubeKnockBeatParticles", cubeKnockBeatParticles);
      v("cubeKnockParticles", cubeKnockParticles);
      v("rythmCubeParticles", rythmCubeParticles);
      v("rythmCubeTrailParticles", rythmCubeTrailParticles);
      v("eatingParticles", eatingParticles);
      v("selectorChangeshapeParticles", selectorChangeshapeParticles);
    }
  };
  struct TeaMachineParticles {
    // Held as a plain Behaviour, so this handle offers no particle-system calls without a cast.
    engine::Handle<engine::Behaviour> waterStreamParticles;
    PS waterFillParticles, pumpingPressureParticles, pumpingTopParticles, pumpingBottomParticles;
    PS teaMachineLockedEyeIntoPlaceParticles, teaGlassParticles, eatingParticles, selectorChangeshapeParticles;
    template <class V>
    void Visit(V& v) {
      v("waterStreamParticles", waterStreamParticles);
      v("waterFillParticles", waterFillParticles);
      v("pumpingPressureParticles", pumpingPressureParticles);
      v("pumpingTopParticles", pumpingTopParticles);
      v("pumpingBottomParticles", pumpingBottomParticles);
      v("teaMachineLockedEyeIntoPlaceParticles", teaMachineLockedEyeIntoPlaceParticles);
      v("teaGlassParticles", teaGlassParticles);
      v("eatingParticles", eatingParticles);
      v("selectorChangeshapeParticles", selectorChangeshapeParticles);
    }
  };
  struct FruitPotParticles {
    // Held by its transform: this handle gives a place in the scene, not a system to play.
    engine::Handle<engine::Transform> rainParticles;
    PS planetTrailParticles, cloudPuffParticles, flowerMagicParticles, energizeFlowerParticles, teaGlassParticles;
    PS growLevelSmallParticles, growLevelBigParticles, eatingParticles, selectorChangeshapeParticles;
    template <class V>
    void Visit(V& v) {
      v("rainParticles", rainParticles);
      v("planetTrailParticles", planetTrailParticles);
      v("cloudPuffParticles", cloudPuffParticles);
      v("flowerMagicParticles", flowerMagicParticles);
      v("energizeFlowerParticles", energizeFlowerParticles);
      v("teaGlassParticles", teaGlassParticles);
      v("growLevelSmallParticles", growLevelSmallParticles);
      v("growLevelBigParticles", growLevelBigParticles);
      v("eatingParticles", eatingParticles);
      v("selectorChangeshapeParticles", selectorChangeshapeParticles);
    }
  };

  // Outside the groups, so GetEatingParticles does not return it; it has to be read directly.
  PS travellerEatingParticles;
  PS travellerPatternAppearParticles;
  CubeParticles cube;
  TeaMachineParticles teaMachine;
  FruitPotParticles fruitPot;

  template <class V>
  void Visit(V& v) {
    v("travellerEatingParticles", travellerEatingParticles);
    v("travellerPatternAppearParticles", travellerPatternAppearParticles);
    v("cube", cube);
    v("teaMachine", teaMachine);
    v("fruitPot", fruitPot);
  }

  // Types other than FruitPot and TeaMachine, None included, fall back to the cube's particles. An
  // unset handle gives null, so callers must test the result.
  engine::ParticleSystem* GetSelectorChangeShapeParticles(TopFloorMagicObjectType type) const {
    if (type == TopFloorMagicObjectType::FruitPot) return fruitPot.selectorChangeshapeParticles.Get();
    if (type == TopFloorMagicObjectType::TeaMachine) return teaMachine.selectorChangeshapeParticles.Get();
    return cube.selectorChangeshapeParticles.Get();
  }
  // Here the fallback is the fruit pot: None gives the cube's particles in the lookup above but
  // the fruit pot's in this one.
  engine::ParticleSystem* GetEatingParticles(TopFloorMagicObjectType type) const {
    if (type == TopFloorMagicObjectType::Cube) return cube.eatingParticles.Get();
    if (type == TopFloorMagicObjectType::TeaMachine) return teaMachine.eatingParticles.Get();
    return fruitPot.eatingParticles.Get();
  }
};

}  // namespace zanthe
