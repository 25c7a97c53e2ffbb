/*
 * Drives the cloth floats behind a traveller's patterns from two timers per pattern, one for
 * fading in and one for blinking. The owner measures the curves in its Setup and each pattern
 * looks up its shader id in its own; LateSetup depends on both when it restores finished puzzles
 * from the save. After that a call by puzzle object starts a timer, the pattern's Tick writes the
 * curve's value to the cloth, and the owner's Tick watches for the last timer to end.
 */
#include "rooms/topfloor/topfloor_monster_patterns.h"

#include "core/game/game.h"
#include "engine/base/time.h"
#include "engine/render/shader.h"
#include "framework/util/animation_curve_extensions.h"
#include "rooms/topfloor/topfloor_monster.h"
#include "rooms/topfloor/topfloor_rooms.h"
#include "rooms/topfloor/topfloor_save_data_controller.h"

namespace zanthe {

using Pattern = TopFloorMonsterPatterns::Pattern;

void TopFloorMonsterPatterns::Init() {
  MonsterSubComponent::Init();
  MasterBehaviour* owner = master.Get();
  if (owner == nullptr) return;
  for (Pattern& pattern : patterns) owner->AddSubComponent(&pattern);
}

void TopFloorMonsterPatterns::Setup() {
  _appearLength = AnimationCurveExtensions::Duration(patternAppearCurve);
  _blinkLength = AnimationCurveExtensions::Duration(patternBlinkCurve);
}

void TopFloorMonsterPatterns::LateSetup() {
  Game* game = Game::Instance();
  const TopFloor* room = game != nullptr ? game->topFloor() : nullptr;
  TopFloorSaveDataController* saves = room != nullptr ? room->saveDataController.Get() : nullptr;
  for (Pattern& pattern : patterns) {
    // Without a game, room or save controller each pattern counts as unfinished and starts hidden.
    if (saves != nullptr && saves->IsObjectCompleted(pattern.magicObjectType)) {
      pattern.ShowPattern(false);
    } else {
      pattern.HidePattern();
    }
  }
}

void TopFloorMonsterPatterns::Tick() {
  if (!_isAnimating) return;
  // Recomputed from the timers, so the flag falls once no pattern has one running.
  _isAnimating = false;
  for (const Pattern& pattern : patterns) _isAnimating = _isAnimating || pattern.IsAnimating();
}

Pattern* TopFloorMonsterPatterns::GetPattern(TopFloorMagicObjectType type) {
  for (Pattern& pattern : patterns) {
    if (pattern.magicObjectType == type) return &pattern;
  }
  return nullptr;
}

void TopFloorMonsterPatterns::ShowPattern(TopFloorMagicObjectType type, bool animate) {
  Pattern* pattern = GetPattern(type);
  if (pattern == nullptr) return;
  pattern->ShowPattern(animate);
  if (!animate) return;
  // Raised at once, so a caller who asks before the next Tick already sees the animation.
  _isAnimating = true;
  if (TopFloorMonster* m = monster.Get()) m->monsterAnimator.ReactionPattern(pattern->patternReactionOption);
}

TopFloorMonsterPatterns* Pattern::Owner() const {
  TopFloorMonster* m = monster.Get();
  return m != nullptr ? &m->monsterPatterns : nullptr;
}

void Pattern::Setup() { _patternID = engine::Shader::PropertyToID(patternName); }

void Pattern::ShowPattern(bool animate) {
  const TopFloorMonsterPatterns* owner = Owner();
  if (owner == nullptr) return;
  // A pattern already there blinks; a new one fades in.
  float& timer = _isVisible ? _patternBlinkAnimationTime : _patternAppearAnimationTime;
  timer = animate ? 0.0f : (_isVisible ? owner->blinkLength() : owner->appearLength());
  _isVisible = true;
  if (!animate) Tick();
}

void Pattern::HidePattern() {
  _isVisible = false;
  // Stopping both timers keeps a running animation from writing its fade over the zero below.
  _patternAppearAnimationTime = _patternBlinkAnimationTime = -1.0f;
  SetPatternFade(0.0f);
}

// The timer counts the start delay as well: with a delay of 1 and a length of 0.5 it runs until it
// passes 1.5. The fade is set before the length test, so the frame that ends the timer still
// writes a value.
bool Pattern::Advance(float& timer, const engine::AnimationCurve& curve, float length, float dt) {
  const TopFloorMonsterPatterns* owner = Owner();
  timer += dt;
  const float u = timer - (owner != nullptr ? owner->startAnimatingDelay : 0.0f);
  SetPatternFade(curve.Evaluate(u));
  return u <= length;
}

void Pattern::Tick() {
  const TopFloorMonsterPatterns* owner = Owner();
  if (owner == nullptr) return;
  const float dt = engine::Time::deltaTime();
  if (_patternAppearAnimationTime >= 0.0f &&
      !Advance(_patternAppearAnimationTime, owner->patternAppearCurve, owner->appearLength(), dt)) {
    _patternAppearAnimationTime = -1.0f;
  }
  // Blinking comes second, so its value wins while the fade-in is still running.
  if (_patternBlinkAnimationTime >= 0.0f &&
      !Advance(_patternBlinkAnimationTime, owner->patternBlinkCurve, owner->blinkLength(), dt)) {
    _patternBlinkAnimationTime = -1.0f;
  }
}

void Pattern::SetPatternFade(float fade) {
  if (TopFloorMonster* m = monster.Get()) m->monsterRenderer.SetClothFloat(_patternID, fade);
}

}  // namespace zanthe
