// clipgen: writes deterministic placeholder sounds until real ones exist.
//   clipgen sample-set DIR                the small set the demo and the tests use
//   clipgen sound-bank DIR                one clip per slot of the general sound bank
//   clipgen tone|noise|loop|noise-loop SLOT FILE [SECONDS]
//   clipgen stems SONG DIR [BARS] [BPM]   drum, bass and melody stems plus beat markers
// Files ending in .ogg are written as Ogg Vorbis, anything else as 16-bit WAV; all mono (the
// sample set's wind loop is stereo) at 22050 Hz.
#include <sndfile.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/clipgen/synth.h"

namespace {

using clipgen::kRate;

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Interleaved frames of `channels` channels.
bool WriteSound(const std::string& path, const std::vector<float>& samples, int channels) {
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = channels;
  const bool ogg = EndsWith(path, ".ogg");
  info.format = ogg ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) {
    std::fprintf(stderr, "clipgen: cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
    return false;
  }
  if (ogg) {
    double quality = 0.2;  // small files; placeholders need no more
    sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
  }
  const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
  const bool ok = sf_writef_float(file, samples.data(), frames) == frames;
  sf_close(file);
  if (!ok) std::fprintf(stderr, "clipgen: short write to %s\n", path.c_str());
  return ok;
}

std::vector<float> Interleave(const std::vector<float>& left, const std::vector<float>& right) {
  std::vector<float> out;
  out.reserve(left.size() * 2);
  for (std::size_t i = 0; i < left.size(); ++i) {
    out.push_back(left[i]);
    out.push_back(i < right.size() ? right[i] : 0.0f);
  }
  return out;
}

// Beat markers on the stems' grid: every beat, type 1 on the first beat of a bar, else 0.
bool WriteMarkers(const std::string& path, const std::string& clipPath, const clipgen::Song& song) {
  nlohmann::ordered_json markers = nlohmann::ordered_json::array();
  for (int b = 0; b < song.bars * 4; ++b) {
    markers.push_back({{"sample", b * song.BeatSamples()}, {"type", b % 4 == 0 ? 1 : 0}});
  }
  const nlohmann::ordered_json doc = {{"type", "AudioMarkerData"}, {"audioClip", clipPath}, {"bpm", song.bpm},
                                      {"markers", markers}};
  std::ofstream out(path);
  out << doc.dump(1) << "\n";
  if (!out) std::fprintf(stderr, "clipgen: cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

bool WriteStems(const std::string& song, const std::string& dir, int bars, int bpm, const std::string& clipPrefix) {
  const clipgen::Song grid{bpm, bars};
  const std::string base = dir + "/" + song;
  return WriteSound(base + "_drums.ogg", clipgen::DrumStem(grid), 1) &&
         WriteSound(base + "_bass.ogg", clipgen::BassStem(grid), 1) &&
         WriteSound(base + "_melody.ogg", clipgen::MelodyStem(song, grid), 1) &&
         WriteMarkers(base + "_markers.json", clipPrefix + song + "_drums.ogg", grid);
}

bool WriteSampleSet(const std::string& dir) {
  return WriteSound(dir + "/effect_tap.wav", clipgen::Tone("tap", 0.2f), 1) &&
         WriteSound(dir + "/effect_pop.wav", clipgen::Tone("pop", 0.12f), 1) &&
         WriteSound(dir + "/effect_chime.wav", clipgen::Tone("chime", 0.6f), 1) &&
         WriteSound(dir + "/effect_splash.wav", clipgen::NoiseBurst("splash", 0.35f), 1) &&
         WriteSound(dir + "/loop_hum.wav", clipgen::ToneLoop("hum", 2.0f), 1) &&
         WriteSound(dir + "/loop_wind.wav",
                    Interleave(clipgen::NoiseLoop("wind-left", 1.5f), clipgen::NoiseLoop("wind-right", 1.5f)), 2) &&
         WriteStems("music", dir, 4, 120, "audio/placeholder/");
}

// The general bank's placeholder clips: every slot sounds, each with its own pitch or colour.
struct BankClip {
  const char* slot;  // also the file name and the synthesis seed
  const char* kind;  // tone, noise, loop or noise-loop
  float seconds;
};

constexpr BankClip kGeneralBank[] = {
    {"window_ambience", "noise-loop", 2.0f},    {"lamp_ambience", "loop", 2.0f},
    {"floor_squeak_1", "tone", 0.25f},          {"floor_squeak_2", "tone", 0.25f},
    {"floor_squeak_3", "tone", 0.25f},          {"stairs_creaking_1", "tone", 0.3f},
    {"stairs_creaking_2", "tone", 0.3f},        {"stairs_creaking_3", "tone", 0.3f},
    {"door_open_init", "noise", 0.4f},          {"door_close", "noise", 0.3f},
    {"pipe_do_it", "tone", 0.4f},               {"window_slide_end", "noise", 0.25f},
    {"window_slide", "noise-loop", 1.0f},       {"lamp_tap", "tone", 0.15f},
    {"wall_eyes", "tone", 0.5f},                {"lurker_run", "noise-loop", 1.0f},
    {"lurker_spider_hide", "noise", 0.3f},      {"elevator_door_bell", "tone", 0.8f},
    {"elevator_door_open", "noise", 0.6f},      {"elevator_door_close", "noise", 0.6f},
    {"elevator_door_bell_in_elevator", "tone", 0.8f},
    {"elevator_door_open_in_elevator", "noise", 0.6f},
    {"elevator_door_close_in_elevator", "noise", 0.6f},
    {"door_squeak_open", "tone", 0.5f},         {"door_squeak_close", "tone", 0.5f},
};

// Empty for an unknown kind.
std::vector<float> Synthesise(const std::string& kind, const std::string& slot, float seconds) {
  if (kind == "tone") return clipgen::Tone(slot, seconds);
  if (kind == "noise") return clipgen::NoiseBurst(slot, seconds);
  if (kind == "loop") return clipgen::ToneLoop(slot, seconds);
  if (kind == "noise-loop") return clipgen::NoiseLoop(slot, seconds);
  return {};
}

bool WriteSoundBank(const std::string& dir) {
  for (const BankClip& c : kGeneralBank) {
    if (!WriteSound(dir + "/" + c.slot + ".wav", Synthesise(c.kind, c.slot, c.seconds), 1)) return false;
  }
  return true;
}

template <class T>
bool Number(const char* text, T& out) {
  const std::string s(text);
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && out > 0;
}

int Usage() {
  std::fputs(
      "usage: clipgen sample-set DIR\n"
      "       clipgen sound-bank DIR\n"
      "       clipgen tone|noise|loop|noise-loop SLOT FILE [SECONDS]\n"
      "       clipgen stems SONG DIR [BARS] [BPM]\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string command = argv[1];
  if (command == "sample-set") return WriteSampleSet(argv[2]) ? 0 : 1;
  if (command == "sound-bank") return WriteSoundBank(argv[2]) ? 0 : 1;
  if (command == "stems") {
    int bars = 4, bpm = 120;
    if ((argc > 4 && !Number(argv[4], bars)) || (argc > 5 && !Number(argv[5], bpm)) || bars > 64 || bpm > 400) {
      return Usage();
    }
    return WriteStems(argv[2], argv[3], bars, bpm, "") ? 0 : 1;
  }
  if (argc < 4) return Usage();
  float seconds = command == "tone" || command == "noise" ? 0.3f : 2.0f;
  if (argc > 4 && (!Number(argv[4], seconds) || seconds > 60.0f)) return Usage();
  const std::string slot = argv[2], file = argv[3];
  const std::vector<float> samples = Synthesise(command, slot, seconds);
  if (samples.empty()) return Usage();
  return WriteSound(file, samples, 1) ? 0 : 1;
}
