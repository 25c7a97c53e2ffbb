/*
 * Keeps the curves, the delay and the measured lengths in one owner, which its patterns read back
 * through their monster, so the patterns on a traveller share one timing. Callers name a puzzle
 * object; the owner finds the pattern and passes the call on. Pattern is itself a sub-component,
 * with its own Setup and Tick.
 */
#pragma once
// The patterns a finished puzzle leaves on a traveller's cloak: one per puzzle object, each a
// float of the cloth material that fades in along a curve, or blinks when it shows already.
#include <string>
#include <vector>

#include "core/save/top_floor_save_data.h"
#include "effects/monster.h"
#include "engine/math/animation_curve.h"
#include "rooms/topfloor/topfloor_monster_animator_types.h"

namespace zanthe {

class TopFloorMonster;

class TopFloorMonsterPatterns : public MonsterSubComponent<TopFloorMonster> {
 public:
  class Pattern : public MonsterSubComponent<TopFloorMonster> {
   public:
    TopFloorMagicObjectType magicObjectType = TopFloorMagicObjectType::None;
    std::string patternName;
    // Passed to the monster's animator only when the pattern is shown with animation.
    TopFloorMonsterPatternReactionOption patternReactionOption = TopFloorMonsterPatternReactionOption::None;

    template <class V>
    void Visit(V& v) {
      v("magicObjectType", magicObjectType);
      v("patternName", patternName);
      v("patternReactionOption", patternReactionOption);
    }

    void Setup() override;
    void Tick() override;
    void ShowPattern(bool animate);
    void HidePattern();
    bool IsAnimating() const { return _patternAppearAnimationTime >= 0.0f || _patternBlinkAnimationTime >= 0.0f; }
    bool isVisible() const { return _isVisible; }

   private:
    TopFloorMonsterPatterns* Owner() const;
    // One running timer; false once it has passed its curve.
    bool Advance(float& timer, const engine::AnimationCurve& curve, float length, float dt);
    void SetPatternFade(float fade);

    bool _isVisible = false;
    // Seconds since the start; -1 means idle, while 0 is already running, so the tests use >= 0.
    float _patternAppearAnimationTime = -1.0f, _patternBlinkAnimationTime = -1.0f;
    int _patternID = 0;
  };

  engine::AnimationCurve patternAppearCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  // Dips from full to 0.3 at a quarter second and is full again at half a second, so a blink
  // begins and ends with the pattern fully shown.
  engine::AnimationCurve patternBlinkCurve{engine::Keyframe(0.0f, 1.0f), engine::Keyframe(0.25f, 0.3f), engine::Keyframe(0.5f, 1.0f)};
  float startAnimatingDelay = 1.0f;
  // Init hands out the addresses of these elements, so the vector must not be resized afterwards.
  std::vector<Pattern> patterns;

  template <class V>
  void Visit(V& v) {
    v("patternAppearCurve", patternAppearCurve);
    v("patternBlinkCurve", patternBlinkCurve);
    v("startAnimatingDelay", startAnimatingDelay);
    v("patterns", patterns);
  }

  void Init() override;
  void Setup() override;
  void LateSetup() override;
  void Tick() override;

  void ShowPattern(TopFloorMagicObjectType type, bool animate);
  // Gives the first match, or null when no pattern has that type.
  Pattern* GetPattern(TopFloorMagicObjectType type);
  bool IsAnimating() const { return _isAnimating; }
  float appearLength() const { return _appearLength; }
  float blinkLength() const { return _blinkLength; }

 private:
  float _appearLength = 0.0f, _blinkLength = 0.0f;
  bool _isAnimating = false;
};

}  // namespace zanthe
