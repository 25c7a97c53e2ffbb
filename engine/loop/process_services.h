#pragma once
// The one owner of the engine's process-wide services: the application's facts and folders,
// input, the wall clock, the screen and the device's facts, the quality switches, the stored settings, the
// shared worker pool (and the clip decodes that run on it) and the sound output. Each is reached
// through class-wide calls from anywhere; this is where they are set up for a run and put back
// after it, so that the program and every test start from the same state.
//
// One at a time, made before the Runtime and ended after it. Making one puts every service back
// to its start-up state, then applies the options; ending it writes the stored settings that
// are pending and puts every service back again.
#include <memory>

namespace engine {

class WorkerPool;

struct ProcessOptions {
  // Every background job (scene and resource loads, clip decodes) runs at once on the calling
  // thread, so a load finishes on a known frame: fixed-time runs and tests. Otherwise jobs go to
  // the process's threaded pool.
  bool inlineJobs = false;
};

class ProcessServices {
 public:
  explicit ProcessServices(ProcessOptions options = {});
  ~ProcessServices();
  ProcessServices(const ProcessServices&) = delete;
  ProcessServices& operator=(const ProcessServices&) = delete;

  // Every service back to its start-up state: default folders and facts, no input, the machine's clock, the desktop
  // screen and device, default quality, the stored settings written if pending and then empty
  // in memory, the threaded pool, the headless sound output.
  static void Reset();

 private:
  std::unique_ptr<WorkerPool> inlineJobs_;
};

}  // namespace engine
