/*
 * Declares the part that feeds the animator and the behaviour that answers its burp event. The
 * first works from timestamps and a tap count and reaches the clips through named parameters; the
 * second sits on the model and is called by method name. The two share no state.
 */
#pragma once
// Drives the big monster's animator: the eye-poke state, poke reactions to taps on the body and a
// burp after ten of them, and an idle breaker now and then while its screen is shown.
#include <string_view>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/math/vector2.h"
#include "engine/object/behaviour.h"
#include "rooms/kitchen/kitchen_big_monster_sub_component.h"

namespace zanthe {

class KitchenAudioController;

class KitchenBigMonsterAnimator : public KitchenBigMonsterSubComponent {
 public:
  // These names are looked up as text, so they must match the animator's parameters letter for
  // letter.
  static constexpr std::string_view RIGHT_EYE_POKED = "RightEyePoked";
  static constexpr std::string_view MIDDLE_EYE_POKED = "MiddleEyePoked";
  static constexpr std::string_view LEFT_EYE_POKED = "LeftEyePoked";
  static constexpr std::string_view POKE_TIME_OK = "PokeTimeOk";
  static constexpr std::string_view MULTI_POKE_TIME_OK = "MultiPokeTimeOk";
  static constexpr float EYE_POKE_TIME = 0.5f;
  static constexpr std::string_view REACTION_POKE = "ReactionPoke";
  static constexpr std::string_view REACTION_POKE_DONE = "ReactionPokeDone";
  static constexpr std::string_view REACTION_NUMBER = "ReactionNumber";
  static constexpr std::string_view REACTION_BURP = "ReactionBurp";
  static constexpr std::string_view REACTION_BURP_DONE = "ReactionBurpDone";
  static constexpr int NUMB_OF_REACTIONS = 2;
  // Pokes to count before a burp; the tap after the tenth sets it off.
  static constexpr int NUMB_OF_POKES_TO_BRUP = 10;
  // Seconds; a tap that comes later than this after the last one counts from zero again.
  static constexpr float POKE_RESET_TIME = 4.0f;
  static constexpr std::string_view IDLE_BREAKER = "IdleBreaker";

  engine::Handle<engine::Animator> mainAnimation;
  // Shortest and longest wait in seconds; a new wait is drawn after each expiry.
  engine::Vector2 _idleBreakerRange{45.0f, 120.0f};

  template <class V>
  void Visit(V& v) {
    v("mainAnimation", mainAnimation);
    v("_idleBreakerRange", _idleBreakerRange);
  }

  void Setup() override;
  void Tick() override;
  void OnTouchEnd(STTouch& touch) override;
  int GetNextReactionNumber();

  int numberOfPokes() const { return _numberOfpokes; }
  float idleBreakerTime() const { return _idleBreakerTime; }

 private:
  void UpdatePokeState();
  void UpdateIdleBreaker();
  void RestartIdleBreaker();

  // Far in the past, so that at time 0 no poke seems recent: 0 - (-1000) is well over 0.5 s.
  float _eyePokeTimestamp = -1000.0f, _multiEyesPokeTimestamp = -1000.0f;
  // Numbers ready to be drawn; _latestReaction stays out until the next draw.
  std::vector<int> _reactionsPool;
  int _latestReaction = -1;
  int _numberOfpokes = 0;
  float _pokeTimeStamp = 0.0f;
  float _idleBreakerTimestamp = 0.0f, _idleBreakerTime = 0.0f;
};

// On the big monster's animated model: the burp clip's event plays the burp.
class KitchenBigMonsterAnimationEvents : public engine::Behaviour {
  ENGINE_OBJECT(KitchenBigMonsterAnimationEvents, engine::Behaviour)

 public:
  void Start() override;
  void BigMonsterBlurp();

  static void DeclareMethods(engine::MethodTable<KitchenBigMonsterAnimationEvents>& t) {
    // The clip's event finds the method by this text, so renaming one side alone breaks the link.
    t.Add("BigMonsterBlurp", &KitchenBigMonsterAnimationEvents::BigMonsterBlurp);
  }

 private:
  engine::Handle<KitchenAudioController> kitchenAudioController;
};

}  // namespace zanthe
