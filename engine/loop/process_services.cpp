/*
 * Puts the process-wide services into a known state through one shared Reset, run before the
 * options are applied and again at the end.
 */
#include "engine/loop/process_services.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/base/wall_clock.h"
#include "engine/platform/application.h"
#include "engine/platform/input.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/quality_settings.h"
#include "engine/platform/system_info.h"
#include "engine/platform/worker_pool.h"

namespace engine {

ProcessServices::ProcessServices(ProcessOptions options) {
  Reset();
  if (options.inlineJobs) {
    // The pool is owned here; the two calls below are only given a plain pointer to it.
    inlineJobs_ = std::make_unique<WorkerPool>(0);
    WorkerPool::UseAsShared(inlineJobs_.get());
    AudioClip::SetDecodePool(inlineJobs_.get());
  }
}

// This body runs before inlineJobs_ is destroyed, so the pool is withdrawn from both users while
// it still exists.
ProcessServices::~ProcessServices() { Reset(); }

void ProcessServices::Reset() {
  PlayerPrefs::SetStoragePath("");  // writes what is pending to the old file first
  AudioSystem::ResetOutput();       // closes a file being rendered
  AudioClip::SetDecodePool(nullptr);
  WorkerPool::UseAsShared(nullptr);
  Application::ResetToDefaults();
  SystemInfo::ResetToDesktopDefaults();  // the screen too
  QualitySettings::ResetToDefaults();
  Input::Reset();
  WallClock::UseDeviceClock();
}

}  // namespace engine
