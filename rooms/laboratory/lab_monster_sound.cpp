/*
 * Turns short texts sent by animation clips into sound effects. An event arrives at
 * LabMonsterAnimationEvents on the model, which forwards it to the LabMonsterSound on the
 * monster's own object; there a table for that kind of event maps the text to a slot of the
 * laboratory's bank, and Play starts the effect and logs it. A text without a match, a missing
 * bank or an empty slot ends as a null effect that Play passes back silently. One event takes
 * another path: it asks the mixing controller to apply a mix.
 */
#include "rooms/laboratory/lab_monster_sound.h"

#include <string_view>
#include <utility>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "kits/audio/audio_hub.h"
#include "kits/audio/audio_manager.h"
#include "rooms/laboratory/lab_audio_hub.h"
#include "rooms/laboratory/lab_mixing_controller.h"
#include "rooms/laboratory/lab_monster.h"
#include "rooms/laboratory/laboratory.h"

namespace zanthe {

namespace {

using Slot = engine::Handle<SAEffect> LabAudioHub::*;

// The slot named by an exact, case-sensitive text; none otherwise.
template <std::size_t N>
SAEffect* Lookup(const std::pair<std::string_view, Slot> (&table)[N], const std::string& text) {
  // The bank is looked up on each call, and the tables hold member pointers instead of effects, so
  // a static table does not depend on which bank is present.
  LabAudioHub* bank = AudioHub::lab.Get();
  if (bank == nullptr) return nullptr;
  for (const auto& [name, slot] : table) {
    // A match whose handle is empty gives null too, so the caller cannot tell it from an unknown
    // text.
    if (name == text) return (bank->*slot).Get();
  }
  return nullptr;
}

}  // namespace

SAEffect* LabMonsterSound::Play(SAEffect* effect) {
  // Lets callers pass a failed lookup straight in; without it the log line below would read the
  // name of a null effect.
  if (effect == nullptr) return nullptr;
  AudioManager::PlayEffect(effect, 0.0f);
  engine::Debug::Log("laboratory: monster sound " + effect->name());
  return effect;
}

// Whole texts are compared, so "hitground" does not also catch "hitgroundcomeback", and the order
// of the entries has no effect while the texts are unique.
SAEffect* LabMonsterSound::PlayHit(const std::string& text) {
  static const std::pair<std::string_view, Slot> kTable[] = {
      {"a", &LabAudioHub::monsterPokeA},
      {"b", &LabAudioHub::monsterPokeB},
      {"fight", &LabAudioHub::monsterPokeFightOff},
      {"hitground", &LabAudioHub::monsterHitGroundFall},
      {"hitgroundcomeback", &LabAudioHub::monsterFallingOverAndGettingUp},
      {"throwjumpcatch", &LabAudioHub::monsterThrowJumpCatch},
      {"poor", &LabAudioHub::monsterPoorEffect},
  };
  return Play(Lookup(kTable, text));
}

SAEffect* LabMonsterSound::MonsterMove(const std::string& text) {
  static const std::pair<std::string_view, Slot> kTable[] = {
      {"walkstopright", &LabAudioHub::monsterWalkStopRight},
      {"runstopleft", &LabAudioHub::monsterrRunStopLeft},
  };
  return Play(Lookup(kTable, text));
}

// A clip must send the texts exactly as spelt in this table, "surpised" included, for a sound to
// be heard.
SAEffect* LabMonsterSound::AtTable(const std::string& text) {
  static const std::pair<std::string_view, Slot> kTable[] = {
      {"popdown", &LabAudioHub::monsterPopdown},
      {"popup", &LabAudioHub::monsterPopup},
      {"happy", &LabAudioHub::monsterHappy},
      {"surpised", &LabAudioHub::monsterSurprised},
  };
  return Play(Lookup(kTable, text));
}

SAEffect* LabMonsterSound::IdleLoop(const std::string& text) {
  static const std::pair<std::string_view, Slot> kTable[] = {
      {"a", &LabAudioHub::monsterIdleALoop},
      {"b", &LabAudioHub::monsterIdleBLoop},
      {"angry", &LabAudioHub::monsterIdleAngryLoop},
      {"ballsdown", &LabAudioHub::monsterIdleBallsDownLoop},
      {"breaker", &LabAudioHub::monsterIdleBrakerBallDown},
  };
  // Handled ahead of the table, which has no "happy" entry, because this text alone has a time
  // limit.
  if (text == "happy") {
    // At most once every five seconds, however often the clip asks.
    const float now = engine::Time::time();
    // After a play at 12.0 seconds, a request at 17.0 is refused and one at 17.1 passes. The
    // stored time starts at 0, so requests during the first five seconds of the clock are refused
    // as well.
    if (now - _lastHappyIdleTime <= 5.0f) return nullptr;
    // Stamped before the bank is checked, so a request that finds no bank still uses up the
    // interval.
    _lastHappyIdleTime = now;
    LabAudioHub* bank = AudioHub::lab.Get();
    return Play(bank != nullptr ? bank->monsterIdleHappyLoop.Get() : nullptr);
  }
  return Play(Lookup(kTable, text));
}

SAEffect* LabMonsterSound::Reaction(const std::string& text) {
  static const std::pair<std::string_view, Slot> kTable[] = {
      {"happy", &LabAudioHub::monsterReactionGenHappy},
      {"armhappy", &LabAudioHub::monsterReactionArmHappy},
      {"angry", &LabAudioHub::monsterReactionGenAngry},
      {"indifferent", &LabAudioHub::monsterReactionGenIndifferent},
  };
  return Play(Lookup(kTable, text));
}

SAEffect* LabMonsterSound::PlayTransformationSound(const std::string& text) {
  static const std::pair<std::string_view, Slot> kTable[] = {
      {"a", &LabAudioHub::monsterTransformGenA},
      {"b", &LabAudioHub::monsterTransformGenB},
      {"c", &LabAudioHub::monsterTransformGenC},
      {"armgrow", &LabAudioHub::monsterTransformArmGrow},
  };
  Play(Lookup(kTable, text));
  LabAudioHub* bank = AudioHub::lab.Get();
  // Reached for an unknown text too, so a non-null answer does not show that the text matched.
  return Play(bank != nullptr ? bank->MonsterTransformation.Get() : nullptr);
}

// ---- the model's event receiver

void LabMonsterAnimationEvents::Start() {
  // The sound component is sought on the monster's object, not on the model that carries this
  // receiver. The search runs once: if the laboratory or its monster is not there yet, the handle
  // stays empty and the later sound events do nothing.
  Laboratory* lab = Laboratory::Current();
  _monster = lab != nullptr ? lab->labMonster.Get() : nullptr;
  LabMonster* monster = _monster.Get();
  _monsterSound = monster != nullptr ? monster->gameObject()->GetComponent<LabMonsterSound>() : nullptr;
}

// This and the forwarders below check the handle at each event and drop the effect that the sound
// component returns.
void LabMonsterAnimationEvents::PlayHit(std::string text) {
  if (LabMonsterSound* s = _monsterSound.Get()) s->PlayHit(text);
}
void LabMonsterAnimationEvents::MonsterMove(std::string text) {
  if (LabMonsterSound* s = _monsterSound.Get()) s->MonsterMove(text);
}
void LabMonsterAnimationEvents::AtTable(std::string text) {
  if (LabMonsterSound* s = _monsterSound.Get()) s->AtTable(text);
}
void LabMonsterAnimationEvents::IdleLoop(std::string text) {
  if (LabMonsterSound* s = _monsterSound.Get()) s->IdleLoop(text);
}
void LabMonsterAnimationEvents::Reaction(std::string text) {
  if (LabMonsterSound* s = _monsterSound.Get()) s->Reaction(text);
}
// Takes no text and shares the "happy" entry of the reaction table.
void LabMonsterAnimationEvents::Wave() { Reaction("happy"); }
void LabMonsterAnimationEvents::PlayTransformationSound(std::string text) {
  if (LabMonsterSound* s = _monsterSound.Get()) s->PlayTransformationSound(text);
}

// Finds the mixing controller through the current laboratory at the time of the event, so it works
// even when Start found no monster.
void LabMonsterAnimationEvents::ApplyMixResultOnMonsterEvent(std::string /*ignored*/) {
  Laboratory* lab = Laboratory::Current();
  if (LabMixingController* mixing = lab != nullptr ? lab->mixingController.Get() : nullptr) mixing->ApplyMixResultOnMonster();
}

}  // namespace zanthe
