// Mixer descriptions, exposed parameters, and the effects heard through the frame loop.
#include <cmath>

#include "engine/platform/json.h"
#include "tests/engine/audio/audio_test_support.h"

namespace engine::audio_test {
namespace {

// Parses the text and hands it to AudioMixer::FromJson, giving null if the description is refused.
// Text that is not JSON fails the test but goes on with an empty Json, so the empty optional is
// never dereferenced. `error`, if given, is overwritten on success too.
std::unique_ptr<AudioMixer> MixerFrom(const std::string& text, std::string* error = nullptr) {
  const auto json = ParseJson(text);
  EXPECT_TRUE(json.has_value()) << text;
  std::string why;
  auto mixer = AudioMixer::FromJson(json ? *json : Json(), &why);
  if (error != nullptr) *error = why;
  return mixer;
}

// Uses EXPECT because gtest's ASSERT macros need a function that returns void. A failed load
// therefore still returns null, and the callers check for that before they use the mixer.
std::unique_ptr<AudioMixer> Asset(const std::string& name) {
  std::string error;
  auto mixer = AudioMixer::Load(PlaceholderPath(name), &error);
  EXPECT_NE(mixer, nullptr) << error;
  return mixer;
}

float Read(const AudioMixer& mixer, const char* name) {
  // An unlikely start value: if the name is unknown, GetFloat leaves it alone and the caller's
  // comparison fails too, instead of passing on a stray 0.
  float v = -12345.0f;
  EXPECT_TRUE(mixer.GetFloat(name, v)) << name;
  return v;
}

// ---- descriptions ---------------------------------------------------------------------------

TEST(AudioMixerJson, BuildsTheGroupTreeEffectsAndDefaults) {
  // The description leaves out what has a default and writes "lowpass" in lower case, so it also
  // shows that effect types are matched without regard to case. The "Wet" parameter finds its
  // effect by the given name "Hall", not by its type.
  auto mixer = MixerFrom(R"({"type": "AudioMixer", "name": "M", "groups": [
      {"name": "Master", "volume": -3, "effects": [{"type": "lowpass", "cutoff": 800}]},
      {"name": "Music", "parent": "Master", "pitch": 0.5,
       "effects": [{"type": "HighPass"}, {"type": "Reverb", "name": "Hall", "room": -500}]},
      {"name": "Drums", "parent": "Music"}],
    "exposedParameters": [{"name": "Vol", "group": "Master", "parameter": "volume"},
                          {"name": "Wet", "group": "Music", "effect": "Hall", "parameter": "room"}]})");
  ASSERT_NE(mixer, nullptr);
  EXPECT_EQ(mixer->name(), "M");
  ASSERT_EQ(mixer->groups().size(), 3u);
  AudioMixerGroup* drums = mixer->FindGroup("Drums");
  ASSERT_NE(drums, nullptr);
  EXPECT_EQ(drums->parent(), mixer->FindGroup("Music"));
  EXPECT_EQ(drums->audioMixer(), mixer.get());
  EXPECT_EQ(mixer->masterGroup()->volume(), -3.0f);
  // Pitch multiplies down the tree: Drums and Master set none and count as 1, Music has 0.5, so 1
  // * 0.5 * 1 = 0.5.
  EXPECT_FLOAT_EQ(drums->effectivePitch(), 0.5f);
  const auto& effects = mixer->FindGroup("Music")->effects();
  ASSERT_EQ(effects.size(), 2u);
  // An effect without a name of its own goes by its type.
  EXPECT_EQ(effects[0].settings.name, "HighPass");
  EXPECT_EQ(effects[0].settings.cutoff, 10.0f);  // a high-pass is open by default
  EXPECT_EQ(mixer->masterGroup()->effects()[0].settings.cutoff, 800.0f);
  EXPECT_EQ(Read(*mixer, "Vol"), -3.0f);
  EXPECT_EQ(Read(*mixer, "Wet"), -500.0f);
  EXPECT_EQ(mixer->FindGroup("Nope"), nullptr);
}

TEST(AudioMixerJson, RefusesBadDescriptionsWithAReason) {
  // Each description breaks one rule. Some are less plain: 1e300 is valid JSON but too large for a
  // float; two unnamed LowPass effects clash because both take the type as their name; a second
  // group without a parent gets the same "listed before" message as an unknown parent, as only the
  // first group may be the root; and one parameter cannot be exposed under two names.
  struct Case {
    const char* json;
    // A fragment to look for in the message, so the rest of the wording can change without
    // breaking the test.
    const char* reason;
  } cases[] = {
      {R"([])", "JSON object"},
      {R"({"groups": []})", "at least one group"},
      {R"({"type": "Texture", "groups": [{"name": "A"}]})", "not an AudioMixer"},
      {R"({"groups": [{}]})", "needs a name"},
      {R"({"groups": [{"name": "A#B"}]})", "'#'"},
      {R"({"groups": [{"name": "A", "parent": "B"}]})", "root"},
      {R"({"groups": [{"name": "A"}, {"name": "A", "parent": "A"}]})", "two groups"},
      {R"({"groups": [{"name": "A"}, {"name": "B", "parent": "C"}]})", "listed before"},
      {R"({"groups": [{"name": "A"}, {"name": "B"}]})", "listed before"},
      {R"({"groups": [{"name": "A", "volume": "loud"}]})", "must be a number"},
      {R"({"groups": [{"name": "A", "pitch": 1e300}]})", "must be a number"},
      {R"({"groups": [{"name": "A", "effects": {}}]})", "must be a list"},
      {R"({"groups": [{"name": "A", "effects": [{"type": "Chorus"}]}]})", "unknown effect type"},
      {R"({"groups": [{"name": "A", "effects": [{"type": "LowPass", "room": 3}]}]})", "has no 'room'"},
      {R"({"groups": [{"name": "A", "effects": [{"type": "LowPass"}, {"type": "LowPass"}]}]})", "two effects"},
      {R"({"groups": [{"name": "A"}], "exposedParameters": [{"name": "x", "group": "B", "parameter": "volume"}]})",
       "no group 'B'"},
      {R"({"groups": [{"name": "A"}], "exposedParameters": [{"name": "x", "group": "A", "parameter": "gain"}]})",
       "only 'volume' and 'pitch'"},
      {R"({"groups": [{"name": "A"}], "exposedParameters": [{"name": "x", "group": "A", "effect": "E",
          "parameter": "cutoff"}]})",
       "no effect 'E'"},
      {R"({"groups": [{"name": "A", "effects": [{"type": "Flanger"}]}], "exposedParameters": [{"name": "x",
          "group": "A", "effect": "Flanger", "parameter": "cutoff"}]})",
       "has no 'cutoff'"},
      {R"({"groups": [{"name": "A"}], "exposedParameters": [{"name": "x", "group": "A", "parameter": "volume"},
          {"name": "x", "group": "A", "parameter": "pitch"}]})",
       "two exposed parameters"},
      {R"({"groups": [{"name": "A"}], "exposedParameters": [{"name": "x", "group": "A", "parameter": "volume"},
          {"name": "y", "group": "A", "parameter": "volume"}]})",
       "another name"},
      {R"({"groups": [{"name": "A"}], "exposedParameters": [{"group": "A", "parameter": "volume"}]})", "needs a name"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(MixerFrom(c.json, &error), nullptr) << c.json;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " gave: " << error;
    // rfind with position 0 can match only at the very start, so this checks the prefix and not
    // just that the text occurs somewhere.
    EXPECT_EQ(error.rfind("AudioMixer: ", 0), 0u) << error;
  }
}

TEST(AudioMixerJson, AMissingOrBrokenFileIsAnError) {
  std::string error;
  EXPECT_EQ(AudioMixer::Load(PlaceholderPath("no_such_mixer.json"), &error), nullptr);
  EXPECT_NE(error.find("cannot read"), std::string::npos);
  EXPECT_EQ(AudioMixer::Load(PlaceholderPath("effect_tap.wav"), &error), nullptr);
  EXPECT_FALSE(error.empty());
}

using AudioMixerRenderTest = AudioTest;

// ---- exposed parameters -----------------------------------------------------------------------

TEST(AudioMixerParameters, TheAssetsExposeEveryParameterTheGameSets) {
  // Pins the names and starting values in the asset files, so renaming or retuning an exposed
  // parameter there fails here. The filter cutoffs of 22000 and 10 and the reverb level of -10000
  // are the same resting values that AudioEffectRestTest uses, at which the effect leaves the
  // signal untouched.
  struct Case {
    const char* asset;
    const char* name;
    float defaultValue;
  } cases[] = {{"music_mixer.json", "lowpassfreq", 22000.0f},     {"music_mixer.json", "highpassfreq", 10.0f},
               {"music_mixer.json", "reverb", -10000.0f},         {"basement_mixer.json", "MasterVolume", 0.0f},
               {"basement_mixer.json", "MasterLowpass", 22000.0f}, {"basement_mixer.json", "MasterPitch", 1.0f},
               {"basement_mixer.json", "MasterHighpass", 10.0f},  {"basement_mixer.json", "MasterLowpassAdvanced", 22000.0f},
               {"basement_mixer.json", "FlangeDepth", 0.0f},      {"basement_mixer.json", "MuffleBass", 22000.0f}};
  for (const Case& c : cases) {
    auto mixer = Asset(c.asset);
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(Read(*mixer, c.name), c.defaultValue) << c.asset << " " << c.name;
  }
}

TEST(AudioMixerParameters, AValueSetByNameReadsBack) {
  auto mixer = Asset("basement_mixer.json");
  ASSERT_NE(mixer, nullptr);
  EXPECT_TRUE(mixer->SetFloat("MasterLowpass", 540.0f));
  EXPECT_TRUE(mixer->SetFloat("MasterVolume", -80.0f));
  EXPECT_TRUE(mixer->SetFloat("MasterPitch", -0.01f));  // stored as given, used as 0
  EXPECT_EQ(Read(*mixer, "MasterLowpass"), 540.0f);
  EXPECT_EQ(Read(*mixer, "MasterVolume"), -80.0f);
  EXPECT_EQ(Read(*mixer, "MasterPitch"), -0.01f);
  // The negative pitch reads back unchanged, but the value used for playback stops at 0, so a
  // source is not run backwards by its group.
  EXPECT_EQ(mixer->masterGroup()->effectivePitch(), 0.0f);
  EXPECT_EQ(Read(*mixer, "FlangeDepth"), 0.0f);  // untouched: still the asset's value

  // A failed GetFloat must leave the caller's variable as it was, which the 7 makes visible.
  float v = 7.0f;
  EXPECT_FALSE(mixer->SetFloat("masterlowpass", 1.0f));  // names are exact
  EXPECT_FALSE(mixer->GetFloat("Unknown", v));
  EXPECT_EQ(v, 7.0f);
  // Values that are not finite are refused, and the earlier 540 stays in place.
  EXPECT_FALSE(mixer->SetFloat("MasterLowpass", std::nanf("")));
  EXPECT_FALSE(mixer->SetFloat("MasterLowpass", INFINITY));
  EXPECT_EQ(Read(*mixer, "MasterLowpass"), 540.0f);
}

// ReleaseGroups hands the ownership of the groups to the caller while the mixer goes on finding
// them by name. The groups can then be destroyed one at a time, and the mixer and the sources
// routed to a destroyed group must both drop their pointers to it.
TEST_F(AudioMixerRenderTest, ReleasedGroupsKeepWorkingAndAFreedOneIsLeftOut) {
  auto mixer = Asset("basement_mixer.json");
  ASSERT_NE(mixer, nullptr);
  std::vector<std::unique_ptr<AudioMixerGroup>> owned = mixer->ReleaseGroups();
  ASSERT_EQ(owned.size(), 3u);
  // The groups can be handed over only once; a second call has nothing left to give.
  EXPECT_TRUE(mixer->ReleaseGroups().empty());
  EXPECT_EQ(mixer->FindGroup("Bass"), owned[2].get());
  auto clip = MakeClip(kRate, kRate, [](int, int) { return 0.5f; });
  AudioSource* source = MakeSource(clip.get());
  source->SetLoop(true);
  source->SetOutputAudioMixerGroup(mixer->masterGroup());
  source->Play();
  // -6.0206 dB is a gain of one half, so the constant 0.5 of the clip is heard as 0.25.
  EXPECT_TRUE(mixer->SetFloat("MasterVolume", -6.0206f));
  Step(2);
  EXPECT_NEAR(Left(kFramesPerTick + 10), 0.25f, 1e-3f);
  owned[0].reset();  // the root goes: its source falls back to the output, its names go quiet
  EXPECT_EQ(source->outputAudioMixerGroup(), nullptr);
  EXPECT_FALSE(mixer->SetFloat("MasterVolume", 0.0f));
  // This name belongs to a group that is still alive, so it works on after the root is gone.
  EXPECT_TRUE(mixer->SetFloat("MuffleBass", 1000.0f));
  Step(2);
  // Back at the clip's own 0.5, since the freed group's gain no longer applies. The sample is
  // taken in the second tick after the change.
  EXPECT_NEAR(Left(3 * kFramesPerTick + 10), 0.5f, 1e-3f);
  EXPECT_EQ(mixer->groups().size(), 2u);
}

// ---- effects heard ----------------------------------------------------------------------------


struct FilterCase {
  // Goes into the JSON as the effect's type.
  const char* type;
  float cutoff;
  // Frequency of the test tone, not of the filter.
  float hz;
  // Bounds for the tone's RMS after the filter divided by its RMS before it: 1 is unchanged, 0 is
  // silence.
  float minRatio, maxRatio;
};

// Joins the audio fixture with a parameter, so each FilterCase runs as a test with its own setup
// and capture.
class AudioFilterTest : public AudioTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(AudioFilterTest, FiltersPassAndStopTheRightTones) {
  const FilterCase& c = GetParam();
  auto mixer = MixerFrom(std::string(R"({"groups": [{"name": "Master", "effects": [{"type": ")") + c.type +
                         R"(", "cutoff": )" + std::to_string(c.cutoff) + "}]}]}");
  ASSERT_NE(mixer, nullptr);
  auto clip = SineClip(c.hz, kRate, kRate, 0.5f);  // one second: a whole number of cycles
  AudioSource* source = MakeSource(clip.get());
  source->SetLoop(true);
  source->SetOutputAudioMixerGroup(mixer->masterGroup());
  source->Play();
  Step(30);
  // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2), about 0.354. The first ten ticks are left
  // out so that the filter's start does not count.
  const float ratio = Rms(10 * kFramesPerTick, 30 * kFramesPerTick) / (0.5f / std::sqrt(2.0f));
  EXPECT_GE(ratio, c.minRatio);
  EXPECT_LE(ratio, c.maxRatio);
}

// With a second-order slope, a tone ten times above a low-pass cutoff keeps about 1/100 of its
// level, well below 0.03. For the high-pass, 100 Hz against 500 Hz gives (1/5)^2 = 0.04, hence the
// looser 0.06. The cases at 22000 and 10 check that an open filter lets the tone through.
INSTANTIATE_TEST_SUITE_P(Tones, AudioFilterTest,
                         ::testing::Values(FilterCase{"LowPass", 500.0f, 5000.0f, 0.0f, 0.03f},
                                           FilterCase{"LowPass", 500.0f, 100.0f, 0.95f, 1.05f},
                                           FilterCase{"LowPass", 22000.0f, 5000.0f, 0.98f, 1.02f},
                                           FilterCase{"HighPass", 500.0f, 100.0f, 0.0f, 0.06f},
                                           FilterCase{"HighPass", 500.0f, 5000.0f, 0.97f, 1.03f},
                                           FilterCase{"HighPass", 10.0f, 100.0f, 0.98f, 1.02f}));

// Plays one steady tone through the asset and compares two stretches of the same capture, before
// and after the exposed cutoff is lowered while the source plays.
TEST_F(AudioMixerRenderTest, AParameterSetByNameChangesWhatIsHeard) {
  auto mixer = Asset("music_mixer.json");
  ASSERT_NE(mixer, nullptr);
  auto clip = SineClip(5000.0f, kRate, kRate, 0.5f);
  AudioSource* source = MakeSource(clip.get());
  source->SetLoop(true);
  source->SetOutputAudioMixerGroup(mixer->FindGroup("Music"));
  source->Play();
  Step(20);
  const float open = Rms(10 * kFramesPerTick, 20 * kFramesPerTick);
  ASSERT_TRUE(mixer->SetFloat("lowpassfreq", 500.0f));
  Step(20);
  // Ticks 20 to 30 follow the change and are skipped, so only the settled filter is measured.
  const float closed = Rms(30 * kFramesPerTick, 40 * kFramesPerTick);
  // The tone's RMS through the group's own gain (the asset is tuned data, not a constant).
  const float gain = std::pow(10.0f, mixer->FindGroup("Music")->volume() / 20.0f);
  // The tolerance is scaled by the gain, so retuning the group's volume in the asset does not make
  // the check stricter or looser.
  EXPECT_NEAR(open, gain * 0.5f / std::sqrt(2.0f), 0.02f * gain);
  EXPECT_LT(closed, open * 0.03f);
}

// The clip is a constant 0.5, so any captured sample directly shows the gain at that moment. Each
// check reads the second tick after a change, which leaves the first for the new level to take
// hold.
TEST_F(AudioMixerRenderTest, GroupVolumeIsInDecibels) {
  auto mixer = Asset("basement_mixer.json");
  ASSERT_NE(mixer, nullptr);
  auto clip = MakeClip(kRate, kRate, [](int, int) { return 0.5f; });
  AudioSource* source = MakeSource(clip.get());
  source->SetLoop(true);
  source->SetOutputAudioMixerGroup(mixer->masterGroup());
  source->Play();
  Step(4);
  EXPECT_NEAR(Left(3 * kFramesPerTick), 0.5f, 1e-3f);
  mixer->SetFloat("MasterVolume", -6.0206f);
  Step(2);
  EXPECT_NEAR(Left(5 * kFramesPerTick), 0.25f, 1e-3f);
  mixer->SetFloat("MasterVolume", -80.0f);
  Step(2);
  // Exact silence: a plain conversion of -80 dB would give a gain of 0.0001 and leave 0.00005
  // here, so the bottom of the scale has to count as zero.
  EXPECT_EQ(Left(7 * kFramesPerTick), 0.0f);
}

// Reads the playback position instead of the sound, as the position shows the rate exactly.
TEST_F(AudioMixerRenderTest, GroupPitchMultipliesThePlaybackRateOfRoutedSources) {
  auto mixer = Asset("basement_mixer.json");
  ASSERT_NE(mixer, nullptr);
  auto clip = SineClip(200.0f, 10 * kRate);
  AudioSource* source = MakeSource(clip.get());
  source->SetOutputAudioMixerGroup(mixer->FindGroup("Bass"));  // two levels below the pitch
  source->SetPitch(2.0f);
  source->Play();
  mixer->SetFloat("MasterPitch", 0.5f);
  Step(2);
  // The source's 2.0 times the inherited 0.5 is a rate of 1, so two ticks move the position by
  // exactly two ticks of frames.
  EXPECT_EQ(source->timeSamples(), 2 * kFramesPerTick);
  mixer->SetFloat("MasterPitch", 0.0f);  // the tape stops, the source still plays
  Step(2);
  EXPECT_EQ(source->timeSamples(), 2 * kFramesPerTick);
  // A rate of 0 holds the position but does not end playback, so raising the pitch again can carry
  // on from there.
  EXPECT_TRUE(source->isPlaying());
  EXPECT_LT(Rms(3 * kFramesPerTick, 4 * kFramesPerTick), 0.01f);  // only the filters' last ringing
}

// Plays a short tone and listens after it has ended, once with the room level at -10000 millibels,
// which is silence, and once at 0, which is full level.
TEST_F(AudioMixerRenderTest, ReverbLeavesATailOnlyWhenItsRoomLevelIsUp) {
  for (float room : {-10000.0f, 0.0f}) {
    // Frame indices count from the start of the capture, so without this the second pass would
    // measure the sound of the first.
    out_->ClearCapture();
    auto mixer = MixerFrom(R"({"groups": [{"name": "Master", "effects": [{"type": "Reverb", "room": )" +
                           std::to_string(room) + R"(, "decayTime": 1.0}]}]})");
    ASSERT_NE(mixer, nullptr);
    auto clip = SineClip(440.0f, 2400, kRate, 0.5f);  // 50 ms
    AudioSource* source = MakeSource(clip.get());
    source->SetOutputAudioMixerGroup(mixer->masterGroup());
    source->Play();
    Step(20);
    const float tail = Rms(5 * kFramesPerTick, 20 * kFramesPerTick);
    if (room <= -10000.0f) {
      // Exactly zero, not just quiet: a reverb with its level at the bottom adds nothing to the
      // output.
      EXPECT_EQ(tail, 0.0f);
    } else {
      EXPECT_GT(tail, 1e-3f);
      // The tail has to stay below the tone's own amplitude of 0.5, which a reverb that builds up
      // instead of decaying would break.
      EXPECT_LT(tail, 0.5f);
    }
    EXPECT_GT(Rms(0, 2400), 0.3f);  // the dry sound is there either way
    // Each pass has its own source, clip and mixer. The source goes before the clip and mixer it
    // uses are freed at the end of the pass.
    Object::Destroy(source->gameObject());
  }
}

// The description sets no depth, so the first part also checks that the default is 0. The clip
// lasts four seconds and does not loop, so captured frame i can be compared with clip frame i
// throughout.
TEST_F(AudioMixerRenderTest, FlangerIsTransparentAtDepthZeroAndAudibleAtDepthOne) {
  auto mixer = MixerFrom(R"({"groups": [{"name": "Master", "effects": [{"type": "Flanger", "rate": 2}]}],
      "exposedParameters": [{"name": "FlangeDepth", "group": "Master", "effect": "Flanger", "parameter": "depth"}]})");
  ASSERT_NE(mixer, nullptr);
  auto clip = SineClip(3000.0f, 4 * kRate);
  AudioSource* source = MakeSource(clip.get());
  source->SetOutputAudioMixerGroup(mixer->masterGroup());
  source->Play();
  Step(4);
  std::vector<float> dry(4 * kFramesPerTick);
  clip->GetData(dry, 0);
  // ASSERT stops at the first wrong frame instead of reporting thousands of them.
  for (std::size_t i = 0; i < dry.size(); ++i) ASSERT_FLOAT_EQ(Left(i), dry[i]) << "frame " << i;
  ASSERT_TRUE(mixer->SetFloat("FlangeDepth", 1.0f));
  Step(20);
  std::vector<float> later(20 * kFramesPerTick);
  // Starts reading the clip where the first four ticks ended, to line up with the captured frames
  // compared below.
  clip->GetData(later, 4 * kFramesPerTick);
  float differs = 0.0f;
  for (std::size_t i = 0; i < later.size(); ++i) differs = std::max(differs, std::fabs(Left(4 * kFramesPerTick + i) - later[i]));
  // One clearly different sample is enough; the test does not fix what the flanger sounds like.
  EXPECT_GT(differs, 0.1f);
}

}  // namespace
}  // namespace engine::audio_test

namespace engine::audio_test {
namespace {

struct RestCase {
  const char* effect;      // the effect's JSON, without its closing brace
  // Used both as the key in the effect's JSON and as the parameter to expose, so the test can
  // start at rest and then change it while playing.
  const char* parameter;
  // `rest` is the value at which the effect must do nothing at all, `active` one at which it is
  // clearly heard.
  float rest, active;
};

// Runs the same rise and fall for each kind of effect, with a new fixture for each case.
class AudioEffectRestTest : public AudioTest, public ::testing::WithParamInterface<RestCase> {};

// Largest step between neighbouring samples of the left channel over [begin, end).
float LargestStep(const std::vector<float>& stereo, std::size_t begin, std::size_t end) {
  float most = 0.0f;
  // Even indices are the left channel, so 2 * i - 2 is the left sample one frame earlier. The loop
  // starts at begin + 1 to stay inside the range; fewer than two frames give 0.
  for (std::size_t i = begin + 1; i < end; ++i) most = std::max(most, std::fabs(stereo[2 * i] - stereo[2 * i - 2]));
  return most;
}

// The effect rests for ticks 0 to 4, is active for 4 to 12 and rests again for 12 to 20. The dry
// clip is the reference for the resting stretches, and the steps between samples are the measure
// for clicks at the two changes.
TEST_P(AudioEffectRestTest, AnEffectAtRestIsSkippedAndComesAndGoesWithoutAClick) {
  const RestCase& c = GetParam();
  const std::string parameter = c.parameter;
  // Completes the unfinished effect: for the first case this gives {"type": "LowPass", "name":
  // "Fx", "cutoff": 22000.000000}. The parameter is then exposed as "p", so the steps below are
  // the same for each effect.
  auto mixer = MixerFrom(std::string(R"({"groups": [{"name": "Master", "effects": [)") + c.effect + R"(, ")" +
                         parameter + R"(": )" + std::to_string(c.rest) + R"(}]}], "exposedParameters": [{"name": "p",
                         "group": "Master", "effect": "Fx", "parameter": ")" + parameter + R"("}]})");
  ASSERT_NE(mixer, nullptr);
  auto clip = SineClip(440.0f, kRate);
  AudioSource* source = MakeSource(clip.get());
  source->SetLoop(true);
  source->SetOutputAudioMixerGroup(mixer->masterGroup());
  source->Play();
  Step(4);
  ASSERT_TRUE(mixer->SetFloat("p", c.active));
  Step(8);
  ASSERT_TRUE(mixer->SetFloat("p", c.rest));
  Step(8);
  std::vector<float> dry(CapturedFrames());
  ASSERT_TRUE(clip->GetData(dry, 0));
  // Compares bit for bit: an effect that still ran at its resting value could change samples by
  // rounding, and that would show here.
  const auto isDry = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      if (Left(i) != dry[i]) return false;
    }
    return true;
  };
  constexpr std::size_t tick = kFramesPerTick;
  EXPECT_TRUE(isDry(tick, 4 * tick)) << "at rest the signal passes untouched";
  float heard = 0.0f;
  // Ticks 4 and 5 are left out, so the effect is judged after it has come up.
  for (std::size_t i = 6 * tick; i < 12 * tick; ++i) heard = std::max(heard, std::fabs(Left(i) - dry[i]));
  EXPECT_GT(heard, 0.05f) << "the effect is heard once it is up";
  // A tail left over from before the rest would ring on; a cut would jump. Neither happens.
  const float steady = std::max(LargestStep(Captured(), tick, 4 * tick), LargestStep(Captured(), 6 * tick, 12 * tick));
  // A 440 Hz sine at 48 kHz moves by at most 2 * pi * 440 / 48000, about 0.058 of its amplitude,
  // from one sample to the next, so a sudden jump stands out. The limit is one and a half times
  // the largest step in the steady stretches, and the window of ticks 3 to 6 encloses the change
  // at tick 4.
  EXPECT_LE(LargestStep(Captured(), 3 * tick, 6 * tick), 1.5f * steady) << "going up";
  EXPECT_LE(LargestStep(Captured(), 11 * tick, 14 * tick), 1.5f * steady) << "coming back to rest";
  // The effect gets two ticks after the change at 12 to fade out; from then on the output must
  // equal the clip exactly again.
  EXPECT_TRUE(isDry(14 * tick, 20 * tick)) << "back at rest the signal passes untouched";
}

// The flanger rests through its wetMix while its depth stays at 1, so the wet level alone has to
// be enough to skip it. The last argument names the tests, and the index keeps the names apart, as
// two cases share "cutoff": cutoff0, cutoff1, room2, wetMix3.
INSTANTIATE_TEST_SUITE_P(Effects, AudioEffectRestTest,
                         ::testing::Values(RestCase{R"({"type": "LowPass", "name": "Fx")", "cutoff", 22000.0f, 800.0f},
                                           RestCase{R"({"type": "HighPass", "name": "Fx")", "cutoff", 10.0f, 3000.0f},
                                           RestCase{R"({"type": "Reverb", "name": "Fx", "decayTime": 2)", "room", -10000.0f, 0.0f},
                                           RestCase{R"({"type": "Flanger", "name": "Fx", "depth": 1, "dryMix": 1)", "wetMix", 0.0f, 0.7f}),
                         [](const auto& info) { return std::string(info.param.parameter) + std::to_string(info.index); });

}  // namespace
}  // namespace engine::audio_test
