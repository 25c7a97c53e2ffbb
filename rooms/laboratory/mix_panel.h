/*
 * Declares the panel and, nested in it, the pooled symbol that animates one ingredient with its
 * plus sign and trash mark. The panel owns the symbols through its pool and lists those in the row
 * separately; a symbol refers back to the panel and reads its curves and durations there. Callers
 * report new components or an emptied flask, which starts changes that Tick plays out over later
 * frames.
 */
#pragma once
// The panel above the flask that spells out the potion being mixed: at most five ingredient
// symbols joined by plus signs, oldest rightmost. A new component first flashes in the
// new-ingredient spot with the bulb lit, then joins the row; a full row trashes its oldest.
// The panel only shows; it keeps no mix of its own.
#include <list>
#include <memory>
#include <vector>

#include "core/save/lab_mix.h"
#include "engine/math/animation_curve.h"
#include "engine/object/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/template_asset.h"
#include "framework/behaviour/master_behaviour.h"

namespace zanthe {

class MixPanel : public MasterBehaviour {
  ENGINE_OBJECT(MixPanel, MasterBehaviour)

 public:
  struct MixSymbol {
    LabFluidComponentType componentType = LabFluidComponentType::Pink;
    engine::Handle<engine::Sprite> spriteSymbol;

    template <class V>
    void Visit(V& v) {
      v("componentType", componentType);
      v("spriteSymbol", spriteSymbol);
    }
  };

  class PooledMixSymbol {
   public:
    // Appearing becomes Idling when the appear clock reaches 1, and Disappearing becomes Dead when
    // its own clock does. A dead symbol stays hidden until SetAndAppear reuses it.
    enum class MixSymbolState { Appearing = 0, Idling = 1, Disappearing = 2, Dead = 3 };
    // Trash scales the symbol by disappearTrashCurve with the remove mark shown. Keep leaves the
    // scale alone and shifts the symbol along x by disappearCurve.
    enum class MixSymbolDisappearMode { Trash = 0, Keep = 1 };

    PooledMixSymbol(MixPanel& panel, int index);

    void SetAndAppear(LabFluidComponentType type, engine::Sprite* sprite);
    void ActivatePlus();
    void RemovePlusImmediate();
    // Only sets a flag; KeepUpdating then scales the plus over disappearPlusTime and hides it at
    // the end.
    void RemovePlus() { _removeThisPlus = true; }
    // The first argument is the starting value of the disappear clock, as a fraction of
    // disappearTime. Below 0 it delays the exit: -0.16 with 0.5 s waits 0.08 s.
    void Disappear(float negativeDisappearTime, bool keepMix, bool isEmptyingFlask);
    void KillNow();
    void SetLocalPosition(engine::Vector3 pos, engine::Vector3 plusPosOffset);
    void UpdateLocalPositionTarget(engine::Vector3 pos, engine::Vector3 plusPosOffset);
    // Returns false when the symbol is found dead, which tells the panel's Tick to erase it from
    // the row.
    bool KeepUpdating();
    bool IsDisappearing() const { return _symbolState == MixSymbolState::Disappearing; }
    bool IsDead() const { return _symbolState == MixSymbolState::Dead; }
    bool IsEmptiedFromFlask() const { return _isEmptyingFlask; }

    LabFluidComponentType componentType = LabFluidComponentType::Pink;
    MixSymbolState state() const { return _symbolState; }
    MixSymbolDisappearMode disappearMode() const { return _disappearMode; }
    engine::Transform* transform() const { return _transform.Get(); }
    engine::SpriteRenderer* renderer() const { return _renderer.Get(); }
    engine::SpriteRenderer* plusRenderer() const { return _plusRenderer.Get(); }
    engine::SpriteRenderer* trashRenderer() const { return _removeRenderer.Get(); }
    // The renderer's enabled flag is the only record of whether there is a plus. Hiding the
    // renderer therefore also stops KeepUpdating from scaling it and the position calls from
    // moving it.
    bool plusShown() const { return _plusRenderer && _plusRenderer->enabled(); }

   private:
    void SetScale(float factor);
    void SetPlusScale(float factor);

    MixPanel& _mixPanelRef;
    engine::Handle<engine::GameObject> _object;
    engine::Handle<engine::Transform> _transform;
    engine::Handle<engine::SpriteRenderer> _renderer;
    engine::Handle<engine::Transform> _plusTransform;
    engine::Handle<engine::SpriteRenderer> _plusRenderer;
    engine::Handle<engine::Transform> _removeTransform;
    engine::Handle<engine::SpriteRenderer> _removeRenderer;
    // The scales the prefabs came with. Animation factors multiply them, so a factor of 1 gives
    // back the authored size.
    engine::Vector3 _plusInitScale{1, 1, 1};
    engine::Vector3 _initScale{1, 1, 1};
    engine::Vector3 _localPositionTarget;
    // These three clocks run up to 1 as fractions of the panel's durations; only _disappearT may
    // start below 0.
    float _plusRemoveT = 0.0f;
    float _appearT = 0.0f;
    float _disappearT = 0.0f;
    MixSymbolState _symbolState = MixSymbolState::Dead;
    MixSymbolDisappearMode _disappearMode = MixSymbolDisappearMode::Trash;
    // Set when the symbol leaves with the flask's contents. It blocks KillNow and outlives the
    // symbol's death, until SetAndAppear clears it.
    bool _isEmptyingFlask = false;
    bool _removeThisPlus = false;
    // Curve offsets added to the slot's x, so the slide and the animation work on one target
    // position.
    float _appearOffsetX = 0.0f;
    float _disappearOffsetX = 0.0f;
  };

  engine::Handle<engine::Template> symbolPrefab;
  engine::Handle<engine::Template> plusPrefab;
  engine::Handle<engine::Template> removePrefab;
  engine::Handle<engine::Transform> initSymbolPosition;
  engine::Handle<engine::SpriteRenderer> balloonSymbolRenderer;
  engine::Handle<engine::SpriteRenderer> newIngredientRenderer;
  engine::Handle<engine::SpriteRenderer> lightBulb;
  engine::Handle<engine::SpriteRenderer> lightHalo;
  engine::Handle<engine::Sprite> lightBulbOn;
  engine::Handle<engine::Sprite> lightBulbOff;
  // The row length at which the oldest symbol is trashed. It also sets the centring, so slots stay
  // put while the row is partly filled.
  int maxIngredients = 5;
  float ingredientSpacing = 0.54f;
  // An entry is reused after this many additions. It should exceed maxIngredients, or a symbol
  // still on show would be taken for a new one.
  int symbolPoolCount = 10;
  // Searched in order with a bitwise match, so where entries share bits the earlier one wins.
  std::vector<MixSymbol> symbols;
  engine::AnimationCurve appearOffsetXCurve;
  engine::AnimationCurve appearCurve;
  engine::AnimationCurve disappearCurve;
  engine::AnimationCurve disappearTrashCurve;
  engine::AnimationCurve plusAppearCurve;
  engine::AnimationCurve plusDisappearTrashCurve;
  engine::AnimationCurve plusDisappearCurve;
  engine::AnimationCurve balloonSymbolAlphaCurve;
  engine::AnimationCurve newIngredientAlphaCurve;
  engine::AnimationCurve newIngredientOffsetXCurve;
  engine::AnimationCurve lightHaloAlphaCurve;
  // Durations in seconds. Longer values slow the animation without changing the curves, which are
  // read from 0 to 1.
  float appearTime = 0.5f;
  float disappearTime = 0.5f;
  float disappearPlusTime = 0.25f;
  float balloonSymbolFlashTime = 2.0f;
  float newIngredientFlashTime = 2.0f;

  // Hands the authored fields to the visitor under their own names; the row, the pool and the
  // flash clocks are running state and are left out.
  template <class V>
  void Visit(V& v) {
    v("symbolPrefab", symbolPrefab);
    v("plusPrefab", plusPrefab);
    v("removePrefab", removePrefab);
    v("initSymbolPosition", initSymbolPosition);
    v("balloonSymbolRenderer", balloonSymbolRenderer);
    v("newIngredientRenderer", newIngredientRenderer);
    v("lightBulb", lightBulb);
    v("lightHalo", lightHalo);
    v("lightBulbOn", lightBulbOn);
    v("lightBulbOff", lightBulbOff);
    v("maxIngredients", maxIngredients);
    v("ingredientSpacing", ingredientSpacing);
    v("symbolPoolCount", symbolPoolCount);
    v("symbols", symbols);
    v("appearOffsetXCurve", appearOffsetXCurve);
    v("appearCurve", appearCurve);
    v("disappearCurve", disappearCurve);
    v("disappearTrashCurve", disappearTrashCurve);
    v("plusAppearCurve", plusAppearCurve);
    v("plusDisappearTrashCurve", plusDisappearTrashCurve);
    v("plusDisappearCurve", plusDisappearCurve);
    v("balloonSymbolAlphaCurve", balloonSymbolAlphaCurve);
    v("newIngredientAlphaCurve", newIngredientAlphaCurve);
    v("newIngredientOffsetXCurve", newIngredientOffsetXCurve);
    v("lightHaloAlphaCurve", lightHaloAlphaCurve);
    v("appearTime", appearTime);
    v("disappearTime", disappearTime);
    v("disappearPlusTime", disappearPlusTime);
    v("balloonSymbolFlashTime", balloonSymbolFlashTime);
    v("newIngredientFlashTime", newIngredientFlashTime);
  }

  void Setup() override;
  void Tick() override;

  void AddIngredient(LabFluidComponentType componentType);
  void SetLabMix(const LabMix& labMix);
  void EmptyAllIngredients(DisappearDirectionEnum liquidDisappearDirection);
  void StartBalloonSymbolFlash();
  void StopBalloonSymbolFlash();
  void StartAddNewIngredient(engine::Sprite* newIngredientSymbol, LabFluidComponentType fluidComponentType);
  void EndAddNewIngredient();
  void PositionActiveSymbol(PooledMixSymbol& symbol, int index, bool setImmediately);

  // Oldest first.
  const std::list<PooledMixSymbol*>& activeIngredients() const { return _activeIngredients; }
  bool isFlashingNewIngredient() const { return _isFlashingNewIngredient; }
  bool isFlashingBalloonSymbol() const { return _isFlashingBalloonSymbol; }
  LabFluidComponentType newIngredientType() const { return _newIngredientType; }
  // The mixer button's pressed state, asked by the balloon flash; none until the mixer exists.
  bool mixerButtonPressed = false;

 private:
  friend class PooledMixSymbol;
  void TickNewIngredientFlash();
  void TickBalloonFlash();
  void SetLight(bool on);
  void NoteRow() const;

  bool _isFlashingBalloonSymbol = false;
  float _currentBalloonFlashTime = 0.0f;
  bool _isFlashingNewIngredient = false;
  float _currentNewIngredientFlashTime = 0.0f;
  LabFluidComponentType _newIngredientType = LabFluidComponentType::Pink;
  engine::Handle<engine::Transform> _newIngredientTransform;
  // The resting place of the flashing symbol. The flash is drawn as an offset from here, and a
  // symbol joining the row starts its slide here.
  engine::Vector3 _newIngredientInitLocalPos;
  // Held by unique_ptr so that addresses stay fixed while the vector grows; _activeIngredients
  // points at these objects without owning them.
  std::vector<std::unique_ptr<PooledMixSymbol>> _mixSymbolsPool;
  std::list<PooledMixSymbol*> _activeIngredients;
  // The entry to be handed out next, wrapping to 0 after the last.
  int _currentPoolPointer = 0;
};

}  // namespace zanthe
