#pragma once
// Deterministic placeholder sounds. Everything is derived from a slot name, so the same name
// always gives the same samples on every machine (no std:: distributions, no clock).
#include <cstdint>
#include <string_view>
#include <vector>

namespace clipgen {

constexpr int kRate = 22050;

// A small generator owned by the tool (splitmix64), seeded from the slot name.
class Noise {
 public:
  explicit Noise(std::string_view seedName);
  float Next();  // uniform in [-1, 1)

 private:
  std::uint64_t state_;
};

std::uint32_t HashName(std::string_view name);
// A pitch in Hz picked from the name: one of 24 semitones from A3 up.
float PitchOf(std::string_view name);

// Mono signals at kRate, peak about 0.7.
std::vector<float> Tone(std::string_view name, float seconds);
std::vector<float> NoiseBurst(std::string_view name, float seconds);
// Loops whose last sample runs on into the first without a step.
std::vector<float> ToneLoop(std::string_view name, float seconds);
std::vector<float> NoiseLoop(std::string_view name, float seconds);

// Music stems on a common grid: `bars` bars of four beats at `bpm`.
struct Song {
  int bpm = 120;
  int bars = 4;
  int BeatSamples() const { return kRate * 60 / bpm; }
  int LengthSamples() const { return BeatSamples() * 4 * bars; }
};
std::vector<float> DrumStem(const Song& song);
std::vector<float> BassStem(const Song& song);
std::vector<float> MelodyStem(std::string_view name, const Song& song);

}  // namespace clipgen
