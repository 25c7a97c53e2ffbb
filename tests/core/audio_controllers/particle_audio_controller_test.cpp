/*
 * Checks when particle events turn into sounds. A controller holds groups, each pairing a particle
 * system with the effects to play; an exporter on the same object records collisions and triggers
 * as flags, and the controller's Tick reads those flags, plays the effect and clears them. Most
 * checks set the flags by hand after one frame of setup and call Tick directly, so a change in the
 * play count comes from that call. The last two tests cover how the exporter and the controller
 * set themselves up.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/audio_controllers/particle_audio_controller.h"
#include "core/audio_controllers/particle_event_data_exporter.h"
#include "core/character/character.h"
#include "engine/object/transform.h"
#include "engine/particles/particle_system.h"
#include "kits/audio/sa_effect.h"
#include "kits/audio/simply_audio.h"
#include "tests/kits/audio/music_test_support.h"

using namespace zanthe;

namespace {

class ParticleAudioTest : public music_test::MusicTest {
 protected:
  // The frame runs before playerTransform is assigned because the controller looks for a Character
  // during its own setup; assigned afterwards, the plain test player stays in place.
  ParticleAudioTest() {
    audio = engine::GameObject::Create("SimplyAudio")->AddComponent<SimplyAudio>();
    audio->EffectSrcCount = 16;
    hit = Effect("hit");
    enter = Effect("enter");
    player = engine::GameObject::Create("Player")->transform();
    controller = engine::GameObject::Create("ParticleAudio")->AddComponent<ParticleAudioController>();
    Frames(1);
    controller->playerTransform = player;
  }
  std::unique_ptr<SAEffect> Effect(const char* name) {
    auto e = std::make_unique<SAEffect>();
    e->Clips.emplace_back(Keep(music_test::MadeClip(name)));
    return e;
  }
  // A particle system at world x, with an exporter unless told otherwise.
  ParticleSoundGroup Group(float x, bool withExporter) {
    // The position is what the reach check measures against the player. The group keeps plain
    // pointers to the effects, which the fixture owns through hit and enter.
    auto* go = engine::GameObject::Create("Particles");
    go->transform()->SetPosition({x, 0.0f, 0.0f});
    ParticleSoundGroup g;
    g.particleSystem = go->AddComponent<engine::ParticleSystem>();
    if (withExporter) go->AddComponent<ParticleEventDataExporter>();
    g.playOnCollision = true;
    g.playOnCollisionEffect = hit.get();
    g.playOnEnterTrigger = true;
    g.playOnTriggersEffect = enter.get();
    return g;
  }
  // Gives null for a group made without an exporter, so call it only on groups made with one.
  static ParticleEventDataExporter* Exporter(const ParticleSoundGroup& g) {
    return g.particleSystem->gameObject()->GetComponent<ParticleEventDataExporter>();
  }
  // A running count, so tests compare it with a value taken just before Tick rather than with a
  // fixed number.
  int Plays() const { return audio->playIDCount; }

  SimplyAudio* audio = nullptr;
  std::unique_ptr<SAEffect> hit, enter;
  engine::Transform* player = nullptr;
  ParticleAudioController* controller = nullptr;
};

}  // namespace

// The flag acts as a small queue: it survives a Tick that is out of reach and is cleared by the
// Tick that plays. The reach lies between 7 and 10 units, since x = 10 is silent for the player at
// the start and sounds once the player stands at x = 3.
TEST_F(ParticleAudioTest, CollisionsSoundOnlyWithinReachAndWaitUntilThePlayerComes) {
  controller->particleGroup = {Group(10.0f, true)};
  Frames(1);
  ParticleEventDataExporter* exporter = Exporter(controller->particleGroup[0]);
  exporter->hasCollided = true;
  const int before = Plays();
  controller->Tick();
  EXPECT_EQ(Plays(), before) << "10 units away along x is out of reach";
  EXPECT_TRUE(exporter->hasCollided) << "kept for later";
  player->SetPosition({3.0f, 50.0f, -40.0f});  // only x counts
  controller->Tick();
  EXPECT_EQ(Plays(), before + 1);
  EXPECT_FALSE(exporter->hasCollided);
  // No new collision was flagged, so another Tick must not repeat the sound.
  controller->Tick();
  EXPECT_EQ(Plays(), before + 1);
}

TEST_F(ParticleAudioTest, EveryParticleThatEnteredATriggerSoundsInTheSameFrame) {
  controller->particleGroup = {Group(1.0f, true)};
  Frames(1);
  ParticleEventDataExporter* exporter = Exporter(controller->particleGroup[0]);
  exporter->hasTriggered = true;
  // One trigger flag stands for several particles: a count of 3 must give three plays in a single
  // Tick, not one per frame.
  exporter->nrParticles = 3;
  const int before = Plays();
  controller->Tick();
  EXPECT_EQ(Plays(), before + 3);
  EXPECT_FALSE(exporter->hasTriggered);
  controller->Tick();
  EXPECT_EQ(Plays(), before + 3);

  // A flag the group does not listen to is left set, not consumed, so it is still there if
  // listening is switched on later.
  controller->particleGroup[0].playOnEnterTrigger = false;
  exporter->hasTriggered = true;
  controller->Tick();
  EXPECT_EQ(Plays(), before + 3) << "the group does not listen to triggers";
  EXPECT_TRUE(exporter->hasTriggered);
}

// Groups are handled in list order and the first one without an exporter ends the pass, so the
// order decides which groups sound.
TEST_F(ParticleAudioTest, AGroupWithoutAnExporterStopsTheGroupsAfterIt) {
  controller->particleGroup = {Group(0.0f, false), Group(0.0f, true)};
  Frames(1);
  ParticleEventDataExporter* second = Exporter(controller->particleGroup[1]);
  second->hasCollided = true;
  const int before = Plays();
  controller->Tick();
  EXPECT_EQ(Plays(), before) << "neither group sounds";
  EXPECT_TRUE(second->hasCollided);
  // With the complete group first, it plays before the pass reaches the one without an exporter.
  // The flag is still set from the earlier Tick.
  std::swap(controller->particleGroup[0], controller->particleGroup[1]);
  controller->Tick();
  EXPECT_EQ(Plays(), before + 1);
}

TEST_F(ParticleAudioTest, TheExporterKeepsWhatItsParticleSystemReported) {
  auto* go = engine::GameObject::Create("Particles");
  auto* system = go->AddComponent<engine::ParticleSystem>();
  auto* exporter = go->AddComponent<ParticleEventDataExporter>();
  // Sent before the first frame, when the exporter has not yet found its particle system; the
  // message must be dropped without setting the flag.
  go->SendMessage("OnParticleTrigger");
  EXPECT_FALSE(exporter->hasTriggered) << "not initialised yet";
  Frames(1);
  EXPECT_EQ(exporter->ps.Get(), system);
  go->SendMessage("OnParticleTrigger");
  EXPECT_TRUE(exporter->hasTriggered);
  // The flag is set even though the count is zero, so hasTriggered alone does not promise that a
  // sound follows.
  EXPECT_EQ(exporter->nrParticles, 0);
  auto* wall = engine::GameObject::Create("Wall");
  go->SendMessage("OnParticleCollision", static_cast<engine::Object*>(wall));
  EXPECT_TRUE(exporter->hasCollided);
  EXPECT_EQ(exporter->collisionObject.Get(), wall);
}

TEST_F(ParticleAudioTest, SetupFindsTheScenesPlayer) {
  auto* character = engine::GameObject::Create("Character")->AddComponent<Character>();
  character->transform()->SetPosition({2.0f, 0.0f, 0.0f});
  // A second controller is needed because the fixture's own one finished its setup before this
  // Character existed.
  auto* fresh = engine::GameObject::Create("ParticleAudio2")->AddComponent<ParticleAudioController>();
  Frames(1);
  EXPECT_EQ(fresh->playerTransform.Get(), character->transform());
}
