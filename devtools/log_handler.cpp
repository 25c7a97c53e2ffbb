/*
 * Subscribes an empty handler to the engine's main-thread log; a file-local flag lets only the
 * first Init subscribe.
 */
#include "devtools/log_handler.h"

#include "engine/base/log.h"

namespace zanthe {
namespace {
bool gInitialized = false;
}  // namespace

void LogHandler::Init() {
  if (gInitialized) return;
  gInitialized = true;
  engine::Debug::SubscribeMain([](const engine::LogMessage&) {});
}

bool LogHandler::isInitialized() { return gInitialized; }

}  // namespace zanthe
