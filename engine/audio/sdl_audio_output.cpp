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
  SDL_AudioSpec want{};
  want.freq = sampleRate > 0 ? sampleRate : kDefaultSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = 1024;
  want.callback = nullptr;  // queued: the main thread pushes, SDL's thread plays
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    auto result = fail("no audio device");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return result;
  }
  SDL_PauseAudioDevice(device, 0);
  return std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput(device, want.freq));
}

SdlAudioOutput::~SdlAudioOutput() {
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioOutput::FramesFor(float dt) {
  if (!(dt > 0.0f) || !std::isfinite(dt)) return 0;
  const double queued = static_cast<double>(SDL_GetQueuedAudioSize(device_)) / (sizeof(float) * kChannels);
  const double target = (std::min(dt, 1.0f / 3.0f) + kLeadSeconds) * rate_;
  return static_cast<int>(std::max(0.0, std::floor(target - queued)));
}

void SdlAudioOutput::Write(std::span<const float> stereo) {
  if (stereo.empty()) return;
  SDL_QueueAudio(device_, stereo.data(), static_cast<Uint32>(stereo.size_bytes()));
}

}  // namespace engine
