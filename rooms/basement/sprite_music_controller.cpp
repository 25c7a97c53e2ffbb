/*
 * Turns the pull on the head's parts and the beat of the song into shader values, opacity and path
 * speeds for the creature sprites. Init copies the materials and looks up the property ids, Setup
 * joins the beat, and Tick does the work of each frame. In Tick the beat progression moves first
 * and runs even while the instruments are inactive; fades, curves and shader writes wait behind
 * that check. The curve results land in fields that WriteShaders then reads, so they must be
 * evaluated before it runs.
 */
#include "rooms/basement/sprite_music_controller.h"

#include "core/save/achievements.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/platform/application.h"
#include "engine/render/shader.h"
#include "rooms/basement/basement_monster.h"
#include "rooms/basement/basement_monster_interaction.h"
#include "rooms/basement/basement_rooms.h"
#include "rooms/basement/basement_sprite_manager.h"

namespace zanthe {
namespace {

constexpr float kPulled = 0.1f;

// A private copy keeps the per-frame shader writes off the authored material. No material gives no
// copy, and WriteShaders skips that kind.
std::unique_ptr<engine::Material> CopyOf(const engine::Material* m) {
  return m != nullptr ? std::make_unique<engine::Material>(*m) : nullptr;
}

float OverStretch(const InteractionInstrumentDrag* part) {
  return part != nullptr ? part->GetRepositionOverMaxClamp() : 0.0f;
}

// A bone controller, where there is one, decides alone: the part's own touch is not asked even
// when the bone has none.
bool Held(const BoneControllerObject* bone, const InteractionInstrumentDrag* part) {
  if (bone != nullptr) return bone->hasTouch;
  return part != nullptr && static_cast<bool>(part->touch);
}

float Repositioned(const BoneControllerObject* bone, const InteractionInstrumentDrag* part) {
  if (bone != nullptr) return bone->amountRepositioned;
  return part != nullptr ? part->AmountRepositioned() : 0.0f;
}

}  // namespace

void SpriteMusicController::Init() {
  CreatureSpriteSubComponent::Init();
  // Runs once, in play only. A second pass would destroy the copies and leave the pointers given
  // out by the accessors dangling.
  if (!engine::Application::isPlaying() || _initialised) return;
  _initialised = true;
  if (const Basement* room = CurrentBasement()) {
    // Without a room or a head of this type the handle stays empty, and Tick then stops after the
    // beat progression.
    if (auto* head = dynamic_cast<BasementMonster*>(room->basementMonster.Get())) {
      _monsterInteractionRef = head->monsterInteraction;
    }
  }
  _beatProgressionId = engine::Shader::PropertyToID("_BeatProgression");
  _alphaId = engine::Shader::PropertyToID("_Alpha");
  _headbobId = engine::Shader::PropertyToID("_Headbob");
  _inflateId = engine::Shader::PropertyToID("_Inflate");
  _nodingId = engine::Shader::PropertyToID("_Noding");
  _caveElfMatInstance = CopyOf(caveElfMaterial.Get());
  _ghostMatInstance = CopyOf(ghostMaterial.Get());
  _foregroundDancerMatInstance = CopyOf(foregroundDancerMaterial.Get());
  _foregroundDancerMatInstance02 = CopyOf(foregroundDancerMaterial02.Get());
  // The singers' alpha is set here once, as WriteShaders leaves it alone. The other three start at
  // 0, matching their alpha fields.
  if (_caveElfMatInstance) _caveElfMatInstance->SetFloat(_alphaId, 1.0f);
  for (engine::Material* m : {_ghostMatInstance.get(), _foregroundDancerMatInstance.get(), _foregroundDancerMatInstance02.get()}) {
    if (m != nullptr) m->SetFloat(_alphaId, 0.0f);
  }
}

void SpriteMusicController::Setup() {
  FollowBeats();
  _isGhostRainbowCompleted = Achievements::IsAchievementCompleted(Achievements::AchievementsList::ghostRainbow);
}

void SpriteMusicController::Unsetup() { _beats.Leave(); }

void SpriteMusicController::FollowBeats() {
  // The callback captures this controller, so the subscription has to be left before the
  // controller goes; Unsetup does that.
  _beats.Follow(beatInstrument.Get(), [this] { OnBeat(); });
}

void SpriteMusicController::SetBeatInstrument(InstrumentTrackObject* instrument) {
  beatInstrument = instrument;
  FollowBeats();
}

// The progression starts again on every second beat, from the second on.
void SpriteMusicController::OnBeat() {
  // The count is still 0 on the first beat, which leaves the progression running; the second beat
  // finds 1 and resets it.
  if (_currentBeat % 2 == 1) _beatProgression = 0.0f;
  ++_currentBeat;
}

void SpriteMusicController::Tick() {
  FollowBeats();  // a song switch puts other markers on the stem
  const float dt = engine::Time::deltaTime();
  // With no pitch instrument the last pitch read stays in force, 1 at the start.
  if (const InstrumentTrackObject* pitch = pitchInstrument.Get()) _currentPitch = pitch->masterPitch;
  if (const AudioMarkerData* markers = _beats.joined()) {
    // At 120 bpm, pitch 1 and a multiplier of 0.8 this adds 0.8 per second, or 0.016 in a frame of
    // 0.02 s. The clamp holds it at 1 if no beat resets it.
    _beatProgression = engine::Mathf::Clamp01(_beatProgression +
                                              _currentPitch * beatCorrectionMultiplier * dt * markers->bpm / 120.0f);
  }
  const BasementMonsterInteraction* interaction = _monsterInteractionRef.Get();
  // While the instruments are inactive the alphas and curve values freeze, and the materials keep
  // what was last written.
  if (interaction == nullptr || !interaction->instrumentsAreActive) return;

  // The singers appear through the sprite manager on touch, unlike the other kinds, which fade by
  // how far they are pulled.
  if (spriteManager != nullptr) spriteManager->AppearCaveSingers(Held(caveElfBoneController.Get(), caveElfInstrument.Get()));
  FadeAlpha(_ghostMatAlpha, ghostBoneController.Get(), ghostInstrument.Get(), dt);
  FadeAlpha(_foregroundDancerMatAlpha, foregroundDancerBoneController.Get(), foregroundDancerInstrument.Get(), dt);
  FadeAlpha(_foregroundDancerMatAlpha02, foregroundDancerBoneController02.Get(), foregroundDancerInstrument02.Get(), dt);

  // A missing part counts as a stretch of 0, so its curves still give their value at 0.
  const float e1 = OverStretch(caveElfInstrument.Get());
  const float e2 = OverStretch(ghostInstrument.Get());
  const float a1 = OverStretch(foregroundDancerInstrument.Get());
  const float a2 = OverStretch(foregroundDancerInstrument02.Get());
  _caveElfHeadbob = caveElfHeadbobCurve.Evaluate(e1);
  _caveElfInflate = caveElfInflateCurve.Evaluate(e1);
  _caveElfNoding = caveElfNodingCurve.Evaluate(e1);
  _ghostHeadbob = ghostHeadbobCurve.Evaluate(e2);
  _ghostInflate = ghostInflateCurve.Evaluate(e2);
  _ghostNoding = ghostNodingCurve.Evaluate(e2);
  _dancerHeadbob = foregroundDancerHeadbobCurve.Evaluate(a1);
  _dancerInflate = foregroundDancerInflateCurve.Evaluate(a1);
  _dancerNoding = foregroundDancerNodingCurve.Evaluate(a1);
  _dancerHeadbob02 = foregroundDancerHeadbobCurve.Evaluate(a2);
  _dancerInflate02 = foregroundDancerInflateCurve.Evaluate(a2);
  _dancerNoding02 = foregroundDancerNodingCurve.Evaluate(a2);
  CheckGhostRainbow(e1, e2, a1, a2);
  WriteShaders();
  SetSplineSpeeds(e2, a1, a2, dt);
}

// A kind fades in while its part is pulled out, and out at one per second once it is not.
void SpriteMusicController::FadeAlpha(float& alpha, const BoneControllerObject* bone,
                                      const InteractionInstrumentDrag* part, float dt) const {
  if (Repositioned(bone, part) > kPulled) {
    // Closes a share dt of the gap, so it slows near 1: with dt 0.02, 0 goes to 0.02 but 0.5 only
    // to 0.51. The way out is linear, so 0.5 is gone after half a second.
    alpha = engine::Mathf::Lerp(alpha, 1.0f, dt);
  } else {
    alpha = engine::Mathf::Max(alpha - dt, 0.0f);
  }
}

// Both eyes pulled out together once, and both ears together once, in any frames.
void SpriteMusicController::CheckGhostRainbow(float e1, float e2, float a1, float a2) {
  if (_isGhostRainbowCompleted) return;
  // Each flag stays set once earned, so the eyes can be done long before the ears. Within a pair
  // both must pass in the same frame: 0.3 with 0.05 does not count.
  if (e1 > kPulled && e2 > kPulled) _hasDraggedBothEyes = true;
  if (a1 > kPulled && a2 > kPulled) _hasDraggedBothEars = true;
  if (!_hasDraggedBothEyes || !_hasDraggedBothEars) return;
  Achievements::SetAchievementCompleted(Achievements::AchievementsList::ghostRainbow);
  _isGhostRainbowCompleted = true;
}

void SpriteMusicController::WriteShaders() const {
  struct Kind {
    engine::Material* material;
    // None means the kind's alpha is left as it is on the material.
    const float* alpha;
    float headbob, inflate, noding;
  };
  const Kind kinds[] = {
      {_caveElfMatInstance.get(), nullptr, _caveElfHeadbob, _caveElfInflate, _caveElfNoding},
      {_ghostMatInstance.get(), &_ghostMatAlpha, _ghostHeadbob, _ghostInflate, _ghostNoding},
      {_foregroundDancerMatInstance.get(), &_foregroundDancerMatAlpha, _dancerHeadbob, _dancerInflate, _dancerNoding},
      {_foregroundDancerMatInstance02.get(), &_foregroundDancerMatAlpha02, _dancerHeadbob02, _dancerInflate02,
       _dancerNoding02},
  };
  for (const Kind& k : kinds) {
    if (k.material == nullptr) continue;
    k.material->SetFloat(_beatProgressionId, _beatProgression);
    if (k.alpha != nullptr) k.material->SetFloat(_alphaId, *k.alpha);
    k.material->SetFloat(_headbobId, k.headbob);
    k.material->SetFloat(_inflateId, k.inflate);
    k.material->SetFloat(_nodingId, k.noding);
  }
}

void SpriteMusicController::SetSplineSpeeds(float e2, float a1, float a2, float dt) {
  // Closes 8 * dt of the gap to the target speed, 16% in a frame of 0.02 s. The two ears are
  // averaged, so pulls of 0.4 and 0 read the curve at 0.2. The ghosts' speed below follows its
  // curve at once, without smoothing.
  _smoothForegroundDancerSplineSpeed = engine::Mathf::Lerp(
      _smoothForegroundDancerSplineSpeed, foregroundDancerSplineTimeCurve.Evaluate((a1 + a2) * 0.5f), 8.0f * dt);
  if (AutoIncrementSplineTime* dancers = foregroundDancerSplineTime.Get()) {
    dancers->offsetSpeed = _smoothForegroundDancerSplineSpeed;
  }
  if (AutoIncrementSplineTime* ghosts = ghostSplineTime.Get()) ghosts->offsetSpeed = ghostSplineTimeCurve.Evaluate(e2);
}

}  // namespace zanthe
