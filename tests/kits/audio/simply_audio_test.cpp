// The sound-effect engine: which pooled source a play gets, play identifiers, sentinels, the
// kept handle's reach, stopping and fading.
#include <cmath>

#include "app/host/game_types.h"
#include "engine/platform/json.h"
#include "engine/scene/scene_builder.h"
#include "tests/engine/platform/test_support.h"
#include "tests/kits/audio/sound_test_support.h"

namespace zanthe::sound_test {
namespace {

using SimplyAudioTest = SoundTest;

// ---- source choice ------------------------------------------------------------------------

struct ChoiceCase {
  const char* name;
  std::vector<bool> protectedPlays;  // one play per entry, DontOverride as given, all long
  int expectedNext;                  // pool index the next plain effect gets
};

class SourceChoiceTest : public SoundTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(SourceChoiceTest, NextEffectTakesTheExpectedSource) {
  const ChoiceCase& c = GetParam();
  SimplyAudio* audio = MakeEngine();
  SAEffect* plain = Effect();
  SAEffect* guarded = Effect();
  guarded->DontOverride = true;
  // A pitch of -1 asks for the asset's own. The assertion also makes sure that every play in the
  // table got a source, since a refused one would shift the expected index.
  for (bool p : c.protectedPlays) ASSERT_TRUE(audio->PlayEffect(p ? guarded : plain, 1.0f, -1.0f));
  Step();
  SASourceHandle next = audio->PlayEffect(plain, 1.0f, -1.0f);
  ASSERT_TRUE(next);
  // With ten sources the index after nine plays wraps from 9 to 0. After ten it comes to 1, and
  // moves on to 2 if 1 is protected and still playing. When all ten are protected the search gives
  // up and takes the first one it tried, so fifteen plays lead to source 6.
  EXPECT_EQ(PoolIndex(*audio, next.Get()), c.expectedNext);
}

// The index advances before it is used, so the first play lands on source 1.
INSTANTIATE_TEST_SUITE_P(
    Table, SourceChoiceTest,
    ::testing::Values(
        ChoiceCase{"FirstPlayTakesSourceOne", {}, 1},
        ChoiceCase{"TenthPlayTakesSourceZero", std::vector<bool>(9, false), 0},
        ChoiceCase{"EleventhReusesTheFirstOnesSource", std::vector<bool>(10, false), 1},
        ChoiceCase{"SkipsAProtectedSourceStillPlaying", {true, false, false, false, false, false, false, false, false, false}, 2},
        ChoiceCase{"SkipsEveryProtectedSourceInARow", {true, true, true, false, false, false, false, false, false, false}, 4},
        ChoiceCase{"AllProtectedTakesTheOneAfterTheLast", std::vector<bool>(10, true), 1},
        ChoiceCase{"AllProtectedWrapsOn", std::vector<bool>(15, true), 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimplyAudioTest, ProtectedSourceThatIsDoneIsTakenAgain) {
  SimplyAudio* audio = MakeEngine(2, 0);
  SAEffect* guarded = Effect({Clip(440.0f, 480)});  // 10 ms
  guarded->DontOverride = true;
  SASourceHandle first = audio->PlayEffect(guarded, 1.0f, -1.0f);  // source 1
  SASourceHandle second = audio->PlayEffect(guarded, 1.0f, -1.0f);  // source 0
  // Four steps outlast the 10 ms clip, so both protected sources are done and the mark no longer
  // shields them.
  Step(4);
  ASSERT_TRUE(first->IsDone());
  ASSERT_TRUE(second->IsDone());
  SASourceHandle third = audio->PlayEffect(Effect(), 1.0f, -1.0f);
  // With two sources the plays took 1 and then 0, so the index comes round to 1.
  EXPECT_EQ(PoolIndex(*audio, third.Get()), 1);
}

TEST_F(SimplyAudioTest, ZeroEffectSourcesStillGivesOneSource) {
  SimplyAudio* audio = MakeEngine(0, 0);
  // A count of zero is raised to one for effects, while the loop pool may stay empty, as the last
  // check shows.
  ASSERT_EQ(audio->effectSrcPool.size(), 1u);
  SASourceHandle a = audio->PlayEffect(Effect(), 1.0f, -1.0f);
  SASourceHandle b = audio->PlayEffect(Effect(), 1.0f, -1.0f);
  ASSERT_TRUE(b);
  EXPECT_EQ(PoolIndex(*audio, b.Get()), 0);
  EXPECT_FALSE(a) << "the first play's handle no longer reaches the reused source";
  EXPECT_FALSE(audio->PlayLoop(Loop(), {}, 1.0f, 1.0f)) << "no loop sources";
}

TEST_F(SimplyAudioTest, PoolSizesFromSceneDataAreBoundedWithAWarning) {
  // The builder finds SimplyAudio by its type name, so the types have to be registered before the
  // scene is built.
  app::RegisterGameTypes();
  const auto doc = engine::ParseJson(R"({"type": "Scene", "objects": [{"name": "Audio", "components": [
      {"type": "SimplyAudio", "EffectSrcCount": 5000, "LoopSrcCount": 3000}]}]})");
  ASSERT_TRUE(doc.has_value());
  engine::test_support::LogRecorder log;
  engine::SceneBuilder builder("audio.scene.json");
  ASSERT_TRUE(builder.Build(*doc)) << builder.error();
  builder.Activate();
  // The pools are looked at only after a frame has run on the activated scene.
  Step();
  auto* audio = builder.roots().front()->GetComponent<SimplyAudio>();
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->effectSrcPool.size(), static_cast<std::size_t>(SimplyAudio::kMaxSourceCount));
  EXPECT_EQ(audio->loopSrcPool.size(), static_cast<std::size_t>(SimplyAudio::kMaxSourceCount));
  // Compares the whole list, so each count has to warn exactly once, with effects before loops.
  EXPECT_EQ(log.warnings(), (std::vector<std::string>{"SimplyAudio: EffectSrcCount 5000 is over 256; using 256",
                                                      "SimplyAudio: LoopSrcCount 3000 is over 256; using 256"}));
}

TEST_F(SimplyAudioTest, PoolsAreNamedChildrenOfTheEngine) {
  SimplyAudio* audio = MakeEngine(3, 2);
  ASSERT_EQ(audio->effectSrcPool.size(), 3u);
  ASSERT_EQ(audio->loopSrcPool.size(), 2u);
  for (auto& h : audio->effectSrcPool) {
    EXPECT_EQ(h->gameObject()->name(), "Effect Source");
    EXPECT_EQ(h->transform()->parent(), audio->transform());
    EXPECT_TRUE(h->Source);
  }
  for (auto& h : audio->loopSrcPool) EXPECT_EQ(h->gameObject()->name(), "Loop Source");
}

// ---- play identifiers ---------------------------------------------------------------------

TEST_F(SimplyAudioTest, PlayIdsStartAtOneAndWrapAfter99999) {
  SimplyAudio* audio = MakeEngine();
  SAEffect* e = Effect();
  EXPECT_EQ(audio->PlayEffect(e, 1.0f, -1.0f).playId(), 1);
  EXPECT_EQ(audio->PlayEffect(e, 1.0f, -1.0f).playId(), 2);
  // Moves the counter close to its end instead of playing a hundred thousand effects.
  audio->playIDCount = 99998;
  EXPECT_EQ(audio->PlayEffect(e, 1.0f, -1.0f).playId(), 99999);
  SASourceHandle wrapped = audio->PlayEffect(e, 1.0f, -1.0f);
  // Zero is an ordinary identifier after the wrap: the handle that carries it still reaches its
  // source on the next line.
  EXPECT_EQ(wrapped.playId(), 0);
  EXPECT_EQ(wrapped->PlayID, 0);
  // Counting goes on from the wrapped value, so 1 comes after 0.
  EXPECT_EQ(audio->getPlayID(), 1);
}

// ---- pitch and volume ---------------------------------------------------------------------

struct PitchCase {
  const char* name;
  float given;
  float expected;
};

class EffectPitchTest : public SoundTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(EffectPitchTest, OnlyMinusOneMeansTheAssetsPitch) {
  SimplyAudio* audio = MakeEngine();
  SAEffect* e = Effect();
  // Makes the asset's own pitch 1.25, a value no case passes in, so the result shows which of the
  // two was used.
  e->PitchOffset = 0.25f;
  SASourceHandle h = audio->PlayEffect(e, 1.0f, GetParam().given);
  ASSERT_TRUE(h);
  EXPECT_FLOAT_EQ(h->Source->pitch(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, EffectPitchTest,
                         ::testing::Values(PitchCase{"MinusOneIsTheAssets", -1.0f, 1.25f},
                                           PitchCase{"OneIsUsed", 1.0f, 1.0f},
                                           PitchCase{"OtherNegativeIsUsed", -0.5f, -0.5f},
                                           PitchCase{"NearMinusOneIsUsed", -1.001f, -1.001f},
                                           PitchCase{"TwoIsUsed", 2.0f, 2.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimplyAudioTest, RandomPitchAndVolumeStayInTheirRanges) {
  SimplyAudio* audio = MakeEngine();
  SAEffect* e = Effect();
  e->RandomPitch = true;
  e->PitchRange = {0.8f, 1.2f};
  // The offset is added to the draw: 0.1 + 0.8 to 1.2 gives 0.9 to 1.3.
  e->PitchOffset = 0.1f;
  e->RandomVolume = true;
  e->VolumeRange = {0.5f, 1.0f};
  e->BaseVolume = 0.5f;
  for (int i = 0; i < 50; ++i) {
    // Fifty plays go round the ten sources several times, so each handle is checked before the
    // next play can take its source.
    SASourceHandle h = audio->PlayEffect(e, 1.0f, -1.0f);
    EXPECT_GE(h->Source->pitch(), 0.9f - 1e-5f);
    EXPECT_LE(h->Source->pitch(), 1.3f + 1e-5f);
    // Set-up volume: BaseVolume x the random factor.
    EXPECT_GE(h->Source->volume(), 0.25f - 1e-5f);
    // The bounds are 0.5 * 0.5 = 0.25 and 0.5 * 1.0 = 0.5.
    EXPECT_LE(h->Source->volume(), 0.5f + 1e-5f);
  }
}

TEST_F(SimplyAudioTest, SetUpCopiesTheAssetsSettings) {
  SimplyAudio* audio = MakeEngine();
  SAEffect* e = Effect();
  e->Priority = 40;
  e->BaseVolume = 0.8f;
  e->Pan = -0.3f;
  e->Is3dSound = true;
  e->SpatialBlend = 0.6f;
  e->Spread = 90.0f;
  e->Distance = {2.0f, 40.0f};
  e->VolumeRooloffMode = engine::AudioRolloffMode::Linear;
  SASourceHandle h = audio->PlayEffect(e, 0.5f, -1.0f);
  engine::AudioSource& s = *h->Source;
  EXPECT_EQ(s.priority(), 40);
  // The asset's base volume times the factor given to the call: 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(s.volume(), 0.4f);
  EXPECT_FLOAT_EQ(s.panStereo(), -0.3f);
  EXPECT_FLOAT_EQ(s.spatialBlend(), 0.6f);
  EXPECT_FLOAT_EQ(s.spread(), 90.0f);
  EXPECT_FLOAT_EQ(s.minDistance(), 2.0f);
  EXPECT_FLOAT_EQ(s.maxDistance(), 40.0f);
  EXPECT_EQ(s.rolloffMode(), engine::AudioRolloffMode::Linear);
  EXPECT_EQ(s.dopplerLevel(), 0.0f);
  EXPECT_FALSE(s.loop());
  EXPECT_TRUE(s.isPlaying());
  e->Is3dSound = false;
  EXPECT_EQ(audio->PlayEffect(e, 1.0f, -1.0f)->Source->spatialBlend(), 0.0f) << "2D unless 3D";
  // The pan passed in replaces the asset's -0.3 and is not added to it.
  EXPECT_FLOAT_EQ(audio->PlayEffectSetPan(e, 1.0f, 0.7f, -1.0f)->Source->panStereo(), 0.7f);
}

TEST_F(SimplyAudioTest, NoAssetPlaysNothing) {
  SimplyAudio* audio = MakeEngine();
  EXPECT_FALSE(audio->PlayEffect(nullptr, 1.0f, -1.0f));
  EXPECT_FALSE(audio->PlayEffectSetPan(nullptr, 1.0f, 0.0f, -1.0f));
  EXPECT_FALSE(audio->PlaySequence(nullptr, 1.0f, -1.0f));
  EXPECT_FALSE(audio->PlayLoop(nullptr, {}, 1.0f, 1.0f));
  EXPECT_FALSE(audio->PlayLoop(nullptr, {}));
  audio->PlayEffect(nullptr, engine::Vector3(0, 0, 0));
  // A refused play must not use up an identifier.
  EXPECT_EQ(audio->playIDCount, 0);
}

TEST_F(SimplyAudioTest, DelayedEffectStartsAfterItsDelay) {
  SimplyAudio* audio = MakeEngine();
  SAEffect* e = Effect();
  e->Delay = 0.25f;
  SASourceHandle h = audio->PlayEffect(e, 1.0f, -1.0f);
  // The source is taken and the handle returned at once; only the sound itself waits for the
  // delay.
  ASSERT_TRUE(h);
  float start = engine::Time::time();
  StepTo(start + 0.2f);
  EXPECT_FALSE(h->Source->isPlaying());
  StepTo(start + 0.3f);
  EXPECT_TRUE(h->Source->isPlaying());
}

// ---- positioned effects -------------------------------------------------------------------

TEST_F(SimplyAudioTest, PositionedEffectMovesItsSourceAndHonoursTheListenerRange) {
  SimplyAudio* audio = MakeEngine();
  SAEffect* e = Effect();
  // The second component is the reach, 10 units: the play at 20 is dropped and the one at 5 is
  // heard.
  e->Distance = {1.0f, 10.0f};
  engine::Transform* listener = engine::GameObject::Create("Listener")->transform();
  audio->SetListener(listener);
  audio->PlayEffect(e, engine::Vector3(20, 0, 0));
  EXPECT_EQ(audio->playIDCount, 0) << "beyond Distance.y from the listener";
  audio->PlayEffect(e, engine::Vector3(5, 0, 0));
  ASSERT_EQ(audio->playIDCount, 1);
  // This overload hands back no handle here, so the source is read from the pool. The first play
  // lands on index 1, and the dropped one did not advance it.
  SASource* s = audio->effectSrcPool[1].Get();
  EXPECT_EQ(s->PlayID, 1);
  EXPECT_FLOAT_EQ(s->transform()->position().x, 5.0f);
  EXPECT_TRUE(s->Source->isPlaying());
}

TEST_F(SimplyAudioTest, PositionedDelayedEffectTakesItsSourceLater) {
  SimplyAudio* audio = MakeEngine();
  SAEffect* e = Effect();
  e->Delay = 0.1f;
  audio->PlayEffect(e, engine::Vector3(1, 2, 3));
  // No identifier is spent yet, because this form chooses its source only when the delay is over.
  // The unpositioned form takes its source straight away.
  EXPECT_EQ(audio->playIDCount, 0);
  StepTo(engine::Time::time() + 0.15f);
  EXPECT_EQ(audio->playIDCount, 1);
  EXPECT_TRUE(audio->effectSrcPool[1]->Source->isPlaying());
}

// ---- the kept handle ----------------------------------------------------------------------

TEST_F(SimplyAudioTest, KeptHandleCannotStopAnotherCallersEffect) {
  SimplyAudio* audio = MakeEngine(1, 0);
  SASourceHandle mine = audio->PlayEffect(Effect(), 1.0f, -1.0f);
  SASourceHandle theirs = audio->PlayEffect(Effect(), 1.0f, -1.0f);  // same source, new play
  ASSERT_EQ(theirs.Get(), audio->effectSrcPool[0].Get());
  EXPECT_FALSE(mine);
  EXPECT_EQ(mine.Get(), nullptr);
  // Three ways of reaching a source through an outdated handle: its own stop, its fade, and a stop
  // through the engine. None may touch the newer play.
  mine.Stop();
  mine.FadeOut(0.1f);
  audio->StopSource(mine, 0.0f);
  // Ten steps are longer than the 0.1 s fade, so a fade that had wrongly begun would be over and
  // its silence visible.
  Step(10);
  EXPECT_TRUE(theirs->Source->isPlaying());
  EXPECT_GT(theirs->Source->volume(), 0.0f);
  theirs.Stop();
  EXPECT_EQ(theirs->Source->volume(), 0.0f) << "the owner can still stop it";
}

TEST_F(SimplyAudioTest, StopAndFadeByPlayIdReachOnlyThatPlay) {
  SimplyAudio* audio = MakeEngine();
  SASourceHandle a = audio->PlayEffect(Effect(), 1.0f, -1.0f);
  SASourceHandle b = audio->PlayEffect(Effect(), 1.0f, -1.0f);
  audio->StopEffectByPlayId(a.playId());
  // Stopping drops the volume to 0 within the call, with no frame needed.
  EXPECT_EQ(a->Source->volume(), 0.0f);
  EXPECT_GT(b->Source->volume(), 0.0f);
  audio->FadeOutEffectByPlayId(b.playId(), 0.25f);
  float start = engine::Time::time();
  StepTo(start + 0.125f);
  // Half of the 0.25 s fade has passed, so a linear fall from 1 stands near 0.5.
  EXPECT_NEAR(b->Source->volume(), 0.5f, 0.07f);  // within a frame's step
  StepTo(start + 0.4f);
  EXPECT_EQ(b->Source->volume(), 0.0f);
  EXPECT_FALSE(b->Source->isPlaying());
  EXPECT_EQ(b->Source->clip(), nullptr) << "a finished fade clears the clip";
}

TEST_F(SimplyAudioTest, StopAllEffectsSparesKeepPlaying) {
  SimplyAudio* audio = MakeEngine();
  SASourceHandle a = audio->PlayEffect(Effect(), 1.0f, -1.0f);
  SASourceHandle b = audio->PlayEffect(Effect(), 1.0f, -1.0f);
  // The mark sits on the source, not on the asset, so it covers this play alone.
  b->KeepPlaying = true;
  audio->StopAllEffects();
  EXPECT_EQ(a->Source->volume(), 0.0f);
  EXPECT_GT(b->Source->volume(), 0.0f);
  SASourceHandle c = audio->PlayEffect(Effect(), 1.0f, -1.0f);
  EXPECT_FALSE(c->KeepPlaying) << "a new play clears the mark";
}

TEST_F(SimplyAudioTest, StopRemembersThePositionAndKeepsTheSourceRunning) {
  SimplyAudio* audio = MakeEngine();
  SASourceHandle h = audio->PlayEffect(Effect(), 1.0f, -1.0f);
  Step(16);  // 0.25 s
  // Silences the source without halting it, and notes where the clip had got to.
  h->Stop();
  EXPECT_NEAR(h->_lastEndingPosition, 0.25f, 0.02f);
  EXPECT_TRUE(h->Source->isPlaying());
  EXPECT_EQ(h->Source->volume(), 0.0f);
}

TEST_F(SimplyAudioTest, SequencePlaysEveryClipInOrder) {
  SimplyAudio* audio = MakeEngine();
  // An eighth of a second each, so the clips change over at about 0.125 s and the sequence ends at
  // about 0.25 s.
  engine::AudioClip* first = Clip(440.0f, engine::audio_test::kRate / 8);
  engine::AudioClip* second = Clip(660.0f, engine::audio_test::kRate / 8);
  SASourceHandle h = audio->PlaySequence(Effect({first, second}), 1.0f, -1.0f);
  ASSERT_TRUE(h);
  Step();
  EXPECT_EQ(h->Source->clip(), first);
  // At 0.16 s the first clip is over and the second is still well inside its length.
  StepTo(engine::Time::time() + 0.16f);
  EXPECT_EQ(h->Source->clip(), second);
  EXPECT_TRUE(h->Source->isPlaying());
}

TEST_F(SimplyAudioTest, SequenceLetsGoOfASourceHandedToAnotherPlay) {
  SimplyAudio* audio = MakeEngine(1, 0);
  engine::AudioClip* first = Clip(440.0f, engine::audio_test::kRate / 8);
  engine::AudioClip* second = Clip(660.0f, engine::audio_test::kRate / 8);
  // With a single effect source, the next play has to take the one this sequence is using.
  SASourceHandle sequence = audio->PlaySequence(Effect({first, second}), 1.0f, -1.0f);
  ASSERT_TRUE(sequence);
  SASource* shared = sequence.Get();
  Step();
  engine::AudioClip* other = Clip(880.0f);
  SASourceHandle newer = audio->PlayEffect(Effect({other}), 1.0f, -1.0f);
  ASSERT_EQ(newer.Get(), shared) << "the only effect source";
  // Waits past 0.125 s, when the sequence would move on to its second clip, and past its end. It
  // has to notice that the source now carries another play and leave it alone.
  StepTo(engine::Time::time() + 0.3f);
  EXPECT_EQ(newer->Source->clip(), other) << "the sequence's next clip must not cut the newer play";
  EXPECT_TRUE(newer->Source->isPlaying());
}

}  // namespace
}  // namespace zanthe::sound_test
