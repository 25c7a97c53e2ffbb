/*
 * Runs one puzzle as a list of steps, with _currentSequenceIndex as its single position: -1 while
 * idle, then 0 to count - 1. Setup gathers the steps and then the touch receivers. StartSequence
 * prepares window, sky and gaze and enters step 0; each tick runs the current step, and
 * NextSequence moves on once that step is Completed. The index also paces the music, the sky and
 * the opening of the window. Finishing puts it back to -1, and hiding the object resets steps,
 * parts and materials so that it can be played again.
 */
#include "rooms/topfloor/topfloor_magic_object.h"

#include <algorithm>
#include <array>

#include "core/game/game.h"
#include "core/level/level_data.h"
#include "core/level/level_manager.h"
#include "core/save/achievements.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "platform/tracking.h"
#include "rooms/topfloor/topfloor_interfaces.h"
#include "rooms/topfloor/topfloor_rooms.h"

namespace zanthe {

namespace {

constexpr int kDisappearRenderQueue = 2006;
constexpr float kSkySpeed = 5.0f;  // per second, of the way still to go
// A shadowSize no longer than this asks for no shadow at all; see ShadowTick.
constexpr float kShadowMinLength = 0.01f;

template <class I>
I* As(engine::Behaviour* b) {
  // An empty reference and an object of another class both give null, so callers need a single
  // test.
  return dynamic_cast<I*>(b);
}

bool Contains(const std::vector<engine::Handle<engine::Renderer>>& list, const engine::Renderer* r) {
  return std::any_of(list.begin(), list.end(), [r](const auto& h) { return h.Get() == r; });
}

}  // namespace

std::string TopFloorMagicObject::SequenceIndexText(int index) {
  static const std::array<const char*, 11> kTexts = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
  if (index >= 0 && index < static_cast<int>(kTexts.size())) return kTexts[static_cast<std::size_t>(index)];
  return std::to_string(index);
}

// Null while there is no game or no top floor; callers must test it.
TopFloor* TopFloorMagicObject::Room() const {
  Game* game = Game::Instance();
  return game != nullptr ? game->topFloor() : nullptr;
}

void TopFloorMagicObject::_Init() {
  MasterBehaviour::_Init();
  InitSubComponent(touchController);
}

// Fills empty references only, so a repeated call is harmless. StartSequence calls it again to
// pick up parts the room did not have yet during _Setup.
void TopFloorMagicObject::TakeRoomParts() {
  TopFloor* room = Room();
  if (room == nullptr) return;
  if (!_musicSequencer) _musicSequencer = room->musicSequencer;
  if (!window) window = room->window;
  if (!backgroundColor) backgroundColor = room->backgroundColor;
}

void TopFloorMagicObject::_Setup() {
  TakeRoomParts();
  // Cleared first, so a second setup does not list the steps twice.
  _sequence.clear();
  if (auto* subs = components()) {
    for (SubComponent* sub : *subs) {
      // The order of the sub-components is the order in which the steps are played.
      if (auto* step = dynamic_cast<TopFloorMagicObjectStep*>(sub)) _sequence.push_back(step);
    }
  }
  if (!selectorTargetPivotAtEndOfSequence) selectorTargetPivotAtEndOfSequence = selectorTargetPivot;
  _disappearMaterialCache = std::make_unique<MaterialCache>();
  SetDisappearMaterials();
  _magicObjectTypeName = engine::EnumToString(magicObjectType);
  // The base comes last here, unlike in the other overrides, so what it drives already finds the
  // steps and materials in place.
  MasterBehaviour::_Setup();
}

void TopFloorMagicObject::_LateSetup() {
  MasterBehaviour::_LateSetup();
  _magicObjectSubComponents.clear();
  if (auto* subs = components()) {
    for (SubComponent* sub : *subs) {
      // Steps derive from this base as well, so they receive touches even while they are not
      // Active and must check their own state.
      if (auto* part = dynamic_cast<TopFloorMagicObjectBaseSubComponent*>(sub)) _magicObjectSubComponents.push_back(part);
    }
  }
}

void TopFloorMagicObject::_Tick() {
  MasterBehaviour::_Tick();
  if (!IsActive()) return;
  // Kept in a local because NextSequence changes the index, while the report and the achievement
  // concern the step just solved.
  const int i = _currentSequenceIndex;
  TopFloorMagicObjectStep* step = _sequence[static_cast<std::size_t>(i)];
  step->SequenceTick();
  // Reporting happens here alone: a step completed by calling NextSequence or SetSequenceIndex
  // directly is neither tracked nor counted for achievements.
  if (step->IsCompleted()) {
    ReportSolvedStep(i);
    Achievements::CheckPuzzleCompletion(magicObjectType, i);
    NextSequence();
  }
  OnBackgroundChangeTick();
  ShadowTick();
}

void TopFloorMagicObject::ReportSolvedStep(int index) {
  const LevelData* level = LevelManager::GetCurrentLevel();
  // The list alternates names and values, so entries must be added in pairs.
  Tracking::SendEvent(Tracking::UserSolvesPuzzle,
                      std::vector<std::string>{"Location Name", level != nullptr ? level->levelName : std::string(),
                                               "Puzzle Name", _magicObjectTypeName, "Puzzle Sequence",
                                               SequenceIndexText(index)});
}

// Guards the indexing in _Tick: true only for an index inside the list on an object that is active
// in the scene.
bool TopFloorMagicObject::IsActive() const {
  return !_sequence.empty() && _currentSequenceIndex >= 0 &&
         _currentSequenceIndex < static_cast<int>(_sequence.size()) && gameObject()->activeInHierarchy();
}

void TopFloorMagicObject::StartSequence() {
  TakeRoomParts();
  // The shapes must be set before NextSequence below, because a puzzle with one step opens its
  // window on entering step 0.
  if (auto* w = As<ITopFloorWindow>(window.Get())) w->SetOpenCloseWindowType(windowType, closeWindowType);
  // The sky jumps to the start of the curve here; later ticks ease it from this value.
  _timeOfDay = timeOfDayProgressionCurve.Evaluate(0.0f);
  if (topFloorBackgroundColor* sky = backgroundColor.Get()) {
    sky->currentColorSet = timeOfDayColorSet;
    sky->timeOfTheDay = _timeOfDay;
  }
  if (TopFloor* room = Room()) {
    if (auto* look = As<ITravellersLook>(room->travellersManager.Get())) look->SetTargetToLookAt(GetTransformToLookAt());
  }
  if (_currentSequenceIndex == -1) {
    // The tracks go in first, since NextSequence advances them at once.
    SetMusicTracks();
    NextSequence();
  }
}

// With three steps the index goes -1, 0, 1, 2, the window opens on reaching 2, and the next call
// finishes and returns it to -1. The music advances on each of these four calls.
void TopFloorMagicObject::NextSequence() {
  const int count = static_cast<int>(_sequence.size());
  if (count == 0 || _currentSequenceIndex >= count) return;
  if (_currentSequenceIndex >= 0) {
    TopFloorMagicObjectStep* current = _sequence[static_cast<std::size_t>(_currentSequenceIndex)];
    if (!current->IsCompleted()) current->SetState(TopFloorSequenceState::Completed);
  }
  ++_currentSequenceIndex;
  if (TopFloorMusicSequencer* music = _musicSequencer.Get()) music->NextPuzzleTrackSequence();
  if (_currentSequenceIndex < count) {
    // The index has already moved, so a step's OnActivated sees its own position.
    _sequence[static_cast<std::size_t>(_currentSequenceIndex)]->SetState(TopFloorSequenceState::Active);
    if (_currentSequenceIndex == count - 1) {
      if (auto* w = As<ITopFloorWindow>(window.Get())) w->OpenWindow();
    }
  } else {
    OnFinishAllSequences();
  }
  // Normally -1 after finishing. An override of OnFinishAllSequences that skips the base leaves it
  // at count, which IsActive and the guard above both treat as finished.
  _currentSequenceIndex = std::min(_currentSequenceIndex, count);
}

// Moves forward only, completing each step it passes. From step 0 of four, index 2 takes two
// moves, and index 9 is limited to step 3; a lower index moves nothing.
void TopFloorMagicObject::SetSequenceIndex(int index) {
  SetMusicTracks();
  const int last = std::min(index, static_cast<int>(_sequence.size()) - 1);
  while (_currentSequenceIndex < last) {
    const int before = _currentSequenceIndex;
    NextSequence();
    if (_currentSequenceIndex <= before) break;  // finished: back to -1
  }
}

void TopFloorMagicObject::SetMusicTracks() {
  if (_hasSetMusicTrack) return;
  // One load per showing; OnHideMagicObject clears the flag for the next one.
  _hasSetMusicTrack = true;
  if (TopFloorMusicSequencer* music = _musicSequencer.Get()) music->SetPuzzleTracks(puzzleMusic.Get());
}

engine::Transform* TopFloorMagicObject::GetTransformToLookAt() {
  return transformToLookAt ? transformToLookAt.Get() : transform();
}

void TopFloorMagicObject::DispatchTouches(SimplyTouch::TouchList& list) {
  if (touchController != nullptr) touchController->OnTouch(list);
}

void TopFloorMagicObject::OnTouchStart(STTouch& touch) {
  for (TopFloorMagicObjectBaseSubComponent* part : _magicObjectSubComponents) part->OnTouchStart(touch);
}
void TopFloorMagicObject::OnTouchUpdate(STTouch& touch) {
  for (TopFloorMagicObjectBaseSubComponent* part : _magicObjectSubComponents) part->OnTouchUpdate(touch);
}
void TopFloorMagicObject::OnTouchEnd(STTouch& touch) {
  for (TopFloorMagicObjectBaseSubComponent* part : _magicObjectSubComponents) part->OnTouchEnd(touch);
}

void TopFloorMagicObject::SetDisappearMaterials(const std::vector<engine::Renderer*>& renderers) {
  disappearRenderers.assign(renderers.begin(), renderers.end());
  SetDisappearMaterials();
}

void TopFloorMagicObject::SetDisappearMaterials() {
  // The overload that takes a list may be called before _Setup has made the cache.
  if (!_disappearMaterialCache) _disappearMaterialCache = std::make_unique<MaterialCache>();
  for (const auto& r : disappearRenderers) {
    if (!r) continue;
    if (engine::Material* copy = _disappearMaterialCache->Get(r->sharedMaterial())) copy->SetRenderQueue(kDisappearRenderQueue);
  }
  // Rebuilt on every run: a second run must not list a renderer twice, or the restore would
  // end on a flag saved while the renderer was already hidden.
  // The flags start as the renderers are now, so a reset before any disappearance changes none.
  _disappearDisabledRenderers.clear();
  _disappearDisabledRenderersOriginalValue.clear();
  for (engine::Renderer* r : gameObject()->GetComponentsInChildren<engine::Renderer>()) {
    // The disappearing renderers stay visible with swapped materials; the others are listed to be
    // switched off. The two lists match by position and must grow together.
    if (Contains(disappearRenderers, r)) continue;
    _disappearDisabledRenderers.emplace_back(r);
    _disappearDisabledRenderersOriginalValue.push_back(r->enabled());
  }
}

void TopFloorMagicObject::SetMainMaterialsForDisappearance() {
  for (const auto& r : disappearRenderers) {
    if (!r || !_disappearMaterialCache) continue;
    if (engine::Material* copy = _disappearMaterialCache->Get(r->sharedMaterial())) r->SetSharedMaterial(copy);
  }
  for (std::size_t i = 0; i < _disappearDisabledRenderers.size(); ++i) {
    engine::Renderer* r = _disappearDisabledRenderers[i].Get();
    if (r == nullptr) continue;
    // Saved just before hiding, so changes made during the puzzle survive. A second call without
    // ResetMainMaterials between them would save false.
    _disappearDisabledRenderersOriginalValue[i] = r->enabled();
    r->SetEnabled(false);
  }
}

void TopFloorMagicObject::ResetMainMaterials() {
  for (const auto& r : disappearRenderers) {
    if (!r || !_disappearMaterialCache) continue;
    if (engine::Material* shared = _disappearMaterialCache->GetShared(r->sharedMaterial())) r->SetSharedMaterial(shared);
  }
  for (std::size_t i = 0; i < _disappearDisabledRenderers.size(); ++i) {
    if (engine::Renderer* r = _disappearDisabledRenderers[i].Get()) r->SetEnabled(_disappearDisabledRenderersOriginalValue[i]);
  }
}

// The view is rebuilt on each call, so the returned reference shows the latest call's content.
const std::vector<engine::Renderer*>& TopFloorMagicObject::disappearDisabledRenderers() const {
  disabledView_.clear();
  for (const auto& r : _disappearDisabledRenderers) disabledView_.push_back(r.Get());
  return disabledView_;
}

void TopFloorMagicObject::ShadowTick() {
  // The owner is tested first because the shadow belongs to its pool and cannot be read once the
  // manager is gone.
  if (_shadow != nullptr && (!_shadowOwner || _shadow->target.Get() != gameObject())) {
    _shadow = nullptr;  // the pool gave it to another owner, or the manager is gone
  }
  if (_shadow == nullptr && shadowSize.Magnitude() > kShadowMinLength) {
    _shadow = ShadowManager::DoShadowFor(gameObject(), shadowSize, 0.01f, ShadowShapeEnum::None);
    _shadowOwner = _shadow != nullptr ? ShadowManager::Instance() : nullptr;
  }
}

void TopFloorMagicObject::ReleaseShadow() {
  if (ShadowManager::Shadow* s = shadow()) s->DestroyWithAnimation();
  _shadow = nullptr;
  _shadowOwner = nullptr;
}

void TopFloorMagicObject::OnBackgroundChangeTick() {
  const int count = static_cast<int>(_sequence.size());
  // One step: the curve's start (no division by zero).
  const float progress = count > 1 ? static_cast<float>(_currentSequenceIndex) / static_cast<float>(count - 1) : 0.0f;
  // Covers a share of the remaining gap each tick: at 0.02 seconds, 5 * 0.02 gives a tenth. With
  // five steps, index 2 aims at the curve's value at 0.5.
  _timeOfDay = engine::Mathf::Lerp(_timeOfDay, timeOfDayProgressionCurve.Evaluate(progress),
                                   engine::Time::deltaTime() * kSkySpeed);
  if (topFloorBackgroundColor* sky = backgroundColor.Get()) sky->timeOfTheDay = _timeOfDay;
}

void TopFloorMagicObject::OnFinishAllSequences() {
  _currentSequenceIndex = -1;
  TopFloor* room = Room();
  if (TopFloorSaveDataController* save = room != nullptr ? room->saveDataController.Get() : nullptr) {
    save->SetObjectCompleted(magicObjectType);
  } else {
    engine::Debug::LogWarning("top floor: " + _magicObjectTypeName + " finished, but the room has no save controller");
  }
}

// The object is shown before StartSequence runs, while _Tick still returns early, so the shadow is
// requested here.
void TopFloorMagicObject::OnShowMagicObject() { ShadowTick(); }

void TopFloorMagicObject::OnHideMagicObject() {
  ResetMainMaterials();
  // Returning to None runs no step hook; restoring a part's look is left to OnResetMagicObject
  // below.
  for (TopFloorMagicObjectStep* step : _sequence) step->ResetState();
  for (TopFloorMagicObjectBaseSubComponent* part : _magicObjectSubComponents) part->OnResetMagicObject();
  ReleaseShadow();
  _hasSetMusicTrack = false;
}

}  // namespace zanthe
