#pragma once
// Where the mixed signal goes: interleaved stereo float frames at the output's sample rate.
// A pushed output (headless, WAV) is asked each frame how many frames to mix for that frame's
// time and is given them; a pulling output (the sound device, its real-time stand-in) asks for
// the mix from a thread of its own, at its own pace.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class WavWriter;

class AudioOutput {
 public:
  static constexpr int kDefaultSampleRate = 48000;
  static constexpr int kChannels = 2;

  // Fills the span with the mix; called from the output's own thread.
  using Pull = std::function<void(std::span<float> stereo)>;

  virtual ~AudioOutput() = default;
  virtual int sampleRate() const = 0;
  // Pushed outputs: frames to mix for a frame that lasted dt seconds, and where they go.
  virtual int FramesFor(float) { return 0; }
  virtual void Write(std::span<const float>) {}
  // Pulling outputs call `pull` from their own thread from StartPulling until StopPulling
  // returns. Both are no-ops for a pushed output.
  virtual bool pulls() const { return false; }
  virtual void StartPulling(Pull) {}
  virtual void StopPulling() {}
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

// A sound device without a sound card: a thread takes one block of the mix for every block's
// worth of wall-clock time, as a device would, with `bufferedBlocks` blocks queued ahead. A block
// that is not ready when it is due to be heard is an underrun (a drop-out on a real device).
class RealTimeAudioOutput final : public AudioOutput {
 public:
  explicit RealTimeAudioOutput(int sampleRate = kDefaultSampleRate, int blockFrames = 1024, int bufferedBlocks = 3);
  ~RealTimeAudioOutput() override;

  int sampleRate() const override { return rate_; }
  const char* kind() const override { return "real-time"; }
  bool pulls() const override { return true; }
  void StartPulling(Pull pull) override;
  void StopPulling() override;

  std::int64_t blocksPlayed() const { return played_.load(); }
  std::int64_t underruns() const { return underruns_.load(); }
  // The largest absolute sample of every block played, in order (kept up to kMaxKept blocks).
  static constexpr std::size_t kMaxKept = 4096;
  std::vector<float> blockPeaks() const;

 private:
  void Run(const Pull& pull);

  int rate_;
  int blockFrames_;
  int buffered_;
  std::thread thread_;
  std::atomic<bool> running_{false};
  std::atomic<std::int64_t> played_{0};
  std::atomic<std::int64_t> underruns_{0};
  std::vector<float> peaks_;  // written by the thread; read once it has stopped
};

}  // namespace engine
