// The keep-alive loop protocol over simulated time: fall-in, fall-off after the last renewal,
// the pool limit, resuming where a loop stopped, and who may renew a lent source.
#include <cmath>

#include "tests/kits/audio/sound_test_support.h"

namespace zanthe::sound_test {
namespace {

// A caller that asks for its loop in Update, as rooms do, while `keep` is set.
class LoopCaller : public engine::Behaviour {
  ENGINE_OBJECT(LoopCaller, engine::Behaviour)

 public:
  SALoop* loop = nullptr;
  bool keep = true;
  SASourceHandle handle;

 protected:
  void Update() override {
    // The returned handle replaces the kept one each frame. It may name a new source or be empty
    // when none is free, and passing it back is what makes the next call a renewal.
    if (keep) handle = SimplyAudio::Instance()->PlayLoop(loop, handle, 1.0f, 1.0f);
  }
};

class LoopEnvelopeTest : public SoundTest {
 protected:
  // Renews `loop` every frame until `until`, keeping the handle as a caller does.
  SASourceHandle KeepAlive(SimplyAudio&, SALoop* loop, SASourceHandle h, float until) {
    // One caller serves the whole test and is created on first use. Later calls only point it at
    // another loop and handle, so two callers never renew at once.
    if (caller_ == nullptr) caller_ = engine::GameObject::Create("Caller")->AddComponent<LoopCaller>();
    caller_->loop = loop;
    caller_->handle = h;
    caller_->keep = true;
    StepTo(until);
    // Clearing the flag ends the renewals but leaves the source playing; its fall-off is then
    // measured from the last Update that asked.
    caller_->keep = false;
    return caller_->handle;
  }

 private:
  LoopCaller* caller_ = nullptr;
};

TEST_F(LoopEnvelopeTest, RisesOverFallInThenHoldsWhileRenewed) {
  SimplyAudio* audio = MakeEngine();
  SALoop* loop = Loop();
  loop->LoopFallIn = 0.25f;
  loop->LoopFallOff = 0.25f;
  loop->BaseVolume = 0.8f;
  float start = engine::Time::time();
  SASourceHandle h = audio->PlayLoop(loop, {}, 1.0f, 1.0f);
  ASSERT_TRUE(h);
  EXPECT_TRUE(h->Source->loop());
  EXPECT_EQ(h->Source->volume(), 0.0f) << "silent until the envelope runs";
  std::vector<float> rise;
  for (int i = 0; i < 8; ++i) {
    h = KeepAlive(*audio, loop, h, engine::Time::time() + kFrame);
    // Divides by the time since the start, not since the previous frame, so a late start or a jump
    // at the beginning would bend the slope away from 0.8 / 0.25 = 3.2 per second.
    rise.push_back(h->Source->volume() / (engine::Time::time() - start));
  }
  for (float slope : rise) EXPECT_NEAR(slope, 0.8f / 0.25f, 1e-3f) << "linear from silence";
  h = KeepAlive(*audio, loop, h, start + 1.0f);
  EXPECT_FLOAT_EQ(h->Source->volume(), 0.8f);
  // The pool lists only the sources that are free to lend: five at rest, four while this loop
  // holds one.
  EXPECT_EQ(audio->loopSrcPool.size(), 4u);
}

TEST_F(LoopEnvelopeTest, FadesAfterTheLastRenewalAndGoesBackToTheStack) {
  SimplyAudio* audio = MakeEngine();
  SALoop* loop = Loop();
  // No fall-in, so the fade starts from full volume and only the fall-off shapes the samples
  // below.
  loop->LoopFallIn = 0.0f;
  loop->LoopFallOff = 0.25f;
  SASourceHandle h = KeepAlive(*audio, loop, {}, 0.5f);
  // Kept as a plain pointer so the source can still be watched once its play is over and the
  // handle has lapsed.
  SASource* s = h.Get();
  ASSERT_NE(s, nullptr);
  float last = s->LastLoopTime;
  std::vector<float> volumes;
  while (s->PlayingLoop) {
    Step();
    volumes.push_back(s->Source->volume());
    // Bounds the wait: a source that never ended would otherwise keep this loop running for ever.
    ASSERT_LT(engine::Time::time(), last + 1.0f) << "never returned";
  }
  // Linear fall, no NaN, gone within the fall-off (plus the frame that notices).
  for (std::size_t i = 1; i < volumes.size(); ++i) EXPECT_LE(volumes[i], volumes[i - 1] + 1e-6f);
  EXPECT_LE(engine::Time::time() - last, 0.25f + 2 * kFrame);
  EXPECT_GE(engine::Time::time() - last, 0.25f);
  EXPECT_FALSE(s->Source->isPlaying());
  EXPECT_EQ(s->CurrentLoop.Get(), nullptr);
  EXPECT_EQ(audio->loopSrcPool.size(), 5u);
  // Passes the lapsed handle on purpose. It must start a new play with its own identifier, not
  // revive the old one.
  SASourceHandle again = audio->PlayLoop(loop, h, 1.0f, 1.0f);
  ASSERT_EQ(again.Get(), s) << "the source given back last is lent first";
  EXPECT_NE(again.playId(), h.playId());
  EXPECT_FALSE(h) << "the lapsed handle reads empty once the source is lent again";
}

TEST_F(LoopEnvelopeTest, ZeroFallTimesGiveFullVolumeAndNoNaN) {
  SimplyAudio* audio = MakeEngine();
  SALoop* loop = Loop();
  // Both envelope lengths are zero, where dividing elapsed time by the length could give 0 / 0,
  // which is NaN.
  loop->LoopFallIn = 0.0f;
  loop->LoopFallOff = 0.0f;
  SASourceHandle h = KeepAlive(*audio, loop, {}, 0.25f);
  ASSERT_TRUE(h);
  EXPECT_FALSE(std::isnan(h->Source->volume()));
  EXPECT_FLOAT_EQ(h->Source->volume(), 1.0f);
  SASource* s = h.Get();
  Step();
  EXPECT_FALSE(s->PlayingLoop) << "not renewed: ends at once";
  EXPECT_EQ(audio->loopSrcPool.size(), 5u);
}

TEST_F(LoopEnvelopeTest, SixthLoopGetsNoneUntilASourceComesBack) {
  SimplyAudio* audio = MakeEngine();
  SALoop* loop = Loop();
  loop->LoopFallOff = 0.1f;
  std::vector<SASourceHandle> held(5);
  // Empty handles ask for five separate plays of one asset, which takes every loop source.
  for (auto& h : held) h = audio->PlayLoop(loop, {}, 1.0f, 1.0f);
  for (auto& h : held) ASSERT_TRUE(h);
  EXPECT_FALSE(audio->PlayLoop(loop, {}, 1.0f, 1.0f));
  // Renew all but the first; its source lapses and the sixth caller gets it.
  SASourceHandle sixth;
  for (int frame = 0; frame < 20 && !sixth; ++frame) {
    // The first handle is left out, so only its source can lapse; the others are renewed before
    // the sixth caller asks, so none of theirs can come free.
    for (std::size_t i = 1; i < held.size(); ++i) held[i] = audio->PlayLoop(loop, held[i], 1.0f, 1.0f);
    sixth = audio->PlayLoop(loop, sixth, 1.0f, 1.0f);
    Step();
  }
  ASSERT_TRUE(sixth);
  // Its source now carries the sixth caller's play, so the old handle reads empty.
  EXPECT_FALSE(held[0]);
  for (std::size_t i = 1; i < held.size(); ++i) EXPECT_TRUE(held[i]);
}

TEST_F(LoopEnvelopeTest, ContinueFromLastPositionResumesModuloTheClipLength) {
  SimplyAudio* audio = MakeEngine(1, 1);
  // Half a second long, so that 0.7 s of playing wraps and stops at a position inside the clip.
  SALoop* loop = Loop(Clip(220.0f, engine::audio_test::kRate / 2));  // 0.5 s
  loop->ContinueFromLastPosition = true;
  loop->LoopFallOff = 0.05f;
  SASourceHandle h = KeepAlive(*audio, loop, {}, 0.7f);  // wraps once
  SASource* s = h.Get();
  while (s->PlayingLoop) Step();
  float stopped = s->_lastEndingPosition;
  ASSERT_GT(stopped, 0.0f);
  ASSERT_LT(stopped, 0.5f);
  // The only loop source, so the restart gets the same one back.
  s->_lastEndingPosition = stopped + 0.5f;  // a position past the end resumes modulo the length
  // For example, a stop at 0.25 was stored as 0.75, and 0.75 modulo 0.5 starts the clip at 0.25
  // again.
  SASourceHandle again = audio->PlayLoop(loop, {}, 1.0f, 1.0f);
  ASSERT_EQ(again.Get(), s);
  EXPECT_NEAR(s->Source->time(), stopped, 1e-3f);
}

TEST_F(LoopEnvelopeTest, WithoutContinueARestartBeginsAtZero) {
  SimplyAudio* audio = MakeEngine(1, 1);
  SALoop* loop = Loop();
  loop->LoopFallOff = 0.05f;
  SASourceHandle h = KeepAlive(*audio, loop, {}, 0.3f);
  SASource* s = h.Get();
  while (s->PlayingLoop) Step();
  // The ending position is recorded even without the option, so the zero below comes from not
  // using it.
  EXPECT_GT(s->_lastEndingPosition, 0.0f);
  SASourceHandle again = audio->PlayLoop(loop, {}, 1.0f, 1.0f);
  ASSERT_EQ(again.Get(), s);
  EXPECT_EQ(s->Source->time(), 0.0f);
}

TEST_F(LoopEnvelopeTest, RenewalStoresFactorAndPitchAndAnotherAssetStartsANewSource) {
  SimplyAudio* audio = MakeEngine();
  SALoop* a = Loop();
  SALoop* b = Loop();
  SASourceHandle h = audio->PlayLoop(a, {}, 1.0f, 1.0f);
  // Passing the current handle back with the same asset renews in place: same source, new volume
  // factor and pitch.
  SASourceHandle renewed = audio->PlayLoop(a, h, 0.3f, -1.0f);
  EXPECT_EQ(renewed.Get(), h.Get());
  EXPECT_FLOAT_EQ(renewed->VolumeMultiplier, 0.3f);
  EXPECT_FLOAT_EQ(renewed->Source->pitch(), -1.0f) << "the engine call uses the pitch as given";
  // The handle belongs to a play of a, so asking for b with it cannot be a renewal and takes
  // another free source.
  SASourceHandle other = audio->PlayLoop(b, h, 1.0f, 1.0f);
  ASSERT_TRUE(other);
  EXPECT_NE(other.Get(), h.Get());
  EXPECT_EQ(other->CurrentLoop.Get(), b);
}

TEST_F(LoopEnvelopeTest, LapsedCallerCannotRenewAnotherCallersLoopOfTheSameAsset) {
  SimplyAudio* audio = MakeEngine(1, 1);
  SALoop* loop = Loop();
  loop->LoopFallOff = 0.05f;
  SASourceHandle first = KeepAlive(*audio, loop, {}, 0.2f);
  SASource* s = first.Get();
  while (s->PlayingLoop) Step();
  SASourceHandle second = audio->PlayLoop(loop, {}, 0.9f, 1.0f);
  ASSERT_EQ(second.Get(), s) << "the only loop source, lent again";
  // The asset matches and the source is playing it, so only the play identifier tells this caller
  // from the owner. The factor 0.1 and pitch 2 would show below if the call got through.
  SASourceHandle stale = audio->PlayLoop(loop, first, 0.1f, 2.0f);
  EXPECT_FALSE(stale) << "no free source, and the old handle is not the owner";
  EXPECT_FLOAT_EQ(s->VolumeMultiplier, 0.9f);
  EXPECT_FLOAT_EQ(s->Source->pitch(), 1.0f);
}

TEST_F(LoopEnvelopeTest, PlainKeepAliveKeepsItsSetUpAndRefusesWithAListener) {
  SimplyAudio* audio = MakeEngine();
  SALoop* loop = Loop();
  loop->PitchOffset = 0.5f;
  loop->LoopFallIn = 0.0f;
  SASourceHandle h = audio->PlayLoop(loop, {});
  ASSERT_TRUE(h);
  // The asset's own pitch is used here, 1 + 0.5, because this overload is given none.
  EXPECT_FLOAT_EQ(h->Source->pitch(), 1.5f);
  EXPECT_FLOAT_EQ(h->VolumeMultiplier, 1.0f);
  EXPECT_GT(h->Source->volume(), 0.0f) << "not silenced before it plays";
  EXPECT_EQ(audio->PlayLoop(loop, h).Get(), h.Get());
  audio->SetListener(engine::GameObject::Create("Listener")->transform());
  // Once a listener is set, the call without a position is refused even with a handle that was
  // renewed just before.
  EXPECT_FALSE(audio->PlayLoop(loop, h));
  SASourceHandle near = audio->PlayLoop(loop, {}, engine::Vector3(3, 0, 0));
  ASSERT_TRUE(near);
  EXPECT_FLOAT_EQ(near->transform()->position().x, 3.0f);
  EXPECT_FALSE(audio->PlayLoop(loop, {}, engine::Vector3(1000, 0, 0))) << "beyond Distance.y";
}

}  // namespace
}  // namespace zanthe::sound_test
