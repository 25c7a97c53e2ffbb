/*
 * Drives the boards, colours and sound of the corridor from one number, the player's position
 * along the rail. Init places the player, takes the rail from its movement and records each
 * board's closed and open pose; Tick then stores the present spline time and feeds it to the
 * colour, board and hiding steps. Without a rail, Tick changes nothing. The audio controller
 * borrows the corridor's rail and curves and turns the same spline time into loop volumes, music
 * filtering and window sounds.
 */
#include "rooms/topfloor/topfloor_corridor.h"

#include <cmath>

#include "core/game/game.h"
#include "core/level/level_manager.h"
#include "engine/base/time.h"
#include "engine/math/random.h"
#include "kits/audio/audio_manager.h"
#include "engine/scene/component_registry.h"
#include "rooms/topfloor/topfloor_audio_hubs.h"
#include "rooms/topfloor/topfloor_corridor_sky.h"

namespace zanthe {

namespace {

// Vertical world distance from a board's closed place to its open one, before MovePlanksArray adds
// the gradient.
constexpr float kOutsideDownOffset = -20.0f;
constexpr float kOutsideUpOffset = 20.0f;
constexpr float kInsideOffset = -10.0f;
constexpr float kPlankYawRange = 20.0f;  // degrees either way
constexpr float kCreakingPan = 0.2f;
constexpr float kSameTime = 1e-6f;

// Share of the way from start to end, held to 0..1: with 0.3 and 0.5, t = 0.4 gives 0.5. An empty
// or reversed window becomes a step at start, which also avoids dividing by zero.
float Window(float t, float start, float end) {
  return end > start ? engine::Mathf::Clamp01((t - start) / (end - start)) : (t >= start ? 1.0f : 0.0f);
}

}  // namespace

void TopFloorCorridor::Init() {
  Character* player = playerCharacter.Get();
  std::vector<IRoomDoor*> roomDoors;
  for (const auto& d : doors) {
    // An empty handle, or a door that is no IRoomDoor, casts to null and is left out.
    if (auto* door = dynamic_cast<IRoomDoor*>(d.Get())) roomDoors.push_back(door);
  }
  SetPlayerToDoor(player, navigationSpline.Get(), directionVector.Get(), roomDoors);
  movementControllerRail = player != nullptr ? dynamic_cast<MovementControllerRail*>(player->movement.Get()) : nullptr;
  SetupPlanksArray(outsideDownPlanksGroup.Get(), outsideDownPlanks, kOutsideDownOffset);
  SetupPlanksArray(outsideUpPlanksGroup.Get(), outsideUpPlanks, kOutsideUpOffset);
  SetupPlanksArray(insidePlanksGroup.Get(), insidePlanks, kInsideOffset);
}

// Takes the children's present pose as the closed one, so it must run before the boards have
// moved; a second call halfway through the walk would record half-open boards as closed. A null
// group leaves the list empty.
void TopFloorCorridor::SetupPlanksArray(engine::Transform* group, std::vector<PlankData>& planks, float offset) {
  planks.clear();
  if (group == nullptr) return;
  for (int i = 0; i < group->childCount(); ++i) {
    engine::Transform* child = group->GetChild(i);
    PlankData plank;
    plank.plankTransform = child;
    plank.initPos = child->position();
    plank.targetPos = plank.initPos + engine::Vector3::Up() * offset;
    plank.initRot = child->localRotation();
    // Multiplied on the right, the yaw turns the board about its own vertical axis, not its
    // parent's.
    plank.targetRot = plank.initRot * engine::Quaternion::Euler(0.0f, engine::Random::Range(-kPlankYawRange, kPlankYawRange), 0.0f);
    plank.lerpSpeed = engine::Random::Range(5.0f, 10.0f);
    planks.push_back(plank);
  }
}

// The step offset delays later boards, which makes the wave. With a window of 0.3 to 0.5 and a
// step of 0.05, board 2 opens from 0.4 to 0.6, so t = 0.45 gives 0.25. Outside the window the
// result can leave 0..1; MovePlanksArray clamps it.
float TopFloorCorridor::PlankProgress(int i, float t) const {
  const float s = engine::Mathf::Clamp01(lerpStartTime + lerpStepOffset * static_cast<float>(i));
  const float e = engine::Mathf::Clamp01(lerpEndTime + lerpStepOffset * static_cast<float>(i));
  if (e <= s) return t >= s ? 1.0f : 0.0f;
  return (t - s) / (e - s);
}

void TopFloorCorridor::CrackAt(const PlankData& plank) {
  engine::Transform* group = crackParticlesGroup.Get();
  const engine::Transform* pose = plank.plankTransform.Get();
  if (group != nullptr && pose != nullptr) group->SetPositionAndRotation(pose->position(), pose->rotation());
  for (const auto& ps : crackParticles) {
    if (ps) ps->Play();
  }
}

// Works in two stages: progress along the rail fixes a goal pose, then the board eases from where
// it is towards that goal. Boards therefore lag behind the player and go on settling after the
// player stops.
void TopFloorCorridor::MovePlanksArray(std::vector<PlankData>& planks, float gradientOffsetDir, bool applyRotation,
                                       bool spawnCrackParticles) {
  const float t = playerSplineTime;
  const float dt = engine::Time::deltaTime();
  const int n = static_cast<int>(planks.size());
  for (int i = 0; i < n; ++i) {
    PlankData& plank = planks[static_cast<std::size_t>(i)];
    engine::Transform* tr = plank.plankTransform.Get();
    if (tr == nullptr) continue;
    float b = PlankProgress(i, t);
    // The threshold is compared with the board's own progress, not with the spline time. Below it
    // the goal stays fully closed and the burst is armed again, so walking back and returning
    // cracks the board once more.
    if (b < crackOpenAtTime) {
      b = 0.0f;
      plank.particlesSpawned = false;
    } else if (!plank.particlesSpawned) {
      plank.particlesSpawned = true;
      if (spawnCrackParticles) CrackAt(plank);
    }
    // Spreads the extra travel along the row. As i is divided by n, the last board stops short of
    // the end offset: four boards get 0, 0.25, 0.5 and 0.75 of the way.
    const float g = engine::Mathf::Lerp(startGradientOffset * gradientOffsetDir, EndGradientOffset * gradientOffsetDir,
                                        static_cast<float>(i) / static_cast<float>(n));
    const engine::Vector3 goal =
        plank.initPos + ((plank.targetPos + engine::Vector3::Up() * g) - plank.initPos) * engine::Mathf::Clamp01(b);
    // The step is a share of the distance left: speed 5 at 60 frames a second covers about 8
    // percent per frame. The clamp keeps a long frame from overshooting the goal.
    tr->SetPosition(engine::Vector3::Lerp(tr->position(), goal, engine::Mathf::Clamp01(dt * plank.lerpSpeed)));
    if (applyRotation) {
      // The yaw runs three times as fast as the travel and is complete at a third of the progress.
      const engine::Quaternion goalRot =
          engine::Quaternion::Slerp(plank.initRot, plank.targetRot, engine::Mathf::Clamp01(3.0f * b));
      tr->SetLocalRotation(engine::Quaternion::Slerp(tr->localRotation(), goalRot, dt * plank.lerpSpeed));
    }
  }
}

void TopFloorCorridor::ColourTick(float t) {
  const float c = Window(t, colorLerpStartTime, colorLerpEndTime);
  if (engine::Material* m = planksMaterial.Get()) m->SetColor(engine::Color::Lerp(engine::Color::Black(), planksMatEndColor, c));
  if (engine::Material* m = stairsMaterial.Get()) m->SetColor(engine::Color::Lerp(engine::Color::Black(), stairsEndColor, c));
  if (engine::Renderer* rim = windowRim.Get()) {
    if (engine::Material* m = rim->material()) {
      m->SetFloat("_Tint", engine::Mathf::Lerp(1.0f, 0.0f, Window(t, windowRimLerpStartTime, windowRimLerpEndTime)));
    }
  }
}

// Exactly at a threshold neither test holds, so the group keeps the state it had.
void TopFloorCorridor::HideGroupsTick(float t) {
  if (engine::GameObject* g = planksHideGroup.Get()) {
    if (t > hidePlanksAtTime) g->SetActive(false);
    if (t < hidePlanksAtTime) g->SetActive(true);
  }
  if (engine::GameObject* g = windowWallHideGroup.Get()) {
    if (t > hideWindowWallAtTime) g->SetActive(false);
    if (t < hideWindowWallAtTime) g->SetActive(true);
  }
}

void TopFloorCorridor::Tick() {
  const MovementControllerRail* rail = movementControllerRail.Get();
  if (rail == nullptr) return;
  // Stored before the boards move, because MovePlanksArray reads the member and takes no time
  // argument.
  playerSplineTime = rail->GetPlayerSplineTime();
  const float t = playerSplineTime;
  ColourTick(t);
  // The sign makes a positive gradient lengthen each group's own travel: down for the lower and
  // inside boards, up for the upper ones.
  MovePlanksArray(outsideDownPlanks, -1.0f, true, false);
  MovePlanksArray(outsideUpPlanks, 1.0f, true, true);
  MovePlanksArray(insidePlanks, -1.0f, false, false);
  HideGroupsTick(t);
}

void TopFloorCorridor::OnApplicationQuit() {
  if (engine::Material* m = planksMaterial.Get()) m->SetColor(engine::Color::Black());
  if (engine::Material* m = stairsMaterial.Get()) m->SetColor(engine::Color::Black());
}

void TopFloorCorridorAudioController::Setup() {
  AudioController::Setup();
  Game* game = Game::Instance();
  corridor_ = game != nullptr ? game->topFloorCorridor() : nullptr;
  TopFloorCorridor* corridor = corridor_.Get();
  if (corridor == nullptr) return;
  _playerMovement = corridor->movementControllerRail;
  topFloorDoor_ = corridor->doors.empty() ? nullptr : corridor->doors.front().Get();
  corridorWindow_ = corridor->slidingWindows.empty() ? nullptr : corridor->slidingWindows.front().Get();
}

// Called once per frame for a loop that should sound; the source handle is handed in and replaced
// by the one PlayLoop returns. A missing curve counts as silence, and at zero volume PlayLoop is
// not called.
float TopFloorCorridorAudioController::KeepAlive(SALoop* loop, SASourceHandle& source,
                                                 const SplineExtensionValueCurve* curve, float s, float k, float pan) {
  const float v = curve != nullptr ? curve->Evaluate(s) * k : 0.0f;
  if (v > 0.0f && loop != nullptr) source = AudioManager::PlayLoop(loop, source, pan, v, AudioManager::kLoopOwnPitch);
  return v;
}

void TopFloorCorridorAudioController::Tick() {
  TopFloorCorridor* corridor = corridor_.Get();
  if (corridor == nullptr) return;
  // The corridor may take the player's walk after this controller's setup.
  if (!_playerMovement) _playerMovement = corridor->movementControllerRail;
  const MovementControllerRail* movement = _playerMovement.Get();
  if (movement == nullptr) return;
  TopFloorCorridorAudioHub* bank = AudioHub::topFloorCorridorAudioHub.Get();
  const float s = movement->GetPlayerSplineTime();
  const LevelManager* levels = levelManager.Get();
  // Fades the loops out as a level transition advances: an amount of 0.25 leaves 0.75 of the
  // volume.
  const float k = 1.0f - (levels != nullptr ? levels->GetTransitionAmount() : 0.0f);
  if (bank != nullptr) {
    KeepAlive(bank->windAmbience.Get(), windSource_, corridor->windAmbienceVolumeCurve.Get(), s, k, 0.0f);
    KeepAlive(bank->downstairsAmbience.Get(), downstairsSource_, corridor->downstairsAmbienceVolumeCurve.Get(), s, k,
              0.0f);
  }
  MusicDoorLowPassFilter(topFloorDoor_.Get(), s, corridor->musicVolumeCurve.Get(), corridor->musicPanArea.Get(),
                         corridor->musicLowpassFreqArea.Get(), false);
  // The slam flag goes in and comes back, so this controller carries the window's state from frame
  // to frame.
  _hasSlammed = PlayWindowAudio(corridorWindow_.Get(), _hasSlammed, corridor->ambienceWindow.Get(), movement);
  // Needs the time of the frame before, so the member is updated only after this test.
  const bool moved = std::abs(s - _previousSplineTime) > kSameTime;
  if (bank != nullptr && moved) {
    KeepAlive(bank->creakingWallLoop.Get(), creakingSource_, corridor->creakingWallVolumeCurve.Get(), s, k, kCreakingPan);
  }
  _previousSplineTime = s;
}

void RegisterTopFloorCorridorTypes() {
  engine::RegisterComponent<TopFloorCorridorAudioController>("TopFloorCorridorAudioController");
  engine::RegisterComponent<TopFloorCorridorMoonCase>("TopFloorCorridorMoonCase");
  engine::RegisterComponent<TopFloorCorridorMoonCaseMoon>("TopFloorCorridorMoonCaseMoon");
  engine::RegisterComponent<TopFloorCorridorStarConstellation>("TopFloorCorridorStarConstellation");
  engine::RegisterComponent<TopFloorCorridorStarScope>("TopFloorCorridorStarScope");
  engine::RegisterComponent<TopFloorCorridorFallingStar>("TopFloorCorridorFallingStar");
}

}  // namespace zanthe
