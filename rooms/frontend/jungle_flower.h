#pragma once
// Flowers that play a note and puff pollen where a finger touches them. A flower knows its
// spheres and their notes; the manager takes the touches, plays the sounds and particles, and
// hands a finger that moves on to the player's walk.
#include <string>
#include <vector>

#include "engine/particles/particle_system.h"
#include "engine/physics3d/sphere_collider.h"
#include "framework/behaviour/master_behaviour.h"
#include "kits/audio/sa_effect.h"
#include "kits/interactibles/open_close_interactible.h"
#include "kits/touch/held_touch.h"
#include "kits/touch/simply_touch.h"
#include "kits/touch/touch_registration.h"

namespace zanthe {

class JungleFlower : public MasterBehaviour {
  ENGINE_OBJECT(JungleFlower, MasterBehaviour)

 public:
  std::vector<engine::Handle<engine::SphereCollider>> colliders;
  std::vector<std::string> notes;  // one per collider

  template <class V>
  void Visit(V& v) {
    v("colliders", colliders);
    v("notes", notes);
  }

  void Init() override;
  // The semitone of collider i's note; 0 for a note the table lacks or a collider without one.
  int NoteIndex(size_t i) const { return i < _noteIndexes.size() ? _noteIndexes[i] : 0; }

  std::vector<int> _noteIndexes;
};

struct JungleFlowerTouchIndex {
  engine::Handle<JungleFlower> jungleFlower;
  int touchIndex = 0;  // which of the flower's colliders
  float timeOnTouch = 0.0f;
  int noteIndex = 0;
};

class JungleFlowerManager : public MasterBehaviour {
  ENGINE_OBJECT(JungleFlowerManager, MasterBehaviour)

 public:
  std::vector<engine::Handle<SAEffect>> soundEffectsOnTouch;  // one per semitone
  engine::Handle<engine::ParticleSystem> particlesOnTouch;
  engine::Handle<engine::ParticleSystem> pollenOnTouch;
  engine::Handle<OpenCloseInteractible> window;
  std::vector<engine::Handle<JungleFlower>> jungleFlowers;
  int transposeNote = 0;

  template <class V>
  void Visit(V& v) {
    v("soundEffectsOnTouch", soundEffectsOnTouch);
    v("particlesOnTouch", particlesOnTouch);
    v("pollenOnTouch", pollenOnTouch);
    v("window", window);
    v("jungleFlowers", jungleFlowers);
    v("transposeNote", transposeNote);
  }

  void Setup() override;
  void Unsetup() override;
  void OnTouch(SimplyTouch::TouchList& touches);

  struct ActiveTouch {
    HeldTouch touch;
    JungleFlowerTouchIndex index;
  };
  const std::vector<ActiveTouch>& activeTouches() const { return _activeTouches; }
  // The effect a note plays: its semitone plus the transposition, kept within the table.
  SAEffect* EffectForNote(int noteIndex) const;

 private:
  bool FindFlower(const STTouch& touch, JungleFlowerTouchIndex& found) const;
  void StartTouch(STTouch* touch, const JungleFlowerTouchIndex& index);
  // False once the finger has moved away and gone to the walk.
  bool UpdateTouch(STTouch* touch);

  std::vector<ActiveTouch> _activeTouches;
  TouchRegistration registration_;
};

}  // namespace zanthe
