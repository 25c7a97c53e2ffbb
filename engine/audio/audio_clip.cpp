/*
 * Builds clips from sound files or from silence, with the samples in a shared vector. File samples
 * come from a decode done ahead on another thread, from a decode inside Load, or from a pool job
 * started by LoadAudioData. A pool job writes only to its own Decode record, and Collect later
 * moves the result into the clip on the main thread. Methods that depend on the load state call
 * Collect first; the plain format getters do not, so their values can change once a decode is
 * collected.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include "engine/audio/audio_file.h"
#include "engine/base/log.h"
#include "engine/platform/worker_pool.h"

namespace engine {
namespace {

// Borrowed, not owned: whoever sets the pool must keep it alive while clips decode on it. There is
// no lock, so set it before decoding starts.
WorkerPool* gDecodePool = nullptr;

WorkerPool& DecodePool() { return gDecodePool != nullptr ? *gDecodePool : WorkerPool::Shared(); }

// "sounds/door.open.wav" gives "door.open", as only the last extension goes. A leading dot is no
// extension, so ".wav" stays whole.
std::string FileName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const auto dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Clips decoded ahead, by path, until their Load takes them.
class DecodedAhead {
 public:
  struct Clip {
    std::vector<float> samples;
    AudioFileInfo info;
  };

  // Decodes outside the lock so that other paths are not held up. The path may be taken meanwhile,
  // hence the second check, which drops the late result. If two threads decode the same path,
  // emplace keeps the first.
  void Decode(const std::string& path) {
    {
      const std::lock_guard lock(mutex_);
      if (taken_.count(path) != 0 || ready_.count(path) != 0) return;
    }
    Clip clip;
    std::string error;
    const auto info = DecodeAudioFile(path, clip.samples, &error);
    if (!info) return;  // the Load reports it
    clip.info = *info;
    const std::lock_guard lock(mutex_);
    if (taken_.count(path) == 0) ready_.emplace(path, std::move(clip));
  }

  // Marks the path as taken even when nothing is ready; otherwise a decode still running would
  // store samples that no Load is waiting for.
  std::optional<Clip> Take(const std::string& path) {
    const std::lock_guard lock(mutex_);
    taken_.insert(path);
    const auto it = ready_.find(path);
    if (it == ready_.end()) return std::nullopt;
    Clip clip = std::move(it->second);
    ready_.erase(it);
    return clip;
  }

 private:
  std::mutex mutex_;
  std::map<std::string, Clip> ready_;
  std::set<std::string> taken_;  // loaded as clips already: never decoded ahead again
};

DecodedAhead& Ahead() {
  static DecodedAhead ahead;
  return ahead;
}

}  // namespace

// Shared with the worker: the clip may unload or die while the decode runs.
struct AudioClip::Decode {
  // The worker fills the other fields, and the main thread may read them only after this job has
  // completed.
  JobHandle job;
  std::vector<float> samples;
  std::optional<AudioFileInfo> info;
  std::string error;
};

AudioClip::AudioClip(std::string name, std::string filePath, int samples, int channels, int frequency)
    : Asset(std::move(name)), filePath_(std::move(filePath)), samples_(samples), channels_(channels), frequency_(frequency) {}

AudioClip::~AudioClip() = default;

void AudioClip::DecodeAhead(const std::string& path) { Ahead().Decode(path); }

std::unique_ptr<AudioClip> AudioClip::Load(const std::string& path, std::string* error, bool preloadAudioData) {
  // Take runs even without preloading: it retires the path and lets samples decoded ahead be
  // freed, and the header is then read as usual.
  if (auto ahead = Ahead().Take(path); ahead && preloadAudioData) {
    const AudioFileInfo& info = ahead->info;
    std::unique_ptr<AudioClip> clip(new AudioClip(FileName(path), path, static_cast<int>(info.frames), info.channels,
                                                  info.frequency));
    clip->data_ = std::make_shared<std::vector<float>>(std::move(ahead->samples));
    clip->state_ = AudioDataLoadState::Loaded;
    return clip;
  }
  const auto info = ReadAudioFileInfo(path, error);
  if (!info) return nullptr;
  std::unique_ptr<AudioClip> clip(new AudioClip(FileName(path), path, static_cast<int>(info->frames),
                                                info->channels, info->frequency));
  clip->preload_ = preloadAudioData;
  if (!preloadAudioData) return clip;
  clip->data_ = std::make_shared<std::vector<float>>();
  const auto decoded = DecodeAudioFile(path, *clip->data_, error);
  if (!decoded) return nullptr;
  // The decoder's frame count replaces the header's, so the reported length follows what was
  // actually decoded.
  clip->samples_ = static_cast<int>(decoded->frames);
  clip->state_ = AudioDataLoadState::Loaded;
  return clip;
}

std::unique_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency,
                                             std::string* error) {
  // The product is widened to 64 bits first: 300,000,000 frames of 16 channels make 4.8 billion
  // samples, which would overflow an int before the limit could reject them.
  if (lengthSamples < 1 || channels < 1 || channels > kMaxChannels || frequency < 1 || frequency > kMaxFrequency ||
      static_cast<std::int64_t>(lengthSamples) * channels > kMaxTotalSamples) {
    if (error != nullptr) *error = "AudioClip.Create: length, channels or frequency out of range";
    return nullptr;
  }
  std::unique_ptr<AudioClip> clip(new AudioClip(std::move(name), {}, lengthSamples, channels, frequency));
  clip->data_ = std::make_shared<std::vector<float>>(static_cast<std::size_t>(lengthSamples) * channels, 0.0f);
  clip->state_ = AudioDataLoadState::Loaded;
  return clip;
}

float AudioClip::length() const { return frequency_ > 0 ? static_cast<float>(samples_) / frequency_ : 0.0f; }

AudioDataLoadState AudioClip::loadState() const {
  Collect();
  return state_;
}

// Const because getters call it, which is why the fields it updates are mutable. Moving the record
// out empties decode_, so a result is collected, or a failure logged, just once.
void AudioClip::Collect() const {
  if (decode_ == nullptr || !decode_->job.IsCompleted()) return;
  std::shared_ptr<Decode> done = std::move(decode_);
  if (done->info) {
    data_ = std::make_shared<std::vector<float>>(std::move(done->samples));
    samples_ = static_cast<int>(done->info->frames);
    channels_ = done->info->channels;
    frequency_ = done->info->frequency;
    state_ = AudioDataLoadState::Loaded;
  } else {
    state_ = AudioDataLoadState::Failed;
    Debug::LogError("AudioClip '" + name() + "': " + (done->error.empty() ? done->job.Error() : done->error));
  }
}

// A failed clip is not turned away here, so calling again retries the decode.
bool AudioClip::LoadAudioData() {
  if (filePath_.empty()) return true;
  Collect();
  if (state_ == AudioDataLoadState::Loaded || state_ == AudioDataLoadState::Loading) return true;
  auto decode = std::make_shared<Decode>();
  decode_ = decode;
  state_ = AudioDataLoadState::Loading;
  // The job holds its own reference to the record, so dropping decode_ during an unload leaves it
  // valid memory to write to.
  decode->job = DecodePool().Run([decode, path = filePath_] {
    decode->info = DecodeAudioFile(path, decode->samples, &decode->error);
  });
  // An inline pool has finished by now, so collecting at once lets the return value report its
  // failure. With a real worker the state is usually still Loading.
  Collect();
  return state_ != AudioDataLoadState::Failed;
}

bool AudioClip::UnloadAudioData() {
  if (filePath_.empty()) return false;
  // A running job is not stopped; its result simply has no clip left to collect it. Samples that
  // the mix shares live on until the mix lets go.
  decode_.reset();
  data_.reset();
  state_ = AudioDataLoadState::Unloaded;
  return true;
}

bool AudioClip::SetData(std::span<const float> data, int offsetSamples) {
  Collect();
  if (state_ != AudioDataLoadState::Loaded || offsetSamples < 0) return false;
  // Frame offsets become sample indices: frame 100 of a stereo clip starts at 200. The next line
  // compares with the space left instead of adding sizes, so the check can't wrap. An empty span
  // exactly at the end passes.
  const std::size_t start = static_cast<std::size_t>(offsetSamples) * channels_;
  if (start > data_->size() || data.size() > data_->size() - start) return false;
  // The mix may be reading the samples on its own thread: it keeps the old ones.
  if (data_.use_count() > 1) data_ = std::make_shared<std::vector<float>>(*data_);
  // A NaN would poison every filter it passes through for good: store silence instead.
  std::transform(data.begin(), data.end(), data_->begin() + static_cast<std::ptrdiff_t>(start),
                 [](float s) { return std::isfinite(s) ? s : 0.0f; });
  return true;
}

bool AudioClip::GetData(std::span<float> data, int offsetSamples) const {
  Collect();
  if (state_ != AudioDataLoadState::Loaded || offsetSamples < 0) return false;
  const std::size_t start = static_cast<std::size_t>(offsetSamples) * channels_;
  if (start > data_->size() || data.size() > data_->size() - start) return false;
  std::copy_n(data_->begin() + static_cast<std::ptrdiff_t>(start), data.size(), data.begin());
  return true;
}

// The span does not keep the samples alive: an unload, or a SetData that has to copy, can leave it
// dangling.
std::span<const float> AudioClip::data() const {
  Collect();
  return state_ == AudioDataLoadState::Loaded && data_ ? std::span<const float>(*data_) : std::span<const float>();
}

std::shared_ptr<const std::vector<float>> AudioClip::sharedData() const {
  Collect();
  // The extra owner raises the use count, which is what makes SetData copy before writing.
  return state_ == AudioDataLoadState::Loaded ? data_ : nullptr;
}

void AudioClip::SetDecodePool(WorkerPool* pool) { gDecodePool = pool; }

}  // namespace engine
