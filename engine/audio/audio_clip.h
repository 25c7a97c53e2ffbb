#pragma once
// A clip of sampled sound: frames of interleaved float samples at the clip's own frequency.
// Made from a file (WAV or Ogg Vorbis) or in code from samples. A file clip knows its format
// from the header alone; its samples (the "audio data") are decoded on demand on a worker and
// can be unloaded again to save memory. Main thread only, like every Object.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/asset.h"

namespace engine {

class WorkerPool;

enum class AudioDataLoadState { Unloaded = 0, Loading = 1, Loaded = 2, Failed = 3 };

class AudioClip final : public Asset {
  ENGINE_OBJECT(AudioClip, Asset)

 public:
  // Longest clip accepted, in samples over all channels (1 GiB of floats).
  static constexpr std::int64_t kMaxTotalSamples = std::int64_t{1} << 28;
  static constexpr int kMaxChannels = 16;
  static constexpr int kMaxFrequency = 384000;

  // Reads the header of a WAV or Ogg Vorbis file. With preloadAudioData the samples are decoded
  // at once too (the clip comes back loaded); otherwise the clip starts unloaded. Null, with a
  // reason in *error, when the file is missing or not a sound file this engine reads.
  static std::unique_ptr<AudioClip> Load(const std::string& path, std::string* error,
                                         bool preloadAudioData = true);
  // A loaded, silent clip of lengthSamples frames to fill with SetData. Null with a reason for
  // a length, channel count or frequency out of range.
  static std::unique_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels,
                                           int frequency, std::string* error = nullptr);
  ~AudioClip() override;

  float length() const;  // seconds
  int samples() const { return samples_; }  // frames (samples per channel)
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // The file the samples are decoded from; empty for a clip made in code.
  const std::string& filePath() const { return filePath_; }
  bool preloadAudioData() const { return preload_; }

  // Reading the state also collects a finished background decode, so polling it is enough.
  AudioDataLoadState loadState() const;
  // Starts decoding the file on the decode pool. True when the data is loaded or loading.
  // A clip made in code is always loaded.
  bool LoadAudioData();
  // Frees the decoded samples (a decode in flight is dropped). False for a clip made in code,
  // whose samples exist nowhere else.
  bool UnloadAudioData();

  // Interleaved samples from frame offsetSamples on. False, changing nothing, when the clip is
  // not loaded or the span reaches past the end.
  bool SetData(std::span<const float> data, int offsetSamples);
  bool GetData(std::span<float> data, int offsetSamples) const;

  // The decoded interleaved samples; empty unless loaded.
  std::span<const float> data() const;
  // The same samples, shared with the mix so that they outlive an unload or a SetData that the
  // mix has not caught up with; null unless loaded.
  std::shared_ptr<const std::vector<float>> sharedData() const;

  // Where decodes run; null means WorkerPool::Shared(). Tests pass an inline pool.
  static void SetDecodePool(WorkerPool* pool);
  // Any thread: decodes the file now for the Load of the same path that is to come (a scene's
  // load job does this for the clips it names). Nothing for a path already loaded as a clip.
  static void DecodeAhead(const std::string& path);

  template <class V>
  void Visit(V& v) {
    v("preloadAudioData", preload_);
  }

 private:
  struct Decode;

  AudioClip(std::string name, std::string filePath, int samples, int channels, int frequency);
  void Collect() const;

  std::string filePath_;
  mutable int samples_ = 0;
  mutable int channels_ = 1;
  mutable int frequency_ = 44100;
  bool preload_ = true;
  mutable AudioDataLoadState state_ = AudioDataLoadState::Unloaded;
  mutable std::shared_ptr<std::vector<float>> data_;  // never changed while the mix holds it
  mutable std::shared_ptr<Decode> decode_;  // the decode in flight, if any
};

}  // namespace engine
