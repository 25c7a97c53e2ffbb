#include "engine/audio/sdl_audio_output.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {

// The sound libraries under SDL (ALSA's configuration above all) print their own complaints to
// stderr while a device is looked for; the reason still reaches the caller through SDL's error.
// Other threads' stderr output in that short span is lost with it.
class SilencedStderr {
 public:
  SilencedStderr() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~SilencedStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  SilencedStderr(const SilencedStderr&) = delete;
  SilencedStderr& operator=(const SilencedStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(int sampleRate, std::string* error) {
  auto fail = [&](const char* what) -> std::unique_ptr<SdlAudioOutput> {
    if (error != nullptr) *error = std::string(what) + ": " + SDL_GetError();
    return nullptr;
  };
  const SilencedStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("SDL audio init failed");
  const int rate = sampleRate > 0 ? sampleRate : kDefaultSampleRate;
  std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput(rate));
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = kDeviceBlockFrames;
  want.callback = &SdlAudioOutput::Fill;
  want.userdata = out.get();
  SDL_AudioSpec have{};
  out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts if it must
  if (out->device_ == 0) {
    auto result = fail("no audio device");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return result;
  }
  SDL_PauseAudioDevice(out->device_, 0);  // silence until the mix is attached
  return out;
}

SdlAudioOutput::~SdlAudioOutput() {
  SDL_CloseAudioDevice(device_);  // waits for SDL's thread
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Fill(void* self, std::uint8_t* stream, int bytes) {
  auto& out = *static_cast<SdlAudioOutput*>(self);
  const std::span<float> stereo(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float));
  if (out.pull_) {
    out.pull_(stereo);
  } else {
    std::fill(stereo.begin(), stereo.end(), 0.0f);
  }
}

void SdlAudioOutput::StartPulling(Pull pull) {
  SDL_LockAudioDevice(device_);
  pull_ = std::move(pull);
  SDL_UnlockAudioDevice(device_);
}

void SdlAudioOutput::StopPulling() {
  SDL_LockAudioDevice(device_);  // waits for a block being mixed
  pull_ = nullptr;
  SDL_UnlockAudioDevice(device_);
}

}  // namespace engine
