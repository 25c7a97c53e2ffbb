/*
 * Decides how many frames of the mix are due and where they go. The pushed outputs turn each
 * frame's duration into a frame count, then count, keep or write the samples handed back. The
 * real-time output runs its own thread, which calls the pull function once per block period until
 * it is stopped. That thread shares only atomics with its owner while it runs; the peak list may
 * be touched from outside only before it starts or after it is joined.
 */
#include "engine/audio/audio_output.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/audio/audio_file.h"
#include "engine/audio/sdl_audio_output.h"
#include "engine/base/log.h"

namespace engine {

std::unique_ptr<AudioOutput> AudioOutput::OpenDeviceOrHeadless(int sampleRate) {
  std::string error;
  if (auto device = SdlAudioOutput::Open(sampleRate, &error)) return device;
  Debug::Log("No sound device (" + error + "); audio runs headless");
  return std::make_unique<HeadlessAudioOutput>(sampleRate);
}

HeadlessAudioOutput::HeadlessAudioOutput(int sampleRate, bool capture)
    : rate_(sampleRate > 0 ? sampleRate : kDefaultSampleRate), capture_(capture) {}

int HeadlessAudioOutput::FramesFor(float dt) {
  // Written as a negated comparison so that NaN is refused along with zero and negative times;
  // infinity needs the second test. A bad value must not reach carry_, where it would spoil later
  // counts.
  if (!(dt > 0.0f) || !std::isfinite(dt)) return 0;
  // At 44100 Hz a dt of 0.03125 s is 1378.125 frames: 1378 are returned and 0.125 is carried, so
  // the eighth such call returns 1379.
  carry_ += static_cast<double>(dt) * rate_;
  const double whole = std::floor(carry_);
  carry_ -= whole;
  return static_cast<int>(whole);
}

void HeadlessAudioOutput::Write(std::span<const float> stereo) {
  frames_ += static_cast<std::int64_t>(stereo.size() / kChannels);
  if (capture_) captured_.insert(captured_.end(), stereo.begin(), stereo.end());
}

// ---- offline render -----------------------------------------------------------------------------

WavFileAudioOutput::WavFileAudioOutput(std::unique_ptr<WavWriter> writer, int sampleRate, std::string path)
    : HeadlessAudioOutput(sampleRate), writer_(std::move(writer)), path_(std::move(path)) {}

WavFileAudioOutput::~WavFileAudioOutput() { Close(); }

std::unique_ptr<WavFileAudioOutput> WavFileAudioOutput::Create(const std::string& path, int sampleRate,
                                                               std::string* error) {
  auto writer = WavWriter::Create(path, kChannels, sampleRate, error);
  if (!writer) return nullptr;
  return std::unique_ptr<WavFileAudioOutput>(new WavFileAudioOutput(std::move(writer), sampleRate, path));
}

void WavFileAudioOutput::Write(std::span<const float> stereo) {
  HeadlessAudioOutput::Write(stereo);
  if (writer_ == nullptr) return;
  // A failed write is logged once per output, not once per frame.
  if (!writer_->Write(stereo) && !reported_) {
    reported_ = true;
    Debug::LogError("Audio render to '" + path_ + "' failed: the file is cut short");
  }
}

void WavFileAudioOutput::Close() {
  // Dropping the writer makes a second Close, including the destructor's, do nothing.
  if (writer_ != nullptr) writer_->Close();
  writer_.reset();
}

}  // namespace engine

// ---- real-time stand-in -------------------------------------------------------------------------

namespace engine {

RealTimeAudioOutput::RealTimeAudioOutput(int sampleRate, int blockFrames, int bufferedBlocks)
    : rate_(sampleRate > 0 ? sampleRate : kDefaultSampleRate),
      blockFrames_(std::max(1, blockFrames)),
      buffered_(std::max(1, bufferedBlocks)) {}

RealTimeAudioOutput::~RealTimeAudioOutput() { StopPulling(); }

void RealTimeAudioOutput::StartPulling(Pull pull) {
  // The old thread must be joined first: it writes peaks_, and assigning over a joinable
  // std::thread terminates the program.
  StopPulling();
  peaks_.clear();
  peaks_.reserve(kMaxKept);
  running_ = true;
  thread_ = std::thread([this, pull = std::move(pull)] { Run(pull); });
}

void RealTimeAudioOutput::StopPulling() {
  // The flag is cleared before the join, since Run leaves its loop only on seeing it. Calling this
  // from inside the pull function would make the thread join itself.
  running_ = false;
  if (thread_.joinable()) thread_.join();
}

std::vector<float> RealTimeAudioOutput::blockPeaks() const {
  return thread_.joinable() ? std::vector<float>() : peaks_;
}

void RealTimeAudioOutput::Run(const Pull& pull) {
  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
      static_cast<double>(blockFrames_) / rate_));
  std::vector<float> block(static_cast<std::size_t>(blockFrames_) * kChannels);
  const Clock::time_point start = Clock::now();
  for (std::int64_t k = 0; running_; ++k) {
    pull(block);
    // Block k is heard from start + (k + buffered) periods on: it must be ready by then.
    if (Clock::now() > start + (k + buffered_) * period) ++underruns_;
    ++played_;
    if (peaks_.size() < kMaxKept) {
      float peak = 0.0f;
      for (float s : block) peak = std::max(peak, std::fabs(s));
      peaks_.push_back(peak);
    }
    // Deadlines count from the start, so lateness does not add up. After a slow block the sleep
    // returns at once and the loop catches up.
    std::this_thread::sleep_until(start + (k + 1) * period);
  }
}

}  // namespace engine
