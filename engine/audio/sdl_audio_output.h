#pragma once
// The sound device, through SDL2. SDL's audio thread asks for each block as the device needs it
// and the mix is made right then, from the latest plan the main thread handed over; nothing else
// is shared with that thread. A long frame on the main thread is therefore not heard.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/audio_output.h"

namespace engine {

class SdlAudioOutput final : public AudioOutput {
 public:
  // Frames SDL asks for at a time.
  static constexpr int kDeviceBlockFrames = 1024;

  // Null, with SDL's reason in *error, when there is no usable device.
  static std::unique_ptr<SdlAudioOutput> Open(int sampleRate, std::string* error);
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  int sampleRate() const override { return rate_; }
  const char* kind() const override { return "sdl"; }
  bool pulls() const override { return true; }
  void StartPulling(Pull pull) override;
  void StopPulling() override;

 private:
  explicit SdlAudioOutput(int rate) : rate_(rate) {}
  static void Fill(void* self, std::uint8_t* stream, int bytes);

  std::uint32_t device_ = 0;
  int rate_;
  Pull pull_;  // changed only with the device locked
};

}  // namespace engine
