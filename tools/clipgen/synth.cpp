/*
 * Builds mono float buffers for placeholder sounds, taking pitch or noise from the hash of a name
 * so that a repeated call gives the same samples. Notes are added into a zeroed buffer under a
 * decaying envelope and then scaled to a chosen peak. Noise comes one value at a time from a
 * seeded generator, so the order of draws is part of the result. Loops skip the envelope and are
 * shaped so that their ends meet, and the stems place notes on one shared beat grid, which keeps
 * them aligned.
 */
#include "tools/clipgen/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace clipgen {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// At least one sample, so the sounds made from it are not empty; 0.2 s gives 4410.
int Samples(float seconds) { return std::max(1, static_cast<int>(std::lround(seconds * kRate))); }

// Fast attack, exponential fall to about -60 dB at the end.
float Envelope(int i, int n) {
  // About 110 samples of rise from zero, which avoids a click at the start of a note.
  const float attack = 0.005f * kRate;
  const float rise = std::min(1.0f, static_cast<float>(i) / attack);
  return rise * std::exp(-6.9f * static_cast<float>(i) / static_cast<float>(n));
}

// One voice of a short plucked note added into out from sample `at`.
void Pluck(std::vector<float>& out, int at, int length, float hz, float level, bool soft) {
  // A note that would pass the end of the buffer is cut off there, so callers need not check its
  // length.
  for (int i = 0; i < length && at + i < static_cast<int>(out.size()); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double s = std::sin(kTwoPi * hz * t);
    // The second and third harmonics brighten the note; a soft one stays a pure sine.
    if (!soft) s += 0.3 * std::sin(2.0 * kTwoPi * hz * t) + 0.15 * std::sin(3.0 * kTwoPi * hz * t);
    out[static_cast<std::size_t>(at + i)] += level * Envelope(i, length) * static_cast<float>(s);
  }
}

void Normalise(std::vector<float>& v, float peak) {
  float m = 0.0f;
  for (float s : v) m = std::max(m, std::fabs(s));
  // An all-zero buffer stays silent instead of being divided by zero.
  if (m > 0.0f) {
    for (float& s : v) s *= peak / m;
  }
}

float Semitone(float base, int steps) { return base * std::pow(2.0f, static_cast<float>(steps) / 12.0f); }

}  // namespace

Noise::Noise(std::string_view seedName) : state_(0x9E3779B97F4A7C15ull ^ HashName(seedName)) {}

float Noise::Next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 24 bits fit a float exactly: 0 to 2^24 - 1 over 2^23 gives 0 to just under 2, then 1
  // is taken off, so 1 itself is not reached.
  return static_cast<float>(static_cast<double>(z >> 40) / static_cast<double>(1ull << 23)) - 1.0f;
}

std::uint32_t HashName(std::string_view name) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  // Unsigned bytes give the same hash whether or not plain char is signed, and the product wraps
  // modulo 2^32.
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h;
}

// The remainder is 0 to 23 semitones above 220 Hz; 12, for instance, gives 440 Hz.
float PitchOf(std::string_view name) { return Semitone(220.0f, static_cast<int>(HashName(name) % 24)); }

std::vector<float> Tone(std::string_view name, float seconds) {
  std::vector<float> out(static_cast<std::size_t>(Samples(seconds)), 0.0f);
  Pluck(out, 0, static_cast<int>(out.size()), PitchOf(name), 1.0f, false);
  Normalise(out, 0.7f);
  return out;
}

std::vector<float> NoiseBurst(std::string_view name, float seconds) {
  std::vector<float> out(static_cast<std::size_t>(Samples(seconds)));
  Noise noise(name);
  float low = 0.0f;
  const int n = static_cast<int>(out.size());
  for (int i = 0; i < n; ++i) {
    low += 0.3f * (noise.Next() - low);  // one-pole low-pass: softer than white noise
    out[static_cast<std::size_t>(i)] = low * Envelope(i, n);
  }
  Normalise(out, 0.7f);
  return out;
}

std::vector<float> ToneLoop(std::string_view name, float seconds) {
  const int n = Samples(seconds);
  // Whole numbers of cycles of the tone and of its slow wobble fit the loop exactly.
  const double cycles = std::max(1.0, std::round(PitchOf(name) * 0.5 * n / kRate));
  // The pitch is bent slightly to suit the length, and lies about an octave below PitchOf: 220 Hz
  // over 2 s (44100 samples) gives 220 cycles, so 110 Hz.
  const double hz = cycles * kRate / n;
  std::vector<float> out(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double phase = kTwoPi * hz * i / kRate;
    const double wobble = 0.75 + 0.25 * std::sin(kTwoPi * 2.0 * i / n);
    // The wobble runs from 0.5 to 1, so the result stays within 0.6 * 1.2 = 0.72 and needs no
    // Normalise.
    out[static_cast<std::size_t>(i)] = static_cast<float>(0.6 * wobble * (std::sin(phase) + 0.2 * std::sin(2.0 * phase)));
  }
  return out;
}

std::vector<float> NoiseLoop(std::string_view name, float seconds) {
  const int n = Samples(seconds);
  const int fade = std::max(1, n / 8);
  Noise noise(name);
  // The extra fade samples come from the same filtered run, so raw[n] is the true successor of
  // raw[n - 1].
  std::vector<float> raw(static_cast<std::size_t>(n + fade));
  float low = 0.0f;
  for (float& s : raw) {
    low += 0.2f * (noise.Next() - low);
    s = low;
  }
  // The tail that would follow the end is cross-faded over the start, so the end runs on into
  // the start exactly as the raw noise ran on.
  std::vector<float> out(raw.begin(), raw.begin() + n);
  // At i = 0 the weight k is 0 and out[0] is raw[n], which follows the last sample; by the end of
  // the fade the signal is almost wholly raw[i].
  for (int i = 0; i < fade; ++i) {
    const float k = static_cast<float>(i) / static_cast<float>(fade);
    out[static_cast<std::size_t>(i)] = raw[static_cast<std::size_t>(i)] * k + raw[static_cast<std::size_t>(n + i)] * (1.0f - k);
  }
  Normalise(out, 0.6f);
  return out;
}

std::vector<float> DrumStem(const Song& song) {
  const int beat = song.BeatSamples();
  std::vector<float> out(static_cast<std::size_t>(song.LengthSamples()), 0.0f);
  // One generator serves the whole stem, so its ticks differ from beat to beat.
  Noise noise("drums");
  for (int b = 0; b < song.bars * 4; ++b) {
    const int at = b * beat;
    // These writes have no bounds check and rely on both sounds ending within their beat. At 120
    // bpm a beat is 11025 samples: the kick takes 3675, and the tick runs from 5512 to 6890.
    const int kick = beat / 3;
    for (int i = 0; i < kick; ++i) {  // a falling sine: the kick on every beat
      const double t = static_cast<double>(i) / kRate;
      const double hz = 50.0 + 90.0 * std::exp(-t * 30.0);
      out[static_cast<std::size_t>(at + i)] += 0.9f * Envelope(i, kick) * static_cast<float>(std::sin(kTwoPi * hz * t));
    }
    const int hat = beat / 8;
    for (int i = 0; i < hat; ++i) {  // a noise tick on the off-beat
      out[static_cast<std::size_t>(at + beat / 2 + i)] += 0.25f * Envelope(i, hat) * noise.Next();
    }
  }
  Normalise(out, 0.7f);
  return out;
}

std::vector<float> BassStem(const Song& song) {
  const int beat = song.BeatSamples();
  constexpr int kRoots[4] = {0, -5, -3, -7};  // one root per bar, in semitones from A2
  std::vector<float> out(static_cast<std::size_t>(song.LengthSamples()), 0.0f);
  for (int b = 0; b < song.bars * 4; ++b) {
    // The root changes every four beats and repeats after four bars: beats 0 to 3 play 110 Hz,
    // beats 4 to 7 five semitones lower, about 82.4 Hz.
    const float hz = Semitone(110.0f, kRoots[(b / 4) % 4]);
    Pluck(out, b * beat, beat / 2, hz, 0.8f, false);
    Pluck(out, b * beat + beat / 2, beat / 2, hz, 0.5f, false);
  }
  Normalise(out, 0.6f);
  return out;
}

std::vector<float> MelodyStem(std::string_view name, const Song& song) {
  const int beat = song.BeatSamples();
  constexpr int kScale[5] = {0, 2, 4, 7, 9};  // major pentatonic over A4
  std::vector<float> out(static_cast<std::size_t>(song.LengthSamples()), 0.0f);
  // Seeding with the name gives each song name its own run of notes.
  Noise pick(name);
  for (int b = 0; b < song.bars * 4; ++b) {
    // The draw moves from [-1, 1) to [0, 5) and is cut to an index into kScale: 0.3 becomes 3.25,
    // so degree 3, seven semitones up, about 659 Hz.
    const int degree = static_cast<int>((pick.Next() + 1.0f) * 2.5f) % 5;
    Pluck(out, b * beat, beat, Semitone(440.0f, kScale[degree]), 0.6f, true);
  }
  Normalise(out, 0.5f);
  return out;
}

}  // namespace clipgen
