#pragma once
// The sound device, through SDL2. The main thread mixes each frame just enough to keep the
// device's queue a little ahead of what it plays, so the mix follows the device's clock and
// nothing is shared with the device's thread but SDL's own queue.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/audio_output.h"

namespace engine {

class SdlAudioOutput final : public AudioOutput {
 public:
  // How far ahead of the device the queue is kept, on top of one frame's worth.
  static constexpr float kLeadSeconds = 0.04f;

  // Null, with SDL's reason in *error, when there is no usable device.
  static std::unique_ptr<SdlAudioOutput> Open(int sampleRate, std::string* error);
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  int sampleRate() const override { return rate_; }
  int FramesFor(float dt) override;
  void Write(std::span<const float> stereo) override;
  const char* kind() const override { return "sdl"; }

 private:
  SdlAudioOutput(std::uint32_t device, int rate) : device_(device), rate_(rate) {}
  std::uint32_t device_;
  int rate_;
};

}  // namespace engine
