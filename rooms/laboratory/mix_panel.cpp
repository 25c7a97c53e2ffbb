/*
 * Drives a row of pooled ingredient symbols from the components reported to it. AddIngredient
 * finds a sprite and starts the flash; when the flash runs out, or another component arrives
 * first, EndAddNewIngredient takes the next pool entry and appends it to the row. Tick then
 * advances the animations of the symbols in the row through KeepUpdating and slides them toward
 * their slots. The row holds raw pointers into the pool, so a dead symbol leaves the row while its
 * scene objects stay for reuse. Setup has to run first, since it builds the pool.
 */
#include "rooms/laboratory/mix_panel.h"

#include <algorithm>
#include <string>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/template_asset.h"

namespace zanthe {

namespace {

using engine::Vector3;

// Gives null for a missing prefab, and the symbol then goes without that part. The pool index is
// appended to the object's name.
engine::GameObject* MakeFrom(const engine::Template* prefab, engine::Transform* parent, int index) {
  if (prefab == nullptr) return nullptr;
  engine::GameObject* object = engine::Instantiate(prefab, parent);
  if (object != nullptr) object->SetName(object->name() + std::to_string(index));
  return object;
}

void Show(engine::SpriteRenderer* renderer, bool on) {
  if (renderer != nullptr) renderer->SetEnabled(on);
}

// The alpha stored as a byte, the colour kept.
void SetAlpha(engine::SpriteRenderer* renderer, float alpha) {
  if (renderer == nullptr) return;
  engine::Color c = renderer->color();
  // The cast truncates instead of rounding: 0.5 gives 127.5, kept as 127, so the alpha set is
  // about 0.498.
  c.a = static_cast<float>(static_cast<int>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f)) / 255.0f;
  renderer->SetColor(c);
}

}  // namespace

// ---- the pooled symbol

MixPanel::PooledMixSymbol::PooledMixSymbol(MixPanel& panel, int index) : _mixPanelRef(panel) {
  engine::Transform* parent = panel.transform();
  engine::GameObject* symbol = MakeFrom(panel.symbolPrefab.Get(), parent, index);
  engine::GameObject* plus = MakeFrom(panel.plusPrefab.Get(), parent, index);
  engine::GameObject* trash = MakeFrom(panel.removePrefab.Get(), parent, index);
  if (symbol != nullptr) {
    _object = symbol;
    _transform = symbol->transform();
    _renderer = symbol->GetComponent<engine::SpriteRenderer>();
    // Remembered before any animation touches the scale, because SetScale multiplies this value
    // instead of the current one.
    _initScale = symbol->transform()->localScale();
  }
  if (plus != nullptr) {
    _plusTransform = plus->transform();
    _plusRenderer = plus->GetComponent<engine::SpriteRenderer>();
    _plusInitScale = plus->transform()->localScale();
  }
  if (trash != nullptr) {
    _removeTransform = trash->transform();
    _removeRenderer = trash->GetComponent<engine::SpriteRenderer>();
    if (symbol != nullptr) {
      // The trash mark hangs under the symbol and so follows its moves and scale. The plus stays a
      // child of the panel, which is why it is placed and scaled by separate calls.
      trash->transform()->SetParent(symbol->transform(), false);
      trash->transform()->SetLocalPosition(Vector3(0, 0, -0.01f));  // just in front of the symbol
    }
  }
  Show(_renderer.Get(), false);
  Show(_plusRenderer.Get(), false);
  Show(_removeRenderer.Get(), false);
}

void MixPanel::PooledMixSymbol::SetScale(float factor) {
  if (_transform) _transform->SetLocalScale(_initScale * factor);
}

void MixPanel::PooledMixSymbol::SetPlusScale(float factor) {
  if (_plusTransform) _plusTransform->SetLocalScale(_plusInitScale * factor);
}

// Resets whatever an earlier use of this pool entry left behind: clocks, offsets, the flask flag
// and the plus. The symbol starts at scale 0 and grows in KeepUpdating. The plus ends up hidden,
// so ActivatePlus has to come after this call.
void MixPanel::PooledMixSymbol::SetAndAppear(LabFluidComponentType type, engine::Sprite* sprite) {
  componentType = type;
  if (_renderer) _renderer->SetSprite(sprite);
  _appearT = 0.0f;
  _disappearT = 0.0f;
  SetScale(0.0f);
  _appearOffsetX = 0.0f;
  _disappearOffsetX = 0.0f;
  _symbolState = MixSymbolState::Appearing;
  Show(_renderer.Get(), true);
  _isEmptyingFlask = false;
  _removeThisPlus = false;
  Show(_plusRenderer.Get(), false);
  Show(_removeRenderer.Get(), false);
  SetPlusScale(0.0f);
}

void MixPanel::PooledMixSymbol::ActivatePlus() {
  Show(_plusRenderer.Get(), true);
  _plusRemoveT = 0.0f;
  _removeThisPlus = false;
}

// Hides the plus at once and puts its clock at the end, so KeepUpdating has nothing left to
// animate.
void MixPanel::PooledMixSymbol::RemovePlusImmediate() {
  Show(_plusRenderer.Get(), false);
  _plusRemoveT = 1.0f;
  _removeThisPlus = true;
}

void MixPanel::PooledMixSymbol::Disappear(float negativeDisappearTime, bool keepMix, bool isEmptyingFlask) {
  // The first reason to leave wins: a symbol already being trashed keeps its mode and clock when
  // the flask is emptied afterwards.
  if (IsDisappearing()) return;
  _disappearT = negativeDisappearTime;
  _symbolState = MixSymbolState::Disappearing;
  _disappearMode = keepMix ? MixSymbolDisappearMode::Keep : MixSymbolDisappearMode::Trash;
  if (!keepMix) Show(_removeRenderer.Get(), true);
  _isEmptyingFlask = isEmptyingFlask;
}

void MixPanel::PooledMixSymbol::KillNow() {
  // A symbol leaving with the flask's contents is spared and plays its animation to the end.
  if (_isEmptyingFlask) return;
  _symbolState = MixSymbolState::Dead;
  SetScale(0.0f);
  SetPlusScale(0.0f);
  Show(_renderer.Get(), false);
  Show(_plusRenderer.Get(), false);
  Show(_removeRenderer.Get(), false);
}

void MixPanel::PooledMixSymbol::SetLocalPosition(Vector3 pos, Vector3 plusPosOffset) {
  if (_transform) _transform->SetLocalPosition(pos);
  // A hidden plus is not moved, so it must be shown before the symbol is placed if it is to start
  // beside it.
  if (_plusTransform && plusShown()) _plusTransform->SetLocalPosition(pos + plusPosOffset);
}

void MixPanel::PooledMixSymbol::UpdateLocalPositionTarget(Vector3 pos, Vector3 plusPosOffset) {
  _localPositionTarget = pos + Vector3(_appearOffsetX + _disappearOffsetX, 0, 0);
  if (!_transform) return;
  const Vector3 at = _transform->localPosition();
  // Covers a share of the remaining distance per frame, about 13% at 60 frames a second, which
  // eases the slide. The clamp stops a frame longer than 0.125 s from overshooting the target.
  const Vector3 next = at + (_localPositionTarget - at) * engine::Mathf::Clamp01(8.0f * engine::Time::deltaTime());
  _transform->SetLocalPosition(next);
  if (_plusTransform && plusShown()) {
    // The plus follows the eased position rather than the target, with a small share of the two
    // animation offsets added so that it drifts apart from its symbol while either one plays.
    _plusTransform->SetLocalPosition(next + plusPosOffset +
                                     Vector3(0.125f * _disappearOffsetX - 0.5f * _appearOffsetX, 0, 0));
  }
}

bool MixPanel::PooledMixSymbol::KeepUpdating() {
  const float dt = engine::Time::deltaTime();
  const MixPanel& panel = _mixPanelRef;
  // The clock test keeps a finished symbol dead: the flask flag stays set after death, and without
  // the test this line would bring the symbol back.
  if (_isEmptyingFlask && _disappearT < 1.0f) _symbolState = MixSymbolState::Disappearing;
  if (_removeThisPlus && plusShown()) {
    _plusRemoveT = std::min(_plusRemoveT + dt / panel.disappearPlusTime, 1.0f);
    SetPlusScale(panel.plusDisappearTrashCurve.Evaluate(_plusRemoveT));
    if (_plusRemoveT >= 1.0f) Show(_plusRenderer.Get(), false);
  }
  // This also runs for a symbol that started to leave before it had fully appeared. The trash
  // branch below comes later, so its scale replaces the one set here.
  if (_appearT < 1.0f) {
    _appearT = std::min(_appearT + dt / panel.appearTime, 1.0f);
    SetScale(panel.appearCurve.Evaluate(_appearT));
    _appearOffsetX = panel.appearOffsetXCurve.Evaluate(_appearT);
    if (plusShown()) SetPlusScale(panel.plusAppearCurve.Evaluate(_appearT));
  }
  if (_symbolState == MixSymbolState::Dead) {
    Show(_renderer.Get(), false);
    Show(_plusRenderer.Get(), false);
    return false;
  }
  if (_symbolState == MixSymbolState::Disappearing) {
    _disappearT = std::min(_disappearT + dt / panel.disappearTime, 1.0f);
    // A negative clock is a waiting time: the symbol counts as disappearing but does not change
    // until the clock reaches 0.
    if (_disappearT >= 0.0f) {
      if (_disappearMode == MixSymbolDisappearMode::Keep) {
        _disappearOffsetX = panel.disappearCurve.Evaluate(_disappearT);
      } else {
        SetScale(panel.disappearTrashCurve.Evaluate(_disappearT));
        if (plusShown()) SetPlusScale(panel.plusDisappearTrashCurve.Evaluate(_disappearT));
      }
    }
    // The symbol dies here but the call still returns true; the next Tick takes it out of the row.
    if (_disappearT >= 1.0f) {
      _symbolState = MixSymbolState::Dead;
      Show(_renderer.Get(), false);
      Show(_plusRenderer.Get(), false);
      Show(_removeRenderer.Get(), false);
    }
  }
  if (_symbolState == MixSymbolState::Appearing && _appearT >= 1.0f) _symbolState = MixSymbolState::Idling;
  return true;
}

// ---- the panel

void MixPanel::Setup() {
  // The row is cleared before the pool because it points into it. At least one entry is built even
  // when symbolPoolCount is 0 or less.
  _activeIngredients.clear();
  _mixSymbolsPool.clear();
  for (int k = 0; k < std::max(symbolPoolCount, 1); ++k) {
    _mixSymbolsPool.push_back(std::make_unique<PooledMixSymbol>(*this, k));
  }
  Show(balloonSymbolRenderer.Get(), false);
  Show(newIngredientRenderer.Get(), false);
  SetLight(false);
  if (newIngredientRenderer) {
    _newIngredientTransform = newIngredientRenderer->transform();
    _newIngredientInitLocalPos = _newIngredientTransform->localPosition();
  }
}

void MixPanel::SetLight(bool on) {
  if (lightBulb) lightBulb->SetSprite(on ? lightBulbOn.Get() : lightBulbOff.Get());
  Show(lightHalo.Get(), on);
}

// Components are compared as bit masks, and the first symbol sharing a bit with the wanted one
// supplies the sprite. A component that matches no entry is ignored.
void MixPanel::AddIngredient(LabFluidComponentType componentType) {
  const auto wanted = static_cast<std::int32_t>(componentType);
  for (const MixSymbol& symbol : symbols) {
    if ((static_cast<std::int32_t>(symbol.componentType) & wanted) != 0) {
      StartAddNewIngredient(symbol.spriteSymbol.Get(), componentType);
      return;
    }
  }
}

// Adds to the row without clearing it. A new flash settles the one before it, so with three known
// components the first two join the row immediately and the third is left flashing.
void MixPanel::SetLabMix(const LabMix& labMix) {
  for (LabFluidComponentType component : labMix.mix) AddIngredient(component);
}

void MixPanel::StartAddNewIngredient(engine::Sprite* newIngredientSymbol, LabFluidComponentType fluidComponentType) {
  // There is one flash spot, so a component still flashing joins the row now. This comes before
  // the count, which must include it.
  if (_isFlashingNewIngredient) EndAddNewIngredient();
  const int count = static_cast<int>(_activeIngredients.size());
  if (count >= maxIngredients) {
    // Makes room for one more: five symbols with a maximum of five trash one, six trash two. The
    // count includes symbols already on their way out, and those are killed instead of being
    // trashed again.
    const int leaving = count - maxIngredients + 1;
    auto it = _activeIngredients.begin();
    for (int i = 0; i < leaving && it != _activeIngredients.end(); ++i, ++it) {
      if ((*it)->IsDisappearing()) {
        (*it)->KillNow();
      } else {
        (*it)->Disappear(0.0f, false, false);
        (*it)->RemovePlusImmediate();
      }
    }
    // The plus belongs to the newer symbol of a pair, so the one that becomes oldest has nothing
    // left to be joined to.
    if (it != _activeIngredients.end()) (*it)->RemovePlus();
  }
  _currentNewIngredientFlashTime = 0.0f;
  _isFlashingNewIngredient = true;
  _newIngredientType = fluidComponentType;
  if (newIngredientRenderer) {
    newIngredientRenderer->SetSprite(newIngredientSymbol);
    newIngredientRenderer->SetEnabled(true);
    if (_newIngredientTransform) _newIngredientTransform->SetLocalPosition(_newIngredientInitLocalPos);
  }
  SetLight(true);
  engine::Debug::Log("laboratory: the panel flashes " + engine::EnumToString(fluidComponentType));
}

void MixPanel::EndAddNewIngredient() {
  if (_mixSymbolsPool.empty()) return;
  // Counted before SetAndAppear, which clears the flask flag on the entry being reused.
  const int leavingWithFlask = static_cast<int>(std::count_if(
      _activeIngredients.begin(), _activeIngredients.end(), [](const PooledMixSymbol* s) { return s->IsEmptiedFromFlask(); }));
  PooledMixSymbol& symbol = *_mixSymbolsPool[static_cast<std::size_t>(_currentPoolPointer)];
  // The oldest pool entry is reused whatever it shows: take it out of the row first.
  _activeIngredients.remove(&symbol);
  symbol.SetAndAppear(_newIngredientType, newIngredientRenderer ? newIngredientRenderer->sprite() : nullptr);
  _activeIngredients.push_back(&symbol);
  const int count = static_cast<int>(_activeIngredients.size());
  // No plus when the whole older row is leaving with the flask: with three older symbols all
  // leaving, 3 < 3 fails, while with two of them leaving, 2 < 3 holds and the plus is shown.
  if (count > 1 && leavingWithFlask < count - 1) symbol.ActivatePlus();
  // Starts the symbol where the flash was shown; later ticks slide it to its slot. ActivatePlus
  // comes first because only a visible plus is placed.
  PositionActiveSymbol(symbol, count - 1, true);
  _currentPoolPointer = (_currentPoolPointer + 1) % static_cast<int>(_mixSymbolsPool.size());
  _isFlashingNewIngredient = false;
  Show(newIngredientRenderer.Get(), false);
  SetLight(false);
  NoteRow();
}

void MixPanel::NoteRow() const {
  std::string row;
  for (const PooledMixSymbol* symbol : _activeIngredients) {
    if (symbol->IsDisappearing() || symbol->IsDead()) continue;
    if (!row.empty()) row += " + ";
    row += engine::EnumToString(symbol->componentType);
  }
  engine::Debug::Log("laboratory: the panel shows " + (row.empty() ? std::string("nothing") : row));
}

void MixPanel::EmptyAllIngredients(DisappearDirectionEnum liquidDisappearDirection) {
  // A component still flashing is moved into the row first, so that it leaves with the others.
  if (_isFlashingNewIngredient) EndAddNewIngredient();
  int i = 0;
  for (PooledMixSymbol* symbol : _activeIngredients) {
    if (liquidDisappearDirection == DisappearDirectionEnum::Downwards) {
      // Staggers the exit from the oldest on. With disappearTime at 0.5 s each step of 0.08 is
      // 0.04 s, so the fifth symbol starts at -0.32 and waits 0.16 s.
      symbol->Disappear(-0.08f * static_cast<float>(i), true, true);
    } else {
      symbol->Disappear(0.0f, false, true);
    }
    ++i;
  }
}

void MixPanel::StartBalloonSymbolFlash() {
  if (_activeIngredients.empty() && !_isFlashingNewIngredient) return;
  _currentBalloonFlashTime = 0.0f;
  _isFlashingBalloonSymbol = true;
  Show(balloonSymbolRenderer.Get(), true);
}

void MixPanel::StopBalloonSymbolFlash() {
  _isFlashingBalloonSymbol = false;
  Show(balloonSymbolRenderer.Get(), false);
}

void MixPanel::PositionActiveSymbol(PooledMixSymbol& symbol, int index, bool setImmediately) {
  // Allows one slot past the row's end, which a new symbol needs while the trashed oldest is still
  // in the list.
  index = std::clamp(index, -1, maxIngredients);
  const Vector3 plusOffset(0.5f * ingredientSpacing, 0, 0);
  if (setImmediately) {
    symbol.SetLocalPosition(_newIngredientInitLocalPos, plusOffset);
    return;
  }
  const Vector3 centre = initSymbolPosition ? initSymbolPosition->localPosition() : Vector3();
  // Slots run leftwards from the oldest and are centred for a full row. With five slots of 0.54,
  // index 0 lies at centre + 1.08, index 2 at the centre and index 4 at centre - 1.08.
  const float x = centre.x - ingredientSpacing * static_cast<float>(index) +
                  ingredientSpacing * static_cast<float>(maxIngredients - 1) / 2.0f;
  symbol.UpdateLocalPositionTarget(Vector3(x, centre.y, centre.z), plusOffset);
}

void MixPanel::Tick() {
  _activeIngredients.remove_if([](const PooledMixSymbol* s) { return s->IsDead(); });
  const int trashing = static_cast<int>(std::count_if(_activeIngredients.begin(), _activeIngredients.end(), [](const PooledMixSymbol* s) {
    return s->IsDisappearing() && !s->IsDead() && !s->IsEmptiedFromFlask();
  }));
  // StartAddNewIngredient trashes from the front, so several leaving at once are sought there and
  // cut short. Each following symbol loses its plus, as its older neighbour is gone.
  if (trashing > 1) {
    auto it = _activeIngredients.begin();
    for (int j = 0; j < trashing && it != _activeIngredients.end(); ++j) {
      (*it)->KillNow();
      ++it;
      if (it != _activeIngredients.end()) (*it)->RemovePlusImmediate();
    }
  }
  int index = 0;
  for (auto it = _activeIngredients.begin(); it != _activeIngredients.end();) {
    if (!(*it)->KeepUpdating()) {
      // The index does not advance for an erased symbol, so the ones after it move up a slot in
      // this same pass.
      it = _activeIngredients.erase(it);
      continue;
    }
    PositionActiveSymbol(**it, index, false);
    ++index;
    ++it;
  }
  // Runs after the row, so a symbol that joins now is drawn once at the flash spot before it
  // starts to slide.
  TickNewIngredientFlash();
  TickBalloonFlash();
}

void MixPanel::TickNewIngredientFlash() {
  if (!_isFlashingNewIngredient) return;
  _currentNewIngredientFlashTime += engine::Time::deltaTime();
  if (_currentNewIngredientFlashTime > newIngredientFlashTime) {
    EndAddNewIngredient();
    return;
  }
  const float t = newIngredientFlashTime > 0.0f ? _currentNewIngredientFlashTime / newIngredientFlashTime : 1.0f;
  SetAlpha(newIngredientRenderer.Get(), newIngredientAlphaCurve.Evaluate(t));
  if (_newIngredientTransform) {
    Vector3 p = _newIngredientInitLocalPos;
    p.x += newIngredientOffsetXCurve.Evaluate(t);
    _newIngredientTransform->SetLocalPosition(p);
  }
  SetAlpha(lightHalo.Get(), lightHaloAlphaCurve.Evaluate(t));
}

void MixPanel::TickBalloonFlash() {
  if (!_isFlashingBalloonSymbol) return;
  _currentBalloonFlashTime += engine::Time::deltaTime();
  if (_currentBalloonFlashTime > balloonSymbolFlashTime) {
    if (mixerButtonPressed && !_activeIngredients.empty()) {
      // Rewinds instead of ending while the button is held and symbols remain. With the default 2
      // s the curve replays from a third of its length, skipping its beginning.
      _currentBalloonFlashTime = 0.666f;
    } else {
      StopBalloonSymbolFlash();
      return;
    }
  }
  SetAlpha(balloonSymbolRenderer.Get(),
           balloonSymbolAlphaCurve.Evaluate(balloonSymbolFlashTime > 0.0f ? _currentBalloonFlashTime / balloonSymbolFlashTime : 1.0f));
}

}  // namespace zanthe
