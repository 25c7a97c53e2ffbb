#pragma once
// The laboratory monster's voice: the animation events of its model name a sound by a short
// text, and these play the matching effect of the laboratory's bank, centred. A text not in the
// table plays nothing.
#include <string>

#include "framework/behaviour/master_behaviour.h"

namespace zanthe {

class LabAudioHub;
class LabMonster;
class SAEffect;

class LabMonsterSound : public MasterBehaviour {
  ENGINE_OBJECT(LabMonsterSound, MasterBehaviour)

 public:
  // Each answers the effect it played (none for an unknown text or a missing bank).
  SAEffect* PlayHit(const std::string& text);
  SAEffect* MonsterMove(const std::string& text);
  SAEffect* AtTable(const std::string& text);
  SAEffect* IdleLoop(const std::string& text);
  SAEffect* Reaction(const std::string& text);
  // The shape's own sound, then always the transformation sound; answers the last one.
  SAEffect* PlayTransformationSound(const std::string& text);

 private:
  static SAEffect* Play(SAEffect* effect);
  float _lastHappyIdleTime = 0.0f;
};

// On the animated model: receives its clips' events by name.
class LabMonsterAnimationEvents : public engine::Behaviour {
  ENGINE_OBJECT(LabMonsterAnimationEvents, engine::Behaviour)

 public:
  void Start() override;

  void PlayHit(std::string text);
  void MonsterMove(std::string text);
  void AtTable(std::string text);
  void IdleLoop(std::string text);
  void Reaction(std::string text);
  void Wave();
  void PlayTransformationSound(std::string text);
  // The hit animation's moment: the oldest waiting potion is applied.
  void ApplyMixResultOnMonsterEvent(std::string ignored);

  static void DeclareMethods(engine::MethodTable<LabMonsterAnimationEvents>& t) {
    t.Add("PlayHit", &LabMonsterAnimationEvents::PlayHit);
    t.Add("MonsterMove", &LabMonsterAnimationEvents::MonsterMove);
    t.Add("AtTable", &LabMonsterAnimationEvents::AtTable);
    t.Add("IdleLoop", &LabMonsterAnimationEvents::IdleLoop);
    t.Add("Reaction", &LabMonsterAnimationEvents::Reaction);
    t.Add("Wave", &LabMonsterAnimationEvents::Wave);
    t.Add("PlayTransformationSound", &LabMonsterAnimationEvents::PlayTransformationSound);
    t.Add("ApplyMixResultOnMonsterEvent", &LabMonsterAnimationEvents::ApplyMixResultOnMonsterEvent);
  }

 private:
  engine::Handle<LabMonster> _monster;
  engine::Handle<LabMonsterSound> _monsterSound;
};

}  // namespace zanthe
