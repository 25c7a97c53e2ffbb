#pragma once
// Sound files: reading WAV and Ogg Vorbis into float samples, writing WAV. The only place that
// talks to the sound-file library.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct AudioFileInfo {
  std::int64_t frames = 0;  // samples per channel
  int channels = 0;
  int frequency = 0;
};

// The header of a sound file, checked against the clip limits. Nothing, with a reason in *error,
// for a missing, unreadable or unsupported file.
std::optional<AudioFileInfo> ReadAudioFileInfo(const std::string& path, std::string* error);

// The whole file as interleaved floats in [-1, 1]. The returned info gives the frames really
// decoded, which may differ from a header that lied.
std::optional<AudioFileInfo> DecodeAudioFile(const std::string& path, std::vector<float>& samples,
                                             std::string* error);

// Writes 16-bit PCM WAV, clipping samples outside [-1, 1]. The header is kept up to date as
// frames arrive, so a file cut short by a crash still opens.
class WavWriter {
 public:
  static std::unique_ptr<WavWriter> Create(const std::string& path, int channels, int frequency,
                                           std::string* error);
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // Interleaved frames; false (and no more writing) once the disk refuses them.
  bool Write(std::span<const float> interleaved);
  void Close();
  std::int64_t framesWritten() const { return frames_; }
  int channels() const { return channels_; }

 private:
  struct File;
  WavWriter(std::unique_ptr<File> file, int channels);

  std::unique_ptr<File> file_;
  int channels_;
  std::int64_t frames_ = 0;
  bool failed_ = false;
};

}  // namespace engine
