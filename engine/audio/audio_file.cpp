/*
 * Decodes sound files into interleaved float samples and writes 16-bit PCM WAV, both through
 * libsndfile. Both readers open the file with one helper and hold its header against the AudioClip
 * limits with another; the decoder then pulls fixed-size chunks until the library has no more. The
 * writer owns its handle from creation until it is closed or destroyed. Failures come back as an
 * empty result, with the reason in the caller's error string if one was passed.
 */
#include "engine/audio/audio_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/platform/files.h"

namespace engine {
namespace {

// Returns false so that bool functions can return the call itself; those returning a pointer
// discard the false with a comma and give nullptr.
bool Fail(std::string* error, std::string message) {
  if (error != nullptr) *error = std::move(message);
  return false;
}

// Opens for reading; null with a reason. The caller closes.
SNDFILE* OpenForReading(const std::string& path, SF_INFO& info, std::string* error) {
  if (!Files::IsUsablePath(path)) return Fail(error, "invalid audio file path"), nullptr;
  if (!Files::Exists(path)) return Fail(error, "no audio file at '" + path + "'"), nullptr;
  // libsndfile wants the format field zeroed before an open for reading, as it fills the structure
  // in itself.
  info = SF_INFO{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) {
    // With no handle to ask, a null argument fetches the error of the open that just failed.
    Fail(error, "cannot read audio file '" + path + "': " + sf_strerror(nullptr));
  }
  return file;
}

bool CheckInfo(const std::string& path, const SF_INFO& info, std::string* error) {
  if (info.channels < 1 || info.channels > AudioClip::kMaxChannels) {
    return Fail(error, "audio file '" + path + "' has " + std::to_string(info.channels) + " channels");
  }
  if (info.samplerate < 1 || info.samplerate > AudioClip::kMaxFrequency) {
    return Fail(error, "audio file '" + path + "' has a sample rate of " + std::to_string(info.samplerate));
  }
  // The limit counts samples over all channels: 1000 stereo frames weigh 2000.
  if (info.frames < 0 || info.frames * info.channels > AudioClip::kMaxTotalSamples) {
    return Fail(error, "audio file '" + path + "' is too long");
  }
  return true;
}

}  // namespace

std::optional<AudioFileInfo> ReadAudioFileInfo(const std::string& path, std::string* error) {
  SF_INFO info;
  SNDFILE* file = OpenForReading(path, info, error);
  if (file == nullptr) return std::nullopt;
  // Closing before the check is possible because info is our own copy, and it leaves one close for
  // both outcomes.
  sf_close(file);
  if (!CheckInfo(path, info, error)) return std::nullopt;
  return AudioFileInfo{info.frames, info.channels, info.samplerate};
}

std::optional<AudioFileInfo> DecodeAudioFile(const std::string& path, std::vector<float>& samples,
                                             std::string* error) {
  SF_INFO info;
  SNDFILE* file = OpenForReading(path, info, error);
  if (file == nullptr) return std::nullopt;
  if (!CheckInfo(path, info, error)) {
    sf_close(file);
    return std::nullopt;
  }
  // Float reads of integer files come back scaled to [-1, 1].
  sf_command(file, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
  const int channels = info.channels;
  samples.clear();
  // The header's frame count is just a size hint here; the loop below goes by what is really read.
  samples.reserve(static_cast<std::size_t>(info.frames * channels));
  constexpr sf_count_t kChunk = 4096;
  std::vector<float> chunk(static_cast<std::size_t>(kChunk * channels));
  for (;;) {
    // Counts are in frames, not floats: a full stereo chunk is 4096 frames, or 8192 floats.
    const sf_count_t got = sf_readf_float(file, chunk.data(), kChunk);
    // Zero means either the end of the file or an error; sf_error tells them apart after the loop.
    if (got <= 0) break;
    // Checked again per chunk, since the data may run longer than the header said.
    if (static_cast<std::int64_t>(samples.size()) + got * channels > AudioClip::kMaxTotalSamples) {
      sf_close(file);
      samples.clear();
      Fail(error, "audio file '" + path + "' is too long");
      return std::nullopt;
    }
    samples.insert(samples.end(), chunk.begin(), chunk.begin() + got * channels);
  }
  // The code must be fetched while the handle is open; sf_error_number can turn it into text
  // afterwards.
  const int readError = sf_error(file);
  sf_close(file);
  if (readError != SF_ERR_NO_ERROR) {
    samples.clear();
    Fail(error, "cannot decode audio file '" + path + "': " + sf_error_number(readError));
    return std::nullopt;
  }
  // Float files can hold values beyond full scale, NaN or infinity; the non-finite ones become
  // silence, since clamp would let NaN through.
  for (float& s : samples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
  return AudioFileInfo{static_cast<std::int64_t>(samples.size()) / channels, channels, info.samplerate};
}

// ---- writing ----------------------------------------------------------------------------------

struct WavWriter::File {
  SNDFILE* handle = nullptr;
  ~File() {
    if (handle != nullptr) sf_close(handle);
  }
};

WavWriter::WavWriter(std::unique_ptr<File> file, int channels) : file_(std::move(file)), channels_(channels) {}

WavWriter::~WavWriter() { Close(); }

std::unique_ptr<WavWriter> WavWriter::Create(const std::string& path, int channels, int frequency,
                                             std::string* error) {
  if (!Files::IsUsablePath(path)) return Fail(error, "invalid output path"), nullptr;
  if (channels < 1 || channels > AudioClip::kMaxChannels || frequency < 1 ||
      frequency > AudioClip::kMaxFrequency) {
    return Fail(error, "unsupported WAV format"), nullptr;
  }
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = frequency;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  // The owner exists before the open, so the handle is closed on every later path; after a failed
  // open it stays null and the destructor skips it.
  auto file = std::make_unique<File>();
  file->handle = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file->handle == nullptr) {
    return Fail(error, "cannot write '" + path + "': " + sf_strerror(nullptr)), nullptr;
  }
  // Without clipping, an over-range float could wrap round in the conversion to 16 bits.
  sf_command(file->handle, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  sf_command(file->handle, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
  // make_unique cannot reach the private constructor.
  return std::unique_ptr<WavWriter>(new WavWriter(std::move(file), channels));
}

bool WavWriter::Write(std::span<const float> interleaved) {
  if (failed_ || file_ == nullptr) return false;
  // A trailing partial frame is dropped: 5 floats in stereo write 2 frames.
  const sf_count_t frames = static_cast<sf_count_t>(interleaved.size()) / channels_;
  if (frames == 0) return true;
  const sf_count_t written = sf_writef_float(file_->handle, interleaved.data(), frames);
  frames_ += written;
  // A short write is counted, then latches the failure, so later calls return false without
  // touching the file.
  if (written != frames) failed_ = true;
  return !failed_;
}

// Destroying File closes the handle. Calling it again does nothing, and Write returns false from
// then on.
void WavWriter::Close() { file_.reset(); }

}  // namespace engine
