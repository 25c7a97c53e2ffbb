#pragma once
// How a run ends. SIGINT and SIGTERM ask for the game's own quit, so the quit save is written:
// the handler only notes the signal, and the frame loop acts on it between frames. The
// journal's last line says how the run ended and whether the game reached the disk.
#include <cstdint>
#include <string>

#include "core/save/application_data_manager.h"

namespace app {

// Installs the handlers. A second signal of the same kind ends the process at once.
void CatchQuitSignals();
// Between frames: on a caught signal, journals it and asks the application to quit (once).
void ActOnQuitSignal();
// The signal that asked for the quit, or 0.
int QuitSignal();

struct RunEnd {
  std::string line;  // the journal's last line
  int status = 0;    // the process's exit status: 1 when the last save failed
};
RunEnd DescribeRunEnd(std::int64_t frames, int signal, const zanthe::SaveTally& saves);

}  // namespace app
