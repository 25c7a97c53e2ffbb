#pragma once
// Where the mixed signal goes: interleaved stereo float frames at the output's sample rate.
// The audio system asks the output each frame how many frames to mix for that frame's time.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class WavWriter;

class AudioOutput {
 public:
  static constexpr int kDefaultSampleRate = 48000;
  static constexpr int kChannels = 2;

  virtual ~AudioOutput() = default;
  virtual int sampleRate() const = 0;
  // Frames to mix for a frame that lasted dt seconds.
  virtual int FramesFor(float dt) = 0;
  virtual void Write(std::span<const float> stereo) = 0;
  // What this output is, for logs ("headless", "wav", "sdl").
  virtual const char* kind() const = 0;

  // The sound device when there is one, else a headless output; never null.
  static std::unique_ptr<AudioOutput> OpenDeviceOrHeadless(int sampleRate = kDefaultSampleRate);
};

// Exactly dt x rate frames per frame, the fraction carried to the next, so that any run of
// frames mixes the same samples every time. Keeps what it is given when asked to.
class HeadlessAudioOutput : public AudioOutput {
 public:
  explicit HeadlessAudioOutput(int sampleRate = kDefaultSampleRate, bool capture = false);

  int sampleRate() const override { return rate_; }
  int FramesFor(float dt) override;
  void Write(std::span<const float> stereo) override;
  const char* kind() const override { return "headless"; }

  std::int64_t framesWritten() const { return frames_; }
  // Everything written so far when capturing, interleaved left/right.
  const std::vector<float>& captured() const { return captured_; }
  void ClearCapture() { captured_.clear(); }

 private:
  int rate_;
  bool capture_;
  double carry_ = 0.0;
  std::int64_t frames_ = 0;
  std::vector<float> captured_;
};

// An offline render: the headless timing, written to a 16-bit stereo WAV file.
class WavFileAudioOutput final : public HeadlessAudioOutput {
 public:
  // Null, with a reason in *error, when the file cannot be created.
  static std::unique_ptr<WavFileAudioOutput> Create(const std::string& path, int sampleRate, std::string* error);
  ~WavFileAudioOutput() override;

  void Write(std::span<const float> stereo) override;
  const char* kind() const override { return "wav"; }
  // Finishes the file; later writes are dropped.
  void Close();

 private:
  WavFileAudioOutput(std::unique_ptr<WavWriter> writer, int sampleRate, std::string path);
  std::unique_ptr<WavWriter> writer_;
  std::string path_;
  bool reported_ = false;
};

}  // namespace engine
