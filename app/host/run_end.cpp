/*
 * Carries a quit signal from its handler to the frame loop through gCaught, and remembers in
 * gActedOn that the quit was already asked for. The first is written in the handler, the second in
 * normal code. DescribeRunEnd reads neither: it builds its line and status from its arguments.
 */
#include "app/host/run_end.h"

#include <csignal>

#include "engine/base/log.h"
#include "engine/platform/application.h"

namespace app {
namespace {

// A handler can interrupt any instruction, even inside an allocation, so it does no more than
// store to this type.
volatile std::sig_atomic_t gCaught = 0;
int gActedOn = 0;

extern "C" void NoteSignal(int signal) { gCaught = signal; }

const char* SignalName(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    default: return "a signal";
  }
}

std::string SavePart(const zanthe::SaveTally& saves) {
  const std::string counts = std::to_string(saves.failed) + " of " + std::to_string(saves.tried);
  if (saves.tried == 0) return "";
  if (saves.failed == 0) return "; the game saved";
  // Tested before lastFailed: 3 of 3 failed reads "not saved", while 1 of 3 depends on whether the
  // last one failed.
  if (saves.failed == saves.tried) return "; the game was not saved: every save failed (" + counts + ")";
  if (saves.lastFailed) return "; the last save failed (" + counts + " saves failed)";
  return "; the game saved (" + counts + " saves failed)";
}

}  // namespace

void CatchQuitSignals() {
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

void ActOnQuitSignal() {
  const int signal = gCaught;
  if (signal == 0 || gActedOn != 0) return;
  gActedOn = signal;
  engine::Debug::Log(std::string(SignalName(signal)) + ": quitting");
  engine::Application::Quit();
}

int QuitSignal() { return gActedOn; }

RunEnd DescribeRunEnd(std::int64_t frames, int signal, const zanthe::SaveTally& saves) {
  RunEnd end;
  end.line = "ran " + std::to_string(frames) + " frames";
  if (signal != 0) end.line += std::string("; quit on ") + SignalName(signal);
  end.line += SavePart(saves);
  end.status = saves.lastFailed ? 1 : 0;
  return end;
}

}  // namespace app
